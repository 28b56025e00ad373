#pragma once
// Touch and pointer input. The desktop backend, the autoplay bot and tests inject pointer events
// between frames; the engine turns them into this frame's touches at the start of the frame, then
// delivers the UI pointer events, before any per-frame call. Screen positions are in pixels with
// the origin at the bottom-left corner, y up.

#include <vector>

#include "engine/Vector.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{};
  Vector2 deltaPosition{};
  TouchPhase phase = TouchPhase::Began;
};

struct PointerEvent {
  enum class Kind { Down, Move, Up };
  Kind kind;
  int finger;
  Vector2 position;
};

class InputSystem {
 public:
  // Injection, taking effect at the next frame.
  void PointerDown(int finger, Vector2 screenPosition);
  void PointerMove(int finger, Vector2 screenPosition);
  void PointerUp(int finger);

  // Zooming and panning of the view, gathered until the next frame: wheel clicks (or the + and -
  // keys) about a screen point, positive zooming in; a pan drag (the right button) in pixels.
  void ViewZoom(float clicks, Vector2 aboutScreen);
  void ViewPan(Vector2 pixels);

  // Applies the queued events: this frame's touches and button edges. Returns the events of the
  // primary pointer, in order, for the UI event system.
  std::vector<PointerEvent> BeginFrame();

  int touchCount() const { return static_cast<int>(touches_.size()); }
  Touch GetTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
  bool GetMouseButtonDown(int button) const { return button == 0 && primaryDown_; }
  bool GetMouseButtonUp(int button) const { return button == 0 && primaryUp_; }
  bool GetMouseButton(int button) const { return button == 0 && primaryHeld_; }
  Vector2 mousePosition() const { return primaryPosition_; }
  bool multiTouchEnabled() const { return multiTouch_; }
  void SetMultiTouchEnabled(bool on) { multiTouch_ = on; }
  // This frame's view zoom (clicks, and the point of the last) and pan (pixels).
  float viewZoomClicks() const { return viewZoom_; }
  Vector2 viewZoomAbout() const { return viewZoomAbout_; }
  Vector2 viewPanPixels() const { return viewPan_; }
  // Every finger down this frame, also those multi-touch leaves out of the touches: the view's
  // pinch and two-finger pan read them.
  const std::vector<Touch>& viewTouches() const { return viewTouches_; }

 private:
  struct Finger {
    int id;
    Vector2 position;
    Vector2 lastFramePosition;
    bool down;
    bool began;
    bool ended;
  };
  Finger* FindFinger(int id);
  std::vector<PointerEvent> queue_;
  std::vector<Finger> fingers_;  // in press order; the first is the primary pointer
  std::vector<Touch> touches_;
  std::vector<Touch> viewTouches_;
  int primaryId_ = -1;
  bool primaryDown_ = false;
  bool primaryUp_ = false;
  bool primaryHeld_ = false;
  Vector2 primaryPosition_{};
  bool multiTouch_ = true;
  float pendingZoom_ = 0.0f, viewZoom_ = 0.0f;
  Vector2 pendingZoomAbout_{}, viewZoomAbout_{};
  Vector2 pendingPan_{}, viewPan_{};
};

// Static access to the current engine's input.
class Input {
 public:
  static int touchCount();
  static Touch GetTouch(int index);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static bool GetMouseButton(int button);
  static Vector2 mousePosition();
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool on);
  static float viewZoomClicks();
  static Vector2 viewZoomAbout();
  static Vector2 viewPanPixels();
  static std::vector<Touch> viewTouches();
};

}  // namespace engine
