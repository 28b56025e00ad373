#include "core/SwipePad.h"

#include "core/PenAssist.h"
#include "core/ServiceManager.h"
#include "engine/Input.h"
#include "engine/Mathf.h"

namespace {

// The stroke the pad writes: the hub's; none without a hub.
core::SwipeStroke* Stroke() {
  ServiceManager* hub = ServiceManager::instance.Get();
  return hub ? &hub->stroke : nullptr;
}

}  // namespace

bool PenAssist::PadHeld() {
  const core::SwipeStroke* stroke = Stroke();
  return stroke && stroke->Pressed;
}

void PenAssist::SetPadHeld(bool held) {
  if (core::SwipeStroke* stroke = Stroke()) stroke->Pressed = held;
}

void SwipePad::OnPointerDown(const engine::PointerEventData&) {
  if (core::SwipeStroke* stroke = Stroke()) stroke->Pressed = true;
}

void SwipePad::OnPointerUp(const engine::PointerEventData&) {
  if (core::SwipeStroke* stroke = Stroke()) stroke->Pressed = false;
}

engine::Vector2 SwipePad::PointerWorld() const {
  const engine::Vector2 screen = engine::Input::mousePosition();
  return inputCamera->ScreenToWorldPoint({screen.x, screen.y, 0.0f}).XY();
}

void SwipePad::Update() {
  core::SwipeStroke* stroke = Stroke();
  if (!stroke || !stroke->Pressed) return;
  // A second finger means a pinch or a pan of the view (PlayerZoomControl): the stroke lets go
  // rather than paint where the pen stands; a new press starts the next one.
  if (engine::Input::viewTouches().size() >= 2) {
    stroke->Pressed = false;
    return;
  }
  // The pointer-down event of this frame was delivered before this step, so a new touch measures
  // its first drag from where it went down, not from the previous touch's last position.
  if (engine::Input::GetMouseButtonDown(0)) oldPosition = PointerWorld();
  if (PenAssist::drag) {
    if (const std::optional<engine::Vector2> assisted = PenAssist::drag()) {
      stroke->Output = stroke->Output + (*assisted - stroke->Output) * engine::Mathf::Clamp01(lerpFactor);
      oldPosition = PointerWorld();
      return;
    }
  }
  if (engine::Input::touchCount() != 1) return;
  worldPosition = PointerWorld();
  DesiredOutput = (worldPosition - oldPosition) * 1.5f;
  oldPosition = worldPosition;
  stroke->Output = stroke->Output + (DesiredOutput - stroke->Output) * engine::Mathf::Clamp01(lerpFactor);
}
