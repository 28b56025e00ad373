#pragma once
// The player's zoom and pan over the camera's framing: the wheel and the + and - keys zoom about
// the pointer, a right-drag pans, two fingers pinch and pan; "Fit" goes back to the framing. The
// offset is laid on the camera controller's cameras (engine::Camera::viewZoom / viewPan), so the
// tracing glide and the region framing go on beneath it, and every screen-to-world conversion
// (the swipe pad's among them) sees the zoomed view: a drag moves the pen as far on the screen at
// every zoom.

#include <vector>

#include "core/PlayerZoom.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Vector.h"

class CameraController;
class Character;

class PlayerZoomControl : public engine::Component {
 public:
  // Set by the scene builder.
  engine::Ref<CameraController> controller;
  // Shown while the view is off the framing.
  engine::Ref<engine::GameObject> fitButton;
  // The zoom of one wheel click or key press.
  float clickFactor = 1.25f;

  // Back to the camera's framing.
  void Fit();
  const core::PlayerZoom& zoom() const { return zoom_; }
  // The closest zoom allowed now (1 before the framing is set or without a character).
  float MaxZoom() const;

  void LateUpdate() override;
  const char* TypeName() const override { return "PlayerZoomControl"; }

 private:
  core::FramedView View() const;
  void ApplyToCameras();
  void PinchAndPan(const core::FramedView& view, float maxZoom, float width, float height);
  // The world sizes of the current character's regions, gathered once per character.
  const std::vector<engine::Vector2>& RegionSizes() const;

  core::PlayerZoom zoom_{};
  mutable const Character* sizedFor_ = nullptr;
  mutable std::vector<engine::Vector2> regionSizes_;
};
