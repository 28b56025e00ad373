/*
 * Hosts the engine in an SDL window or, without one, on an off-screen surface. PumpEvents offers
 * each event to the monitor, the ads, the view controls and the keyboard before the game's own
 * handling, and Draw layers the game and its overlays into one frame that ReadPixel and
 * SaveScreenshot can read back. The mouse, the focused control and the play keys share engine
 * pointer 0, so a press by one blocks the others, while touches use pointers from 1 up. SDL
 * positions grow downwards and engine positions upwards, so they are converted on the way in.
 */
#include "desktop/DesktopBackend.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "desktop/UrlOpener.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "haptics/Haptics.h"

namespace desktop {

namespace {
constexpr std::uint32_t kPulseMs = 160;

// The switch has no default, so compiler warnings can point out an unhandled type; the return
// after it covers values outside the list. A strength of 0 makes Pulse do nothing.
float PulseStrength(haptics::HapticTypes type) {
  switch (type) {
    case haptics::HapticTypes::Selection:
    case haptics::HapticTypes::LightImpact:
    case haptics::HapticTypes::SoftImpact:
      return 0.35f;
    case haptics::HapticTypes::MediumImpact:
    case haptics::HapticTypes::Success:
    case haptics::HapticTypes::Warning:
      return 0.6f;
    case haptics::HapticTypes::HeavyImpact:
    case haptics::HapticTypes::RigidImpact:
    case haptics::HapticTypes::Failure:
      return 0.9f;
    case haptics::HapticTypes::None:
      return 0.0f;
  }
  return 0.0f;
}
}  // namespace

DesktopBackend::~DesktopBackend() { Close(); }

bool DesktopBackend::Open(const DesktopOptions& options, std::string* error) {
  Close();
  // Every failure after this point goes through Close, which copes with a half-finished start. The
  // message is built before the call, so the clean-up cannot overwrite the SDL error in it.
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    Close();
    return false;
  };
  if (options.width < 1 || options.height < 1 || options.width > 16384 || options.height > 16384)
    return fail("window size " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                " is out of range");
  // An off-screen run leaves the video subsystem out and so needs no display.
  subsystems_ = options.window ? SDL_INIT_VIDEO | SDL_INIT_EVENTS : SDL_INIT_EVENTS;
  if (SDL_InitSubSystem(subsystems_) != 0) {
    subsystems_ = 0;
    return fail(std::string("cannot start SDL: ") + SDL_GetError());
  }
  if (TTF_Init() != 0) return fail(std::string("cannot start SDL_ttf: ") + TTF_GetError());
  IMG_Init(IMG_INIT_PNG);

