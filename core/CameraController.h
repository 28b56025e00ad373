#pragma once
// Keeps the rig's cameras at one orthographic size; zooms in on a loaded character until its
// marker leaves the view (the level's start framing), zooms and glides per outline, and returns.

#include <optional>
#include <vector>

#include "core/PlayFieldFraming.h"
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
  // The screen kept clear of the picture, as fractions of its height: the top bar above, the
  // palette, hints and Done button below (set by the scene builder; a bottom banner is added).
  float topMargin = 0.0f;
  float bottomMargin = 0.0f;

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
  // A new window size, or new margins (the controls grown or shrunk), redoes the start framing
  // (size and place) for it.
  void LateUpdate() override;
  // The start zoom has ended: the framing the player's zoom goes on top of is set.
  bool framed() const { return framed_; }
  const char* TypeName() const override { return "CameraController"; }

 private:
  engine::Routine AutoZoom();
  void ApplyOrtho(float ortho);
  FieldMargins Margins() const;
  // The size at which the character's drawing fits the free band; 0 without a drawing.
  float FittingSize() const;
  // Puts the rig where `point` shows at the centre of the free band at size `ortho`.
  void PlaceRig(engine::Vector2 point, float ortho);
  // The start framing for the current window: the marker's size, the fitting size, the minimum.
  void Reframe();
  // Where the level's framing centres (the rig's place when the character arrived).
  engine::Vector2 home_{};
  bool framed_ = false;  // the start zoom has ended: resizes reframe
  int framedWidth_ = 0, framedHeight_ = 0;
  float framedTop_ = 0.0f, framedBottom_ = 0.0f;
  float _zoomValue = 4.0f;
  // The reference camera's size once its running zoom ends; unset before any zoom.
  std::optional<float> _glideOrtho;
};
