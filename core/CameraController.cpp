#include "core/CameraController.h"

#include <algorithm>
#include <optional>

#include "core/Character.h"
#include "core/GlideClamp.h"
#include "core/LevelContext.h"
#include "core/ServiceManager.h"
#include "core/VisibilityChecker.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Renderers.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "runtime/EngineTweens.h"
#include "sdk/AdPlacement.h"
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
    // The point shows at the centre of the space the top bar and the controls leave.
    movePos.y -= BandOffset(half, engine::Screen::height(), Margins());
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
  home_ = transform().position().XY();
  co_await engine::WaitUntil{[] { return IsMarkerInView(); }};
  // A marker that never leaves the view (one placed inside the picture) would shrink the view
  // past zero; the zoom stops at its minimum and that becomes the start framing. It stops too
  // where the drawing just fits the free band: in a wide window the marker beside the picture
  // would leave the view only once the picture had run off the top and bottom.
  while (IsMarkerInView() && _zoomValue > std::max(minimumZoom, FittingSize())) {
    _zoomValue = std::max({minimumZoom, FittingSize(), _zoomValue - engine::Time::deltaTime() * speed});
    ApplyOrtho(_zoomValue);
    PlaceRig(home_, _zoomValue);
    co_await engine::NextFrame{};
  }
  const engine::Camera* first = cameras.empty() ? nullptr : cameras.front().Get();
  if (first && first->orthographicSize < FittingSize()) {
    // A window too small for the drawing at the rig's own size: the view opens out to fit it.
    ApplyOrtho(FittingSize());
    PlaceRig(home_, FittingSize());
  }
  if (first) startOrthoSize = first->orthographicSize;
  framed_ = true;
  framedWidth_ = engine::Screen::width();
  framedHeight_ = engine::Screen::height();
  framedTop_ = topMargin;
  framedBottom_ = bottomMargin;
}

FieldMargins CameraController::Margins() const {
  const int width = engine::Screen::width(), height = engine::Screen::height();
  const float h = static_cast<float>(height);
  return {topMargin * h, bottomMargin * h + sdk::BottomBannerPixels(sdk::AdScreen::Current(), width, height)};
}

float CameraController::FittingSize() const {
  const Character* character = CurrentCharacter();
  const std::optional<engine::Bounds> drawing = character ? DrawingBounds(*character) : std::nullopt;
  if (!drawing) return 0.0f;
  return FittingOrthoSize(*drawing, home_.x, engine::Screen::width(), engine::Screen::height(), Margins());
}

void CameraController::PlaceRig(engine::Vector2 point, float ortho) {
  const float offset = BandOffset(ortho, engine::Screen::height(), Margins());
  if (offset == 0.0f) return;  // no margins: the rig stays where the scene put it
  const engine::Vector3 at = transform().position();
  transform().SetPosition({point.x, point.y - offset, at.z});
}

void CameraController::LateUpdate() {
  if (!framed_ || (engine::Screen::width() == framedWidth_ && engine::Screen::height() == framedHeight_ &&
                   topMargin == framedTop_ && bottomMargin == framedBottom_))
    return;
  framedWidth_ = engine::Screen::width();
  framedHeight_ = engine::Screen::height();
  framedTop_ = topMargin;
  framedBottom_ = bottomMargin;
  Reframe();
}

void CameraController::Reframe() {
  const engine::Camera* first = cameras.empty() ? nullptr : cameras.front().Get();
  const Character* character = CurrentCharacter();
  if (!first || !character) return;
  // Where the start zoom would have stopped in this window: the marker beside the picture just
  // out of view, or the drawing just fitting the band, whichever comes first.
  float size = std::max(minimumZoom, FittingSize());
  if (const VisibilityChecker* checker = character->_visibilityCheckers.Get()) {
    const auto* marker = checker->gameObject().GetComponent<engine::SpriteRenderer>();
    const float aspect = first->aspect();
    if (marker && aspect > 0.0f) size = std::max(size, (marker->bounds().min().x - home_.x) / aspect);
  }
  runtime::Kill(transform());
  for (const auto& ref : cameras)
    if (engine::Camera* camera = ref.Get()) runtime::Kill(*camera);
  startOrthoSize = size;
  ApplyOrtho(size);
  transform().SetPosition({home_.x, home_.y, transform().position().z});
  PlaceRig(home_, size);
}

void CameraController::ApplyOrtho(float ortho) {
  _glideOrtho = ortho;
  for (const auto& ref : cameras) {
    if (engine::Camera* camera = ref.Get()) camera->orthographicSize = ortho;
  }
}