  if (options.window) {
    // Keeps a mouse click from also arriving as a finger press. The opposite case, touches
    // reported as mouse events, is filtered by the SDL_TOUCH_MOUSEID checks in the handlers.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    if (!window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window_, 180, 320);
    const Uint32 flags = static_cast<Uint32>(SDL_RENDERER_ACCELERATED) |
                         (options.vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u);
    renderer_ = SDL_CreateRenderer(window_, -1, flags);
    // Without a usable accelerated renderer the window still opens, drawn in software.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return fail(std::string("cannot draw into the window: ") + SDL_GetError());
  } else {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) return fail(std::string("cannot make the off-screen surface: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) return fail(std::string("cannot draw off-screen: ") + SDL_GetError());
  }
  UpdateSizes();
  drawer_ = std::make_unique<SceneDrawer>(renderer_, options.artDirs, kRegularFont, kBoldFont);

  audioError_.clear();
  // Missing sound is reported but does not fail Open.
  if (options.audio && !audio_.Open(options.soundDir, &audioError_))
    engine::Log::PlatformError("desktop: " + audioError_ + "; the game runs without sound");
  // The player captures this object, so Close has to remove it before the backend goes away.
  haptics::Haptics::SetPlayer([this](const haptics::HapticRequest& r) { Pulse(PulseStrength(r.type)); });
  return true;
}

// Call this after Open, which creates the window and renderer and measures the scale. A scale
// below 1 is raised to 1.
bool DesktopBackend::SetMonitor(MonitorPanel* panel) {
  return monitor_.Open(window_, renderer_, panel, 15.0f, std::max(pointScaleY_, 1.0f));
}

// Tears down in reverse order of dependence: textures go before their renderer, the renderer
// before the window or surface it draws into, and the libraries last. Pointers are reset on the
// way, so a repeated call finds nothing left to free.
void DesktopBackend::Close() {
  // Only a backend that has started something removes the shared haptics player; closing an
  // unopened one leaves it alone.
  if (renderer_ || window_ || surface_ || subsystems_) haptics::Haptics::SetPlayer(nullptr);
  monitor_.Close();
  audio_.Close();
  if (drawer_) drawer_->Clear();
  drawer_.reset();
  if (frameTexture_) SDL_DestroyTexture(frameTexture_);
  frameTexture_ = nullptr;
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = nullptr;
  if (subsystems_) {
    IMG_Quit();
    // Open can fail before SDL_ttf has started, so this is checked first.
    if (TTF_WasInit()) TTF_Quit();
    SDL_QuitSubSystem(subsystems_);
    subsystems_ = 0;
  }
  fingers_.clear();
  mouseDown_ = false;
  focus_.Clear();
  focusPress_.reset();
  adMousePress_ = false;
  adFinger_.reset();
  drawn_ = false;
}

void DesktopBackend::Attach(engine::Engine& engine) {
  if (IsOpen()) {
    engine.screenWidth = pixelWidth_;
    engine.screenHeight = pixelHeight_;
  }
  // Only a window opens addresses with the system; an off-screen run (the headless bot) leaves
  // them recorded in the application's list and starts nothing.
  if (window_ == nullptr) return;
  // The handler captures nothing from this object, so it stays valid in the engine after the
  // backend is destroyed.
  engine.app().openUrlHandler = [](const std::string& url) {
    std::string error;
    if (!OpenUrlWithSystem(url, &error)) engine::Log::PlatformError("desktop: " + error);
  };
}

void DesktopBackend::UpdateSizes() {
  if (!renderer_) return;
  int w = 0, h = 0;
  if (window_) {
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    int pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &pw, &ph);
    // Mouse positions come in window points and drawing is in pixels: a window 800 points wide
    // with 1600 pixels of output gives a scale of 2.
    pointScaleX_ = pw > 0 ? static_cast<float>(w) / static_cast<float>(pw) : 1.0f;
    pointScaleY_ = ph > 0 ? static_cast<float>(h) / static_cast<float>(ph) : 1.0f;
  } else {
    w = surface_->w;
    h = surface_->h;
  }
  // Sizes are at least 1, so the frame texture and the engine are not given an empty screen.
  pixelWidth_ = std::max(1, w);
  pixelHeight_ = std::max(1, h);
}

engine::Vector2 DesktopBackend::CursorOnScreen() const {
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  return ToEngineScreen(static_cast<float>(x), static_cast<float>(y));
}

// The result is a number of wheel clicks, and 0 means the key is not a zoom key.
int DesktopBackend::ViewZoomKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_PLUS:
    case SDLK_EQUALS:  // + without shift on most layouts
    case SDLK_KP_PLUS:
      return 1;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      return -1;
    default:
      return 0;
  }
}

// Scales to pixels first, then flips y: with a scale of 2 and a height of 1000 pixels, y 100
// becomes 200 from the top and 800 from the bottom.
engine::Vector2 DesktopBackend::ToEngineScreen(float sdlX, float sdlY) const {
  const float x = sdlX * pointScaleX_, y = sdlY * pointScaleY_;
  return {x, static_cast<float>(pixelHeight_) - y};
}

void DesktopBackend::PumpEvents(engine::Engine& engine, bool* quit) {
  if (!IsOpen()) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event, engine, quit);
  // Steering follows the event loop, so it uses the newest key state. The first call only stores
  // the time; after that a gap of 16 ms steers for 0.016 s. The unsigned subtraction stays right
  // when the tick counter wraps.
  const std::uint32_t now = SDL_GetTicks();
  // A long stall (a breakpoint, a covered window) does not throw the pen across the screen.
  if (keysSteeredMs_ != 0) SteerWithKeys(engine, std::min(static_cast<float>(now - keysSteeredMs_) / 1000.0f, 0.1f));
  keysSteeredMs_ = now;
  // Lifts whatever the game still holds once an ad covers it, so no press stays stuck underneath.
  if (ads_.Covering()) ReleaseGamePointers(engine);
  if (engine.screenWidth != pixelWidth_ || engine.screenHeight != pixelHeight_) Attach(engine);
}

void DesktopBackend::SteerWithKeys(engine::Engine& engine, float seconds) {
  keys_.Steer(engine.input(), {static_cast<float>(pixelWidth_), static_cast<float>(pixelHeight_)}, seconds);
}

