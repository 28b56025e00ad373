#pragma once
// The spline of an outline object, as a component, so followers and stroke meshes can hold a
// Ref to it. Its points are in world space: moving the object does not move the curve.

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Vector.h"
#include "spline/Spline.h"

namespace spline {

class SplineComputer : public engine::Component {
 public:
  SplineComputer();

  // Replaces the points (see Spline::SetPoints); false when they were refused.
  bool SetPoints(std::vector<engine::Vector3> points, bool closed = false);
  const Spline& spline() const { return spline_; }
  const std::vector<engine::Vector3>& points() const { return spline_.points(); }
  bool closed() const { return spline_.closed(); }
  // Changes on every SetPoints and differs between computers, so users can tell a stale cache.
  std::uint64_t revision() const { return revision_; }

  // World position at a percent of the arc length.
  engine::Vector3 EvaluatePosition(double percent) const { return spline_.EvaluatePosition(percent); }
  // Unit direction of travel at a percent.
  engine::Vector3 EvaluateTangent(double percent) const { return spline_.EvaluateTangent(percent); }
  // Arc length in world units.
  double CalculateLength() const { return spline_.CalculateLength(); }
  // Percent reached after moving `distance` world units, clamped to 0..1.
  double Travel(double fromPercent, float distance) const { return spline_.Travel(fromPercent, distance); }
  // Percent of the curve point closest to `point`.
  double Project(engine::Vector3 point) const { return spline_.Project(point); }

  const char* TypeName() const override { return "SplineComputer"; }

 private:
  Spline spline_;
  std::uint64_t revision_;
};

}  // namespace spline
