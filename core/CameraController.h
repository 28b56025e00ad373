#pragma once
// Keeps the rig's cameras at one orthographic size; zooms in on a loaded character until its
// marker leaves the view (the level's start framing), zooms and glides per outline, and returns.

#include <optional>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Vector.h"

class CameraController : public engine::Component {
 public:
  static constexpr float speed = 4.0f;
  // The start zoom goes no closer than this, whatever the marker does.
  static constexpr float minimumZoom = 1.0f;
  float startOrthoSize = 0.0f;
  // The cameras kept in step; the first is the reference (set by the scene builder).
  std::vector<engine::Ref<engine::Camera>> cameras;

  // Tweens every camera's size down by `ortho` in 0.5 s (in-quad); positive zooms in.
  void ChangeOrthoSize(float ortho);
  // Tweens every camera's size to `startOrthoPos` in 0.5 s (in-quad).
  void StartOrthoSize(float startOrthoPos);
  // Glides the rig to (x, y, its z) in 0.6 s (linear), moved only as far as keeps the character's
  // drawing in view at the size the zoom is heading for.
  void MoveCamera(engine::Vector2 movePos);

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  const char* TypeName() const override { return "CameraController"; }

 private:
  engine::Routine AutoZoom();
  void ApplyOrtho(float ortho);
  float _zoomValue = 4.0f;
  // The reference camera's size once its running zoom ends; unset before any zoom.
  std::optional<float> _glideOrtho;
};