// Clearing the flags and slots matters as much as the PointerUp calls: the real button or finger
// release comes later, finds no press recorded and is ignored instead of lifting the pointer
// twice.
void DesktopBackend::ReleaseGamePointers(engine::Engine& engine) {
  if (mouseDown_) engine.input().PointerUp(0);
  keys_.Release(engine.input());
  if (focusPress_) engine.input().PointerUp(0);
  focusPress_.reset();
  focus_.Clear();
  mouseDown_ = false;
  for (std::size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i] != -1) {
      engine.input().PointerUp(static_cast<int>(i) + 1);
      fingers_[i] = -1;
    }
}

// Presses on the ads, hit-tested before the game sees them: true when the event was theirs.
bool DesktopBackend::HandleAdPointer(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN: {
      // A press while the game already holds the mouse is not offered to the ads.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || mouseDown_) return false;
      const engine::Vector2 p = ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      // A press the ads accept stays theirs until the button is released, so its moves and its
      // release do not reach the game even away from the ad.
      adMousePress_ = ads_.PointerDown(p.x, p.y);
      return adMousePress_;
    }
    case SDL_MOUSEMOTION:
      return adMousePress_;
    case SDL_MOUSEBUTTONUP: {
      if (!adMousePress_ || event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
        return false;
      adMousePress_ = false;
      const engine::Vector2 p = ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      ads_.PointerUp(p.x, p.y);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Ad positions keep y growing downwards: a touch a quarter of the way down a 1000 pixel
      // screen is 250 here, but 750 in the engine position made by HandleEvent.
      const float x = event.tfinger.x * static_cast<float>(pixelWidth_),
                  y = event.tfinger.y * static_cast<float>(pixelHeight_);
      // The ads follow one finger at a time, and a finger the game already tracks is not offered
      // to them.
      if (event.type == SDL_FINGERDOWN && !adFinger_ &&
          std::find(fingers_.begin(), fingers_.end(), event.tfinger.fingerId) == fingers_.end() &&
          ads_.PointerDown(x, y)) {
        adFinger_ = event.tfinger.fingerId;
        return true;
      }
      // An empty adFinger_ also differs from the id. Other fingers go on to the game unless an ad
      // covers it.
      if (adFinger_ != event.tfinger.fingerId) return ads_.Covering();
      if (event.type == SDL_FINGERUP) {
        adFinger_.reset();
        ads_.PointerUp(x, y);
      }
      return true;
    }
    default:
      return false;
  }
}

// The wheel, the + and - keys and a right-drag zoom and pan the view: true when the event was
// only that (a pointer move goes on to the game as well).
bool DesktopBackend::HandleViewInput(const SDL_Event& event, engine::InputSystem& input) {
  switch (event.type) {
    case SDL_MOUSEWHEEL:
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return false;
      // A flipped wheel reports its steps with the opposite sign, so they are negated back. A
      // purely sideways scroll is taken without zooming.
      if (event.wheel.y != 0)
        input.ViewZoom(
            static_cast<float>(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y),
            CursorOnScreen());
      return true;
    case SDL_KEYDOWN:
      if (const int clicks = ViewZoomKey(event.key.keysym.sym)) {
        input.ViewZoom(static_cast<float>(clicks), CursorOnScreen());
        return true;
      }
      return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_RIGHT) return false;
      if (event.type == SDL_MOUSEBUTTONDOWN)
        rightDragFrom_ = ToEngineScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      else
        rightDragFrom_.reset();
      return true;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID && rightDragFrom_) {
        const engine::Vector2 at =
            ToEngineScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        // Each pan is the step since the last event: a drag through x 100, 110 and 125 pans by 10
        // and then 15.
        input.ViewPan(at - *rightDragFrom_);
        rightDragFrom_ = at;
      }
      return false;
    default:
      return false;
  }
}

// Space, Enter and the arrows play with the keyboard: true when the event was one of them.
bool DesktopBackend::HandleKeyPlay(const SDL_Event& event, engine::InputSystem& input) {
  const engine::Vector2 screen{static_cast<float>(pixelWidth_), static_cast<float>(pixelHeight_)};
  // The mouse or Enter on a focused control holding pointer 0 keep it.
  return keys_.HandleEvent(event, input, screen, mouseDown_ || focusPress_.has_value(), beforePersonPress);
}

bool DesktopBackend::AdsTake(engine::Vector2 screen) const {
  if (ads_.Covering()) return true;
  // Turns the engine position back into window pixels for the ad layout: with a height of 1000, y
  // 800 becomes 200.
  const engine::Vector2 window{screen.x, static_cast<float>(pixelHeight_) - screen.y};
  return ads_.Layout().HitTest(window.x, window.y).kind != AdHit::Kind::None;
}

