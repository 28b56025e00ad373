#pragma once
// The desktop backend: a resizable high-density window (or an off-screen surface for headless
// runs and screenshots) drawing the engine's frame, mouse and touch input fed to the engine as
// pointer events, audio through SDL2_mixer, haptics shown as a border flash, and addresses opened
// with xdg-open. The keys play too (KeyPlay) and move a focus among the controls (KeyFocus). The
// ads the networks have on screen are drawn above the game's frame and take the presses that land
// on them (AdPresenter); the toasts stay on top of everything. Typical use, once per frame:
//   backend.PumpEvents(engine, &quit); engine.Tick(pacer.BeginFrame()); backend.PlayAudio(engine);
//   pacer.EndFrame();
// with engine.draw = [&] { backend.Draw(engine); } and backend.Attach(engine) once after Open.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "desktop/AdPresenter.h"
#include "desktop/AudioPlayer.h"
#include "desktop/DesktopOptions.h"
#include "desktop/FrameTimings.h"
#include "desktop/KeyFocus.h"
#include "desktop/KeyPlay.h"
#include "desktop/MonitorOverlay.h"
#include "desktop/SceneDrawer.h"
#include "desktop/ToastOverlay.h"
#include "engine/Texture2D.h"
#include "engine/Vector.h"

namespace engine {
class Button;
class Engine;
class InputSystem;
}  // namespace engine

namespace desktop {

inline constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class DesktopBackend {
 public:
  DesktopBackend() = default;
  ~DesktopBackend();
  DesktopBackend(const DesktopBackend&) = delete;
  DesktopBackend& operator=(const DesktopBackend&) = delete;

  // Opens the window or the off-screen surface; false with the reason when it cannot. Audio that
  // cannot open is not an error: the game runs silent (audioError() says why).
  bool Open(const DesktopOptions& options, std::string* error);
  // Whether Open succeeded and Close has not run since.
  bool IsOpen() const { return renderer_ != nullptr; }
  // Whether it draws into a window (rather than off-screen).
  bool HasWindow() const { return window_ != nullptr; }
  // Points the engine at this backend: its screen size becomes the target's pixel size, and
  // addresses open with the system.
  void Attach(engine::Engine& engine);

  // Takes the pending SDL events (input, resizing, quitting); *quit turns true on a close request.
  void PumpEvents(engine::Engine& engine, bool* quit);
  // Handles one SDL event: pointer events go to the engine's input in its screen pixels.
  void HandleEvent(const SDL_Event& event, engine::Engine& engine, bool* quit);
  // Drags the pen by the arrow keys held, for `seconds` (the pump calls it each frame).
  void SteerWithKeys(engine::Engine& engine, float seconds);
  // Called just before a person's press (mouse button or finger) reaches the engine's input, so
  // whoever else holds the game's pointer (the autoplay bot colouring beside a person) can let
  // go first: a press that arrives while pointer 0 is held would otherwise be dropped.
  std::function<void()> beforePersonPress;
  // An SDL window position (top-left origin, points) as an engine screen pixel (bottom-left origin).
  engine::Vector2 ToEngineScreen(float sdlX, float sdlY) const;
  // The mouse pointer in engine screen pixels.
  engine::Vector2 CursorOnScreen() const;
  bool HandleViewInput(const SDL_Event& event, engine::InputSystem& input);
  bool HandleKeyPlay(const SDL_Event& event, engine::InputSystem& input);
  // Tab, Shift+Tab, Escape and (while a control has the focus) Enter: true when the event was theirs.
  bool HandleKeyFocus(const SDL_Event& event, engine::Engine& engine);
  // The button the keyboard's focus is on (Tab moves it, Enter presses it), or nullptr.
  engine::Button* FocusedButton(engine::Engine& engine);
  // +1 for a key that zooms the view in, -1 for one that zooms out, else 0.
  static int ViewZoomKey(SDL_Keycode key);

  // Draws the engine's frame and presents it (window) or leaves it in the surface (off-screen).
  void Draw(engine::Engine& engine);
  // Plays the engine's audio sources for this frame.
  void PlayAudio(engine::Engine& engine);
  // Writes the last drawn frame as a PNG; false with the reason on failure.
  bool SaveScreenshot(const std::string& path, std::string* error = nullptr);
  // One pixel of the last drawn frame, in SDL positions (origin top-left); nullopt outside.
  std::optional<engine::Rgba8> ReadPixel(int x, int y);
  // Closes the window or surface and the audio; safe to call twice.
  void Close();

  // The drawing target's size in pixels (the window's output size on high-density screens).
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }
  // Drawing time per frame and the delay from input to the frame that shows it.
  const FrameTimings& timings() const { return timings_; }
  // What paint-texture uploads have sent since Open (nothing while closed).
  PaintTextureUploader::Stats uploadStats() const {
    return drawer_ ? drawer_->uploader().stats() : PaintTextureUploader::Stats{};
  }
  // The rendered-text cache (only while open).
  const TextCache& texts() const { return drawer_->texts(); }
  // The audio player; closed when the device could not open.
  AudioPlayer& audio() { return audio_; }
  // Why audio is off, empty when it is on.
  const std::string& audioError() const { return audioError_; }
  // Starts the border flash of a haptic of the given strength (0..1).
  void Pulse(float strength);
  // How many haptic pulses were shown.
  std::uint64_t pulseCount() const { return pulses_; }
  // The toasts drawn over the frame.
  const ToastOverlay& toasts() const { return toasts_; }
  // The ads drawn over the frame, which take the presses meant for them.
  const AdPresenter& ads() const { return ads_; }
  // The service monitor over everything, opened and closed with F10 (a window only; the panel
  // is kept by the caller until Close). False when there is no window to put it in.
  bool SetMonitor(MonitorPanel* panel);

