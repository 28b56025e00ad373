#include "core/CameraController.h"

#include <algorithm>

#include "core/Character.h"
#include "state/Delegates.h"
#include "core/ServiceManager.h"
#include "core/VisibilityChecker.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "progression/LevelManager.h"
#include "runtime/EngineTweens.h"

namespace {

constexpr float kZoomSeconds = 0.5f;
constexpr float kMoveSeconds = 0.6f;

// The level's character, once the level manager has loaded it.
const Character* CurrentCharacter() {
  const ServiceManager* hub = ServiceManager::instance.Get();
  const LevelManager* level = hub ? hub->levelManager.Get() : nullptr;
  return level ? level->currentCharacter.Get() : nullptr;
}

// The character's marker reports that it is inside some camera's view.
bool IsMarkerInView() {
  const Character* character = CurrentCharacter();
  const VisibilityChecker* checker = character ? character->_visibilityCheckers.Get() : nullptr;
  return checker && checker->isZooming;
}

}  // namespace

void CameraController::ChangeOrthoSize(float ortho) {
  for (const auto& ref : cameras) {
    if (engine::Camera* camera = ref.Get())
      runtime::DOOrthoSize(*camera, camera->orthographicSize - ortho, kZoomSeconds)->SetEase(tween::Ease::InQuad);
  }
}

void CameraController::StartOrthoSize(float startOrthoPos) {
  for (const auto& ref : cameras) {
    if (engine::Camera* camera = ref.Get())
      runtime::DOOrthoSize(*camera, startOrthoPos, kZoomSeconds)->SetEase(tween::Ease::InQuad);
  }
}

void CameraController::MoveCamera(engine::Vector2 movePos) {
  engine::Transform& rig = transform();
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
  for (const auto& ref : cameras) {
    if (engine::Camera* camera = ref.Get()) camera->orthographicSize = ortho;
  }
}