engine::Button* DesktopBackend::FocusedButton(engine::Engine& engine) {
  return focus_.Current(engine, screenSize(), [this](engine::Vector2 p) { return AdsTake(p); });
}

// Enter on a focused control is a mouse press at its middle: the same pointer, the same handlers.
void DesktopBackend::PressFocused(engine::Engine& engine, std::uint32_t timestamp) {
  engine::Button* button = FocusedButton(engine);
  // Pointer 0 has one holder at a time, so Enter does nothing while the mouse or the play keys
  // press it.
  if (!button || mouseDown_ || keys_.Pressing()) return;
  // The spot is kept so that the release lands where the press did, even if the control moves
  // meanwhile.
  focusPress_ = KeyFocus::ScreenRect(*button).center();
  if (beforePersonPress) beforePersonPress();
  engine.input().PointerDown(0, *focusPress_);
  timings_.NoteInput(timestamp);
}

// Needs a press in focusPress_, which is read without a check; HandleKeyFocus tests it first.
void DesktopBackend::ReleaseFocusedPress(engine::InputSystem& input, std::uint32_t timestamp) {
  input.PointerMove(0, *focusPress_);
  input.PointerUp(0);
  focusPress_.reset();
  timings_.NoteInput(timestamp);
}

bool DesktopBackend::HandleKeyFocus(const SDL_Event& event, engine::Engine& engine) {
  if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return false;
  const bool down = event.type == SDL_KEYDOWN;
  const SDL_Keycode key = event.key.keysym.sym;
  const auto covered = [this](engine::Vector2 p) { return AdsTake(p); };
  if (key == SDLK_TAB) {
    // Tab with Ctrl, Alt or the system key is not a focus move and is passed on.
    if ((event.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) return false;
    if (down) focus_.Move(engine, screenSize(), covered, (event.key.keysym.mod & KMOD_SHIFT) != 0 ? -1 : 1);
    return true;
  }
  if (key == SDLK_ESCAPE && down && focus_.HasFocus()) {
    focus_.Clear();
    return true;
  }
  if (key != SDLK_RETURN && key != SDLK_KP_ENTER) return false;
  // The Enter that pressed the control lets go of it; every Enter goes to the focus while it has one.
  if (!down) {
    // An Enter release without a focus press is left for HandleKeyPlay, which may have taken the
    // key press.
    if (!focusPress_) return false;
    ReleaseFocusedPress(engine.input(), event.key.timestamp);
    return true;
  }
  // Key repeats during a held press are swallowed here, so they cannot press again.
  if (focusPress_) return true;
  // Without a focused button Enter falls through to keyboard play. With one, a repeat is still
  // consumed but does not press, so holding the key does not trigger the control.
  if (!FocusedButton(engine)) return false;
  if (!event.key.repeat) PressFocused(engine, event.key.timestamp);
  return true;
}

// The first taker ends the chain, so the order decides who wins. Focus comes before keyboard play
// because both react to Enter.
bool DesktopBackend::TakenBeforeTheGame(const SDL_Event& event, engine::Engine& engine) {
  if (monitor_.HandleEvent(event, mouseDown_)) return true;
  // A press of the mouse or a finger is the pointer's again: the keyboard's focus goes.
  if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN) focus_.Clear();
  if (HandleAdPointer(event)) return true;
  if (HandleViewInput(event, engine.input()) || HandleKeyFocus(event, engine)) return true;
  if (!HandleKeyPlay(event, engine.input())) return false;
  if (event.type == SDL_KEYDOWN) focus_.Clear();  // the pen is in use
  return true;
}

