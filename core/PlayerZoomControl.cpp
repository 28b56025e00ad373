/*
 * Gathers wheel, key, drag and two-finger input into one zoom and pan, kept in zoom_, and lays it
 * on the controller's cameras once per frame. LateUpdate reads the framing and the zoom limit
 * first, applies the input through the pure functions in core, clamps the result and then writes
 * it out. The limit comes from the current character's region sizes, which are cached until the
 * character changes.
 */
#include "core/PlayerZoomControl.h"

#include <algorithm>
#include <cmath>

#include "core/CameraController.h"
#include "core/Character.h"
#include "core/LevelContext.h"
#include "core/ServiceManager.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Renderers.h"
#include "paint/PaintableMesh.h"

namespace {

const Character* CurrentCharacter() {
  const LevelContext* level = ServiceManager::CurrentLevel();
  return level ? level->currentCharacter.Get() : nullptr;
}

// A screen point in pixels as -1..1 across and up.
engine::Vector2 Normalized(engine::Vector2 pixels, float width, float height) {
  // On a screen 800 pixels wide, x = 600 gives 600 / 800 * 2 - 1 = 0.5, halfway from the centre to
  // the right edge.
  return {pixels.x / width * 2.0f - 1.0f, pixels.y / height * 2.0f - 1.0f};
}

}  // namespace

void PlayerZoomControl::Fit() {
  zoom_ = {};
  ApplyToCameras();
}

core::FramedView PlayerZoomControl::View() const {
  const engine::Camera* first =
      controller && !controller->cameras.empty() ? controller->cameras.front().Get() : nullptr;
  if (!first) return {};
  return {first->orthographicSize, first->aspect()};
}

const std::vector<engine::Vector2>& PlayerZoomControl::RegionSizes() const {
  const Character* character = CurrentCharacter();
  if (character != sizedFor_) {
    sizedFor_ = character;
    regionSizes_.clear();
    if (character)
      for (const paint::PaintableMesh* p : character->gameObject().GetComponentsInChildren<paint::PaintableMesh>(true))
        if (const auto* r = p->gameObject().GetComponent<engine::MeshRenderer>(); r && r->mesh) {
          const engine::Bounds b = r->bounds();
          regionSizes_.push_back({2.0f * b.extents.x, 2.0f * b.extents.y});
        }
  }
  return regionSizes_;
}

float PlayerZoomControl::MaxZoom() const {
  if (!controller || !controller->framed()) return 1.0f;
  const core::FramedView view = View();
  float most = 1.0f;
  // The largest allowance wins, so the smallest region sets the limit: one taking 1/12 of the view
  // along its tighter axis allows (1/3) / (1/12) = 4.
  for (const engine::Vector2 size : RegionSizes()) most = std::max(most, core::MaxPlayerZoom(size, view));
  return most;
}

void PlayerZoomControl::LateUpdate() {
  const float width = static_cast<float>(std::max(1, engine::Screen::width()));
  const float height = static_cast<float>(std::max(1, engine::Screen::height()));
  // Has to stand before MaxZoom, which can refresh sizedFor_ through RegionSizes and so hide the
  // change of character.
  if (CurrentCharacter() != sizedFor_) zoom_ = {};  // a new picture starts at its framing
  const core::FramedView view = View();
  const float maxZoom = MaxZoom();
  if (maxZoom > 1.0f) {
    // Clicks act as an exponent, so opposite clicks cancel out: at a factor of 1.25, two clicks
    // zoom by 1.5625 and minus one by 0.8.
    if (const float clicks = engine::Input::viewZoomClicks(); clicks != 0.0f)
      zoom_ = core::ZoomedAbout(zoom_, std::pow(clickFactor, clicks),
                                Normalized(engine::Input::viewZoomAbout(), width, height), view, maxZoom);
    if (const engine::Vector2 pan = engine::Input::viewPanPixels(); pan.x != 0.0f || pan.y != 0.0f)
      zoom_ = core::PannedBy(zoom_, pan, height, view, maxZoom);
    PinchAndPan(view, maxZoom, width, height);
  }
  // The framing beneath moves and resizes (the tracing glide): the offset stays within it.
  zoom_ = core::Clamped(zoom_, view, maxZoom);
  ApplyToCameras();
}

void PlayerZoomControl::PinchAndPan(const core::FramedView& view, float maxZoom, float width, float height) {
  // The game takes one touch for its strokes; the view reads the fingers themselves.
  const std::vector<engine::Touch> fingers = engine::Input::viewTouches();
  if (fingers.size() != 2) return;
  const engine::Touch a = fingers[0], b = fingers[1];
  if (a.phase == engine::TouchPhase::Began || b.phase == engine::TouchPhase::Began) return;
  const engine::Vector2 a0 = a.position - a.deltaPosition, b0 = b.position - b.deltaPosition;
  const float before = (b0 - a0).Magnitude(), after = (b.position - a.position).Magnitude();
  const engine::Vector2 centre0 = (a0 + b0) * 0.5f, centre = (a.position + b.position) * 0.5f;
  // Fingers a pixel or less apart would make the ratio meaningless, so only the pan is applied
  // then. Going from 200 to 300 pixels apart zooms by 1.5.
  if (before > 1.0f && after > 1.0f)
    zoom_ = core::ZoomedAbout(zoom_, after / before, Normalized(centre0, width, height), view, maxZoom);
  // The zoom held the point under the old centre in place; this pan, measured at the new zoom,
  // carries it along to the new centre.
  zoom_ = core::PannedBy(zoom_, centre - centre0, height, view, maxZoom);
}

void PlayerZoomControl::ApplyToCameras() {
  // The button should be active exactly when the view is not fitted, so equal values mean that its
  // state is out of date.
  if (fitButton && fitButton->activeSelf() == zoom_.IsFit()) fitButton->SetActive(!zoom_.IsFit());
  if (!controller) return;
  for (const auto& ref : controller->cameras)
    if (engine::Camera* camera = ref.Get()) {
      camera->viewZoom = zoom_.zoom;
      camera->viewPan = zoom_.pan;
    }
}
