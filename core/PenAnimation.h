#pragma once
// The pen's motion: lowers the pen onto the paper while a finger is held and lifts it when the
// finger is released (outline phase), tilts it after each stroke, hides it at the side or reveals
// it, and glides the whole pen to a point. Every motion is shaped by one curve.

#include <memory>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/Vector.h"

namespace spline {
class SplineFollower;
}

class PenAnimation : public engine::Component {
 public:
  // Template of the small dot that marks the pen's tip on an outline.
  std::shared_ptr<const engine::Template> dot;
  // The dot that currently follows the pen tip (the outline phase creates and releases it).
  engine::Ref<engine::GameObject> instantiatedDot;
  // A reveal, hide or move is in progress; painting ignores the finger meanwhile.
  bool isMoving = false;
  // Local position of the pen body when lifted.
  engine::Vector3 LocalOffset{};
  // Stops lowering and lifting; set for good once the pen has been hidden or revealed.
  bool pauseUpdate = false;

  // Set by the scene builder.
  engine::AnimationCurve animCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  float duration = 1.0f;
  engine::Ref<engine::Transform> HidePos;
  engine::Ref<engine::Transform> RotationPivot;
  engine::Ref<spline::SplineFollower> splineFollower;
  engine::Ref<engine::Transform> Translation;
  float zRotation = 10.0f;

  // The pen is fully down: the outline phase traces only then.
  bool CanPaint() const { return animTimer >= 1.0f; }
  // Reveals (body to its origin) or hides (body to HidePos) the pen.
  void RevealPen(bool value);
  // Glides the whole pen to a world point.
  void MovePen(engine::Vector3 targetPt);
  engine::Routine HideRoutine(bool value);
  engine::Routine MoveRoutine(engine::Vector3 targetPt);

  float animTimerForTests() const { return animTimer; }

  void Start() override;
  void Update() override;
  const char* TypeName() const override { return "PenAnimation"; }

 private:
  engine::Routine FirstFrame();
  engine::Routine RotatePen();
  void MovePen();
  void DotMovement();

  float animTimer = 0.0f;
  bool shouldRotate = false;
};
