/*
 * Turns pointer events queued between frames into a per-frame snapshot of touches, button edges,
 * zoom and pan. Injection calls only append to a queue or add to pending values; BeginFrame drains
 * them into the finger records, then rebuilds both touch lists from those records. One finger at a
 * time holds the primary role, which drives the mouse-style queries. The static functions at the
 * end forward to the current engine's input system.
 */
#include "engine/Input.h"

#include <algorithm>
#include <utility>

#include "engine/Engine.h"

namespace engine {

void InputSystem::PointerDown(int finger, Vector2 p) { queue_.push_back({PointerEvent::Kind::Down, finger, p}); }
void InputSystem::PointerMove(int finger, Vector2 p) { queue_.push_back({PointerEvent::Kind::Move, finger, p}); }
void InputSystem::PointerUp(int finger) { queue_.push_back({PointerEvent::Kind::Up, finger, {}}); }

// Clicks add up while the point is overwritten: 1 click at A, then 2 at B, give 3 clicks about B.
void InputSystem::ViewZoom(float clicks, Vector2 about) {
  pendingZoom_ += clicks;
  pendingZoomAbout_ = about;
}

void InputSystem::ViewPan(Vector2 pixels) { pendingPan_ = pendingPan_ + pixels; }

// The pointer refers into fingers_, so adding or erasing a finger can invalidate it.
InputSystem::Finger* InputSystem::FindFinger(int id) {
  for (auto& f : fingers_)
    if (f.id == id) return &f;
  return nullptr;
}

std::vector<PointerEvent> InputSystem::BeginFrame() {
  // Fingers released last frame leave; the rest start the frame without edges.
  std::erase_if(fingers_, [](const Finger& f) { return !f.down; });
  for (auto& f : fingers_) {
    f.began = false;
    f.ended = false;
    // Taken before the queue is applied, so the delta spans the whole frame: moves from 10 to 14
    // to 19 give 9.
    f.lastFramePosition = f.position;
  }
  primaryDown_ = false;
  primaryUp_ = false;
  viewZoom_ = std::exchange(pendingZoom_, 0.0f);
  viewZoomAbout_ = pendingZoomAbout_;
  viewPan_ = std::exchange(pendingPan_, Vector2{});

  std::vector<PointerEvent> primaryEvents;
  // Each event is copied because a release gets its position filled in below. A continue in the
  // switch also skips the primary handling, so ignored events are not returned.
  for (auto ev : queue_) {
    Finger* f = FindFinger(ev.finger);
    switch (ev.kind) {
      case PointerEvent::Kind::Down:
        if (f && f->down) continue;  // already down: ignore the repeat
        // A released finger pressed again in the same frame reuses its record.
        if (!f) {
          fingers_.push_back({ev.finger, ev.position, ev.position, true, true, false});
          f = &fingers_.back();
        } else {
          *f = {ev.finger, ev.position, ev.position, true, true, false};
        }
        break;
      case PointerEvent::Kind::Move:
        if (!f || !f->down) continue;
        f->position = ev.position;
        break;
      case PointerEvent::Kind::Up:
        if (!f || !f->down) continue;
        // The record stays until the next BeginFrame, so the touch can still be reported as ended.
        f->down = false;
        f->ended = true;
        ev.position = f->position;
        break;
    }
    // Only a new press claims a free role; a finger already held when the primary lifts does not
    // inherit it. Negative means free, so finger ids must not be negative.
    if (primaryId_ < 0 && ev.kind == PointerEvent::Kind::Down) primaryId_ = ev.finger;
    if (ev.finger == primaryId_) {
      if (ev.kind == PointerEvent::Kind::Down) primaryDown_ = true;
      if (ev.kind == PointerEvent::Kind::Up) primaryUp_ = true;
      primaryEvents.push_back(ev);
    }
  }
  queue_.clear();

  touches_.clear();
  viewTouches_.clear();
  for (const auto& f : fingers_) {
    Touch t;
    t.fingerId = f.id;
    t.position = f.position;
    t.deltaPosition = f.began ? Vector2{} : f.position - f.lastFramePosition;
    // Began is tested first, so a press and release within one frame reads as Began.
    if (f.began)
      t.phase = TouchPhase::Began;
    else if (f.ended)
      t.phase = TouchPhase::Ended;
    else if (t.deltaPosition.SqrMagnitude() > 0.0f)
      t.phase = TouchPhase::Moved;
    else
      t.phase = TouchPhase::Stationary;
    viewTouches_.push_back(t);
    // The role is freed only after this loop, so a primary released this frame is still listed.
    if (multiTouch_ || f.id == primaryId_) touches_.push_back(t);
  }
  const Finger* primary = FindFinger(primaryId_);
  primaryHeld_ = primary && primary->down;
  // Without a primary finger the last position is kept.
  if (primary) primaryPosition_ = primary->position;
  // A released primary pointer frees the role; the next finger down takes it.
  if (!primaryHeld_) primaryId_ = -1;
  return primaryEvents;
}

int Input::touchCount() { return Engine::Current().input().touchCount(); }
Touch Input::GetTouch(int index) { return Engine::Current().input().GetTouch(index); }
bool Input::GetMouseButtonDown(int b) { return Engine::Current().input().GetMouseButtonDown(b); }
bool Input::GetMouseButtonUp(int b) { return Engine::Current().input().GetMouseButtonUp(b); }
bool Input::GetMouseButton(int b) { return Engine::Current().input().GetMouseButton(b); }
Vector2 Input::mousePosition() { return Engine::Current().input().mousePosition(); }
bool Input::multiTouchEnabled() { return Engine::Current().input().multiTouchEnabled(); }
void Input::SetMultiTouchEnabled(bool on) { Engine::Current().input().SetMultiTouchEnabled(on); }
float Input::viewZoomClicks() { return Engine::Current().input().viewZoomClicks(); }
Vector2 Input::viewZoomAbout() { return Engine::Current().input().viewZoomAbout(); }
Vector2 Input::viewPanPixels() { return Engine::Current().input().viewPanPixels(); }
std::vector<Touch> Input::viewTouches() { return Engine::Current().input().viewTouches(); }

}  // namespace engine