 private:
  void UpdateSizes();
  bool EnsureFrameTexture();
  void DrawPulse();
  // A window position in points as a pixel of the drawing target (origin top-left).
  engine::Vector2 ToPixels(float sdlX, float sdlY) const { return {sdlX * pointScaleX_, sdlY * pointScaleY_}; }
  // While an ad covers the game, the game's pointers are let go: it hears no more of them.
  void ReleaseGamePointers(engine::Engine& engine);
  bool HandleAdPointer(const SDL_Event& event);
  // The service monitor, the ads, the view's input and the keyboard's, before the game's pointer:
  // true when one of them took the event.
  bool TakenBeforeTheGame(const SDL_Event& event, engine::Engine& engine);
  // Whether the ads take a press at an engine screen point.
  bool AdsTake(engine::Vector2 screen) const;
  // The press of the focused control by Enter, and its release.
  void PressFocused(engine::Engine& engine, std::uint32_t timestamp);
  void ReleaseFocusedPress(engine::InputSystem& input, std::uint32_t timestamp);
  engine::Vector2 screenSize() const { return {static_cast<float>(pixelWidth_), static_cast<float>(pixelHeight_)}; }
  // Runs f with the frame's pixels as the render target (the frame texture in window mode).
  template <class F>
  auto WithFrame(F&& f);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;       // off-screen target
  SDL_Texture* frameTexture_ = nullptr;  // window mode: the frame, kept for screenshots
  std::unique_ptr<SceneDrawer> drawer_;
  AudioPlayer audio_;
  std::string audioError_;
  FrameTimings timings_;
  int pixelWidth_ = 0, pixelHeight_ = 0;
  float pointScaleX_ = 1.0f, pointScaleY_ = 1.0f;  // window points to pixels
  std::uint32_t subsystems_ = 0;
  bool mouseDown_ = false;
  KeyPlay keys_;                                  // Space, Enter and the arrows hold and drag the pen
  KeyFocus focus_;                                // Tab moves it among the controls
  std::optional<engine::Vector2> focusPress_;     // Enter holds pointer 0 down on the focused control here
  std::uint32_t keysSteeredMs_ = 0;               // when the arrows last dragged the pen
  std::optional<engine::Vector2> rightDragFrom_;  // a right-drag pans the view
  std::vector<SDL_FingerID> fingers_;             // slot i is engine finger i + 1; the mouse is finger 0
  std::uint32_t pulseStartMs_ = 0;
  float pulseStrength_ = 0.0f;
  std::uint64_t pulses_ = 0;
  ToastOverlay toasts_;
  AdPresenter ads_;
  MonitorOverlay monitor_;
  bool adMousePress_ = false;               // the mouse went down on an ad
  std::optional<SDL_FingerID> adFinger_{};  // the finger that went down on an ad
  bool drawn_ = false;
};

}  // namespace desktop