void DesktopBackend::HandleEvent(const SDL_Event& event, engine::Engine& engine, bool* quit) {
  auto& input = engine.input();
  if (TakenBeforeTheGame(event, engine)) return;
  switch (event.type) {
    case SDL_QUIT:
      if (quit) *quit = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED) {
        UpdateSizes();
        engine.screenWidth = pixelWidth_;
        engine.screenHeight = pixelHeight_;
      } else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
        engine.SetApplicationPaused(true);
      } else if (event.window.event == SDL_WINDOWEVENT_RESTORED) {
        engine.SetApplicationPaused(false);
      }
      break;
    case SDL_KEYDOWN:
      // F9 cycles the simulated device's reachability (lan, carrier, none), so the offline paths
      // of the ads and the no-internet popup can be seen on a machine without internet.
      if (event.key.keysym.sym == SDLK_F9 && !event.key.repeat) {
        engine.app().internetReachability = engine::NextReachability(engine.app().internetReachability);
        std::fprintf(stderr, "tracepaint: network %s\n", engine::ReachabilityName(engine.app().internetReachability));
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      // A second press on pointer 0 is refused while another input holds it.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || mouseDown_ ||
          keys_.Pressing() || focusPress_)  // the keys holding the pen keep it
        break;
      mouseDown_ = true;
      if (beforePersonPress) beforePersonPress();
      input.PointerDown(0, ToEngineScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      timings_.NoteInput(event.button.timestamp);
      break;
    case SDL_MOUSEMOTION:
      // Without a held button, mouse movement does not reach the game.
      if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      input.PointerMove(0, ToEngineScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      timings_.NoteInput(event.motion.timestamp);
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      // The pointer is moved to the release position first, so the game sees the end of the stroke
      // before it lifts.
      input.PointerMove(0, ToEngineScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      input.PointerUp(0);
      timings_.NoteInput(event.button.timestamp);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are fractions of the window; engine finger 0 is the mouse.
      const engine::Vector2 pos{event.tfinger.x * static_cast<float>(pixelWidth_),
                                static_cast<float>(pixelHeight_) * (1.0f - event.tfinger.y)};
      auto it = std::find(fingers_.begin(), fingers_.end(), event.tfinger.fingerId);
      if (event.type == SDL_FINGERDOWN) {
        if (it != fingers_.end()) break;
        // The slot index plus 1 is the engine's finger number. Lifted fingers leave -1 in their
        // slot instead of being erased, which would renumber the rest: with A and B down, lifting
        // A and adding C makes C finger 1 while B stays 2.
        auto free = std::find(fingers_.begin(), fingers_.end(), SDL_FingerID{-1});
        if (free == fingers_.end()) free = fingers_.insert(fingers_.end(), SDL_FingerID{-1});
        *free = event.tfinger.fingerId;
        if (beforePersonPress) beforePersonPress();
        input.PointerDown(static_cast<int>(free - fingers_.begin()) + 1, pos);
      } else {
        if (it == fingers_.end()) break;
        const int finger = static_cast<int>(it - fingers_.begin()) + 1;
        input.PointerMove(finger, pos);
        if (event.type == SDL_FINGERUP) {
          input.PointerUp(finger);
          *it = -1;
        }
      }
      timings_.NoteInput(event.tfinger.timestamp);
      break;
    }
    default:
      break;
  }
}

// A window's back buffer is not dependable after presenting, so the frame is kept in a texture
// that can be read later. False means drawing goes straight to the renderer: off-screen, where the
// surface keeps the frame, or when render targets or the texture are unavailable.
bool DesktopBackend::EnsureFrameTexture() {
  if (!window_) return false;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_TARGETTEXTURE)) return false;
  int w = 0, h = 0;
  // The texture is reused while its size matches the screen and replaced after a resize.
  if (frameTexture_ && SDL_QueryTexture(frameTexture_, nullptr, nullptr, &w, &h) == 0 && w == pixelWidth_ &&
      h == pixelHeight_)
    return true;
  if (frameTexture_) SDL_DestroyTexture(frameTexture_);
  frameTexture_ =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, pixelWidth_, pixelHeight_);
  return frameTexture_ != nullptr;
}

// Runs f with the frame texture as target, if there is one, then restores the default target. The
// result is stored in a variable, so f has to return a value.
template <class F>
auto DesktopBackend::WithFrame(F&& f) {
  const bool target = frameTexture_ != nullptr;
  if (target) SDL_SetRenderTarget(renderer_, frameTexture_);
  auto result = f();
  if (target) SDL_SetRenderTarget(renderer_, nullptr);
  return result;
}

