#pragma once
// Moves its object along a spline: each frame while following, the percent advances by
// followSpeed world units of arc length and the object's world position is set to the curve
// there. An open spline stops the follower at its end; a closed one does too unless wrapMode is
// Loop, in which case it goes round again. onEndReached is raised each time the end is reached
// (once on arrival when clamped, on every lap when looping). Without a spline it does nothing.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Vector.h"
#include "spline/SplineComputer.h"

namespace spline {

// What a follower does at the end of a closed spline (open splines always stop there).
enum class WrapMode { Clamp, Loop };

class SplineFollower : public engine::Component {
 public:
  // The spline followed; may be replaced or reset at any time (the percent is kept).
  engine::Ref<SplineComputer> spline;
  // Speed along the curve in world units per second; negative runs backward (stopping at 0).
  float followSpeed = 1.0f;
  // Following on or off; off leaves the object where it is.
  bool follow = true;
  WrapMode wrapMode = WrapMode::Clamp;
  // Raised from Update when the follower reaches the end of its spline.
  engine::Event<> onEndReached;

  // Current percent of the arc length, 0..1.
  double GetPercent() const { return percent_; }
  // Sets the percent (clamped to 0..1) and, with a spline, puts the object there at once.
  void SetPercent(double percent);
  // World position of a percent on the spline; the object's own position without a spline.
  engine::Vector3 Evaluate(double percent) const;
  // Same as Evaluate.
  engine::Vector3 EvaluatePosition(double percent) const { return Evaluate(percent); }

  void Update() override;
  const char* TypeName() const override { return "SplineFollower"; }

 private:
  double percent_ = 0.0;
};

}  // namespace spline
