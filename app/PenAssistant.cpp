/*
 * Carries a held pad through tracing and painting. Each BeforeFrame first lifts or restores the
 * pad around the end of an outline, then, while the pad is held, presses the complete control if
 * it shows. Painting runs through the PenAssist::drag hook instead: Drag asks the planner for the
 * next grid point and answers with a limited step toward it. Both paths share the pad-held state
 * and need the Assist option.
 */
#include "app/PenAssistant.h"

#include "app/PenSteering.h"
#include "core/Character.h"
#include "core/DrawOutline.h"
#include "core/PaintArea.h"
#include "core/PaintColors.h"
#include "core/PenAnimation.h"
#include "core/PenAssist.h"
#include "core/PenControl.h"
#include "core/ServiceManager.h"
#include "core/SwipePad.h"
#include "core/UIManager.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "progression/LevelManager.h"
#include "state/PlayOptions.h"

namespace app {

namespace {
// The complete control ignores presses for a moment after one: pressed again only this many
// frames later if it still shows.
constexpr std::uint64_t kCompleteRetry = 180;

bool Assisting() { return PenAssist::PadHeld() && PlayOptions::On(PlayOption::Assist); }
}  // namespace

PenAssistant::PenAssistant() {
  PenAssist::drag = [this] { return Drag(); };
}

// The hook captures this object, so it must not outlive it. There is one hook: destroying any
// instance clears it.
PenAssistant::~PenAssistant() { PenAssist::drag = nullptr; }

void PenAssistant::CarryTracing() {
  LevelManager* level = LevelManager::Current();
  Character* character = level ? level->currentCharacter.Get() : nullptr;
  DrawOutline* outlines = character ? character->outlines.Get() : nullptr;
  if (!outlines || !outlines->gameObject().activeInHierarchy()) {
    lifted_ = false;
    return;
  }
  if (!engine::Input::GetMouseButton(0)) {
    lifted_ = false;  // the player let go: the pad follows the finger again
    return;
  }
  if (PenAssist::PadHeld() && outlines->hasReached) {
    PenAssist::SetPadHeld(false);
    lifted_ = true;
  } else if (lifted_ && !outlines->hasReached && !outlines->IsPenTweening()) {
    // The pad returns only once the next outline is unreached and the pen's tween has ended, with
    // the button still down.
    PenAssist::SetPadHeld(true);
    lifted_ = false;
  }
}

void PenAssistant::BeforeFrame() {
  if (!PlayOptions::On(PlayOption::Assist)) return;
  // Runs before the pad check because a lifted pad fails that check and could otherwise never be
  // restored.
  CarryTracing();
  if (!Assisting()) return;
  UIManager* ui = ServiceManager::CurrentUIManager();
  if (!ui || !ui->CompleteBtn || !ui->CompleteBtn->gameObject().activeInHierarchy()) return;
  const std::uint64_t frame = engine::Time::frameCount();
  // Zero means not pressed yet. After a press at frame 1000, the next can come at 1181.
  if (lastComplete_ != 0 && frame - lastComplete_ <= kCompleteRetry) return;
  lastComplete_ = frame;
  ui->CompleteBtn->onClick.Invoke();
}

std::optional<engine::Vector2> PenAssistant::Drag() {
  if (!Assisting()) return std::nullopt;
  LevelManager* level = LevelManager::Current();
  Character* character = level ? level->currentCharacter.Get() : nullptr;
  PenControl* pen = level ? level->PenController.Get() : nullptr;
  PaintColors* painter = character ? character->paintAreas.Get() : nullptr;
  if (!painter || !pen || !painter->gameObject().activeInHierarchy() || pen->CurrentDrawing() != painter)
    return std::nullopt;
  if (pen->Animations && pen->Animations->isMoving) return std::nullopt;
  // Build forgets the points already passed, so the grid is laid again only for another character
  // or region.
  if (character != character_ || painter->index != regionIndex_) {
    character_ = character;
    regionIndex_ = painter->index;
    PaintArea* area = painter->SelectedArea();
    if (area && area->Collider && area->Collider->sharedMesh)
      planner_.Build(*area->Collider->sharedMesh, area->transform());
    else
      planner_.Clear();
  }
  if (planner_.empty()) return std::nullopt;
  const engine::Vector3 penPos = pen->transform().position();
  const std::optional<engine::Vector3> goal = planner_.NextGoal(penPos);
  if (!goal) return engine::Vector2{};
  engine::Vector3 d = (*goal - penPos) * kShareOfWayPerFrame;
  // Depth is dropped before measuring, so it uses up none of the step limit.
  d.z = 0.0f;
  if (d.Magnitude() > kMaxWorldStep * kPadGain) d = d.Normalized() * (kMaxWorldStep * kPadGain);
  return engine::Vector2{d.x, d.y};
}

}  // namespace app
