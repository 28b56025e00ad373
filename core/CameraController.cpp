#include "core/CameraController.h"

#include <algorithm>
#include <optional>

#include "core/Character.h"
#include "core/GlideClamp.h"
#include "core/LevelContext.h"
#include "core/ServiceManager.h"
#include "core/VisibilityChecker.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Renderers.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "runtime/EngineTweens.h"
#include "state/Delegates.h"

namespace {

constexpr float kZoomSeconds = 0.5f;
constexpr float kMoveSeconds = 0.6f;

// The level's character, once the level manager has loaded it.
const Character* CurrentCharacter() {
  const LevelContext* level = ServiceManager::CurrentLevel();
  return level ? level->currentCharacter.Get() : nullptr;
}

// The character's marker reports that it is inside some camera's view.
bool IsMarkerInView() {
  const Character* character = CurrentCharacter();
  const VisibilityChecker* checker = character ? character->_visibilityCheckers.Get() : nullptr;
  return checker && checker->isZooming;
}

// The extent of the character's drawing, its regions and lines, inactive ones included (outlines
// appear one by one). The page picture is larger: its margins may leave the view.
std::optional<engine::Bounds> DrawingBounds(const Character& character) {
  std::optional<engine::Bounds> all;
  for (const engine::MeshRenderer* r : character.gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
    if (!r->mesh) continue;
    const engine::Bounds b = r->bounds();
    if (!all) {
      all = b;
      continue;
    }
    const engine::Vector3 lo{std::min(all->min().x, b.min().x), std::min(all->min().y, b.min().y), 0.0f};
    const engine::Vector3 hi{std::max(all->max().x, b.max().x), std::max(all->max().y, b.max().y), 0.0f};
    all = engine::Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
  }
  return all;
}

}  // namespace

void CameraController::ChangeOrthoSize(float ortho) {
  if (const engine::Camera* first = cameras.empty() ? nullptr : cameras.front().Get())
    _glideOrtho = first->orthographicSize - ortho;
  for (const auto& ref : cameras) {
    if (engine::Camera* camera = ref.Get())
      runtime::DOOrthoSize(*camera, camera->orthographicSize - ortho, kZoomSeconds)->SetEase(tween::Ease::InQuad);
  }
}

void CameraController::StartOrthoSize(float startOrthoPos) {
  _glideOrtho = startOrthoPos;
  for (const auto& ref : cameras) {
    if (engine::Camera* camera = ref.Get())
      runtime::DOOrthoSize(*camera, startOrthoPos, kZoomSeconds)->SetEase(tween::Ease::InQuad);
  }
}

void CameraController::MoveCamera(engine::Vector2 movePos) {
  engine::Transform& rig = transform();
  // Content places camera points near the part being traced; close to the picture's edge, a
  // narrow window would glide the rest of the picture out of view.
  const Character* character = CurrentCharacter();
  const std::optional<engine::Bounds> drawing = character ? DrawingBounds(*character) : std::nullopt;
  const engine::Camera* first = cameras.empty() ? nullptr : cameras.front().Get();
  if (drawing && first) {
    const float half = _glideOrtho.value_or(first->orthographicSize);
    movePos = ClampGlideTarget(movePos, *drawing, {half * first->aspect(), half});
  }
  runtime::DOMove(rig, {movePos.x, movePos.y, rig.position().z}, kMoveSeconds)->SetEase(tween::Ease::Linear);
}

void CameraController::OnEnable() {
  Delegates::cameraMovement().Add(this, [this](engine::Vector2 p) { MoveCamera(p); });
}

void CameraController::OnDisable() { Delegates::cameraMovement().RemoveOwner(this); }

void CameraController::Start() { StartRoutine(AutoZoom()); }

engine::Routine CameraController::AutoZoom() {
  const engine::Camera* reference = cameras.empty() ? nullptr : cameras.front().Get();
  if (!reference) {
    engine::Log::Error("CameraController: no reference camera; the start zoom is skipped");
    co_return;
  }
  _zoomValue = reference->orthographicSize;
  // Until the zoom has run, the rig's own size is the framing to return to.
  startOrthoSize = _zoomValue;

  co_await engine::WaitUntil{[] { return CurrentCharacter() != nullptr; }};
  co_await engine::WaitUntil{[] { return IsMarkerInView(); }};
  // A marker that never leaves the view (one placed inside the picture) would shrink the view
  // past zero; the zoom stops at its minimum and that becomes the start framing.
  while (IsMarkerInView() && _zoomValue > minimumZoom) {
    _zoomValue = std::max(minimumZoom, _zoomValue - engine::Time::deltaTime() * speed);
    ApplyOrtho(_zoomValue);
    co_await engine::NextFrame{};
  }
  const engine::Camera* first = cameras.empty() ? nullptr : cameras.front().Get();
  if (first) startOrthoSize = first->orthographicSize;
}

void CameraController::ApplyOrtho(float ortho) {
  _glideOrtho = ortho;
  for (const auto& ref : cameras) {
    if (engine::Camera* camera = ref.Get()) camera->orthographicSize = ortho;
  }
}