void DesktopBackend::Draw(engine::Engine& engine) {
  if (!IsOpen()) return;
  const std::uint64_t start = SDL_GetPerformanceCounter();
  // Sizes come first, because the engine's layout and the frame texture both depend on them.
  UpdateSizes();
  engine.screenWidth = pixelWidth_;
  engine.screenHeight = pixelHeight_;
  EnsureFrameTexture();
  WithFrame([&] {
    // Later layers cover earlier ones: the game, the focus mark, the ads, the toasts, the pulse
    // and finally the monitor.
    drawer_->Draw(engine, pixelWidth_, pixelHeight_);
    focus_.Draw(engine, *drawer_, [this](engine::Vector2 p) { return AdsTake(p); });
    ads_.Draw(*drawer_, pixelWidth_, pixelHeight_, SDL_GetTicks());
    toasts_.Draw(*drawer_, pixelWidth_, pixelHeight_, SDL_GetTicks());
    DrawPulse();
    monitor_.Draw();
    // SDL queues draw commands; flushing submits them now, so the time taken below includes that
    // work. Presenting happens after the measurement, which keeps the wait for vsync out of it.
    SDL_RenderFlush(renderer_);
    return true;
  });
  const double ms = static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
                    static_cast<double>(SDL_GetPerformanceFrequency());
  if (window_) {
    if (frameTexture_) {
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
      SDL_RenderCopy(renderer_, frameTexture_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
  }
  drawn_ = true;
  timings_.NoteFrame(ms, SDL_GetTicks());
}

// A new pulse restarts the fade, replacing one still running. A strength of 0 is neither shown nor
// counted and leaves the running pulse alone.
void DesktopBackend::Pulse(float strength) {
  if (strength <= 0.0f) return;
  pulseStartMs_ = SDL_GetTicks();
  pulseStrength_ = std::clamp(strength, 0.0f, 1.0f);
  ++pulses_;
}

void DesktopBackend::DrawPulse() {
  if (pulseStrength_ <= 0.0f) return;
  const std::uint32_t age = SDL_GetTicks() - pulseStartMs_;
  if (age >= kPulseMs) {
    pulseStrength_ = 0.0f;
    return;
  }
  // The flash fades evenly: 80 ms into a pulse of strength 0.9 the fade is 0.5 and the opacity
  // 0.85 × 0.9 × 0.5, about 0.38.
  const float fade = 1.0f - static_cast<float>(age) / static_cast<float>(kPulseMs);
  const engine::Color c{1.0f, 1.0f, 1.0f, 0.85f * pulseStrength_ * fade};
  const float w = static_cast<float>(pixelWidth_), h = static_cast<float>(pixelHeight_);
  // The border is 2% of the shorter side but at least 4 pixels: 1080 × 1920 gives 21.6.
  const float t = std::max(4.0f, std::min(w, h) * 0.02f);
  Painter& p = drawer_->painter();
  p.FillRect({0.0f, 0.0f, w, t}, c);
  p.FillRect({0.0f, h - t, w, t}, c);
  // The side bars fit between the top and bottom ones; overlapping corners would blend twice and
  // look brighter.
  p.FillRect({0.0f, t, t, h - 2.0f * t}, c);
  p.FillRect({w - t, t, t, h - 2.0f * t}, c);
}

void DesktopBackend::PlayAudio(engine::Engine& engine) { audio_.Update(engine); }

// Here y counts from the top of the frame, unlike engine positions. A closed backend, a point
// outside the frame and a failed read all give nullopt.
std::optional<engine::Rgba8> DesktopBackend::ReadPixel(int x, int y) {
  if (!IsOpen() || x < 0 || y < 0 || x >= pixelWidth_ || y >= pixelHeight_) return std::nullopt;
  return WithFrame([&]() -> std::optional<engine::Rgba8> {
    std::uint8_t rgba[4] = {};
    const SDL_Rect r{x, y, 1, 1};
    // The RGBA32 format puts the bytes in red, green, blue, alpha order on any byte order, so they
    // can be indexed directly.
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, rgba, 4) != 0) return std::nullopt;
    return engine::Rgba8{rgba[0], rgba[1], rgba[2], rgba[3]};
  });
}

bool DesktopBackend::SaveScreenshot(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (!IsOpen()) return fail("the backend is not open");
  if (!drawn_) return fail("no frame has been drawn yet");
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, pixelWidth_, pixelHeight_, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) return fail(std::string("cannot make the screenshot: ") + SDL_GetError());
  const bool read = WithFrame([&] {
    // The surface's own pitch is passed because its rows may be padded.
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
  });
  bool ok = read;
  std::string why;
  if (!read)
    why = std::string("cannot read the frame: ") + SDL_GetError();
  else if (IMG_SavePNG(shot, path.c_str()) != 0) {
    ok = false;
    why = "cannot write '" + path + "': " + IMG_GetError();
  }
  // Failures are only noted above, so the surface is freed on every path before the result is
  // returned.
  SDL_FreeSurface(shot);
  return ok ? true : fail(why);
}

}  // namespace desktop
