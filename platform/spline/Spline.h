#pragma once
// A curve through control points in world space: centripetal Catmull-Rom through every point,
// open or closed (a closed spline joins the last point back to the first). Positions are asked
// for by percent 0..1 of the arc length, so equal percent steps are equal distances. An
// arc-length table is built whenever the points change; queries never allocate.
//
// Fewer than two points, or a point that is not finite, is refused: SetPoints returns false,
// logs a platform error and leaves an empty spline, which evaluates to its single point or to
// the origin. Consecutive duplicate points are dropped, so a spline whose points all coincide
// is valid and has length zero.

#include <array>
#include <cstddef>
#include <vector>

#include "engine/Vector.h"

namespace spline {

// Clamps a percent to [0, 1]; NaN reads as 0.
constexpr double ClampPercent(double percent) {
  if (!(percent > 0.0)) return 0.0;
  return percent < 1.0 ? percent : 1.0;
}

class Spline {
 public:
  Spline() = default;

  // Replaces the control points and rebuilds the arc-length table; false (and an error line)
  // when fewer than two points are given or a point is not finite.
  bool SetPoints(std::vector<engine::Vector3> points, bool closed = false);
  // Removes every point without reporting an error.
  void Clear();

  // The accepted control points (consecutive duplicates, and a closing copy of the first
  // point on a closed spline, removed).
  const std::vector<engine::Vector3>& points() const { return points_; }
  bool closed() const { return closed_; }
  // No point at all: every query answers the origin.
  bool IsEmpty() const { return points_.empty(); }
  // Number of curve pieces between control points (0 for fewer than two points).
  int SegmentCount() const { return static_cast<int>(segments_.size()); }

  // World position at a percent of the arc length (clamped to 0..1).
  engine::Vector3 EvaluatePosition(double percent) const;
  // Unit direction of travel at a percent; the zero vector on a spline of length zero.
  engine::Vector3 EvaluateTangent(double percent) const;
  // Arc length in world units (0 for fewer than two distinct points).
  double CalculateLength() const { return length_; }
  // The percent reached after moving `distance` world units forward (backward if negative),
  // clamped to 0..1. On a spline of length zero any forward move reaches 1.
  double Travel(double fromPercent, float distance) const;
  // Percent of the curve point closest to `point` (0 on an empty spline).
  double Project(engine::Vector3 point) const;

 private:
  // One cubic piece: P(u) = a + u (b + u (c + u d)), u in [0, 1].
  struct Cubic {
    std::array<double, 3> a{}, b{}, c{}, d{};
  };
  // A place on the curve: piece, parameter in it, and the table interval holding it.
  struct Location {
    std::size_t segment = 0;
    double u = 0.0;
    std::size_t interval = 0;
  };

  void Build();
  std::array<double, 3> PositionAt(std::size_t segment, double u) const;
  std::array<double, 3> DerivativeAt(std::size_t segment, double u) const;
  double SpeedAt(std::size_t segment, double u) const;
  double LengthBetween(std::size_t segment, double u0, double u1) const;
  Location LocateDistance(double distance) const;
  double IntervalStartU(std::size_t interval) const;

  std::vector<engine::Vector3> points_;
  bool closed_ = false;
  std::vector<Cubic> segments_;
  // Arc length at the start of each table interval, one more entry than intervals.
  std::vector<double> cumulative_;
  // Curve position at each table node, for the coarse pass of Project.
  std::vector<std::array<double, 3>> nodes_;
  double length_ = 0.0;
};

}  // namespace spline
