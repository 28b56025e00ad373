#include "core/SwipePad.h"

#include "core/PenAssist.h"
#include "engine/Input.h"
#include "engine/Mathf.h"

engine::Vector2 SwipePad::Output{};
bool SwipePad::Pressed = false;

bool PenAssist::PadHeld() { return SwipePad::Pressed; }
void PenAssist::SetPadHeld(bool held) { SwipePad::Pressed = held; }

void SwipePad::OnPointerDown(const engine::PointerEventData&) { Pressed = true; }
void SwipePad::OnPointerUp(const engine::PointerEventData&) { Pressed = false; }

engine::Vector2 SwipePad::PointerWorld() const {
  const engine::Vector2 screen = engine::Input::mousePosition();
  return inputCamera->ScreenToWorldPoint({screen.x, screen.y, 0.0f}).XY();
}

void SwipePad::Update() {
  if (!Pressed) return;
  // The pointer-down event of this frame was delivered before this step, so a new touch measures
  // its first drag from where it went down, not from the previous touch's last position.
  if (engine::Input::GetMouseButtonDown(0)) oldPosition = PointerWorld();
  if (PenAssist::drag) {
    if (const std::optional<engine::Vector2> assisted = PenAssist::drag()) {
      Output = Output + (*assisted - Output) * engine::Mathf::Clamp01(lerpFactor);
      oldPosition = PointerWorld();
      return;
    }
  }
  if (engine::Input::touchCount() != 1) return;
  worldPosition = PointerWorld();
  DesiredOutput = (worldPosition - oldPosition) * 1.5f;
  oldPosition = worldPosition;
  Output = Output + (DesiredOutput - Output) * engine::Mathf::Clamp01(lerpFactor);
}
