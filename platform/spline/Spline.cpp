/*
 * Turns control points into cubic pieces and a table of cumulative arc length, then answers
 * queries by distance along the curve. SetPoints filters the points and Build derives pieces,
 * table, nodes and total length from them, so a change to points_ or closed_ has to be followed by
 * Build. The evaluators scale a percent by the length, LocateDistance turns that distance into a
 * piece and a parameter, and the cubic or its derivative is taken there. Project goes the other
 * way, from a place in space to a percent. The arithmetic runs in double, and vectors are narrowed
 * to float only on return.
 */
#include "spline/Spline.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Log.h"

namespace spline {

namespace {

using D3 = std::array<double, 3>;

// Table intervals per cubic piece. Each interval's length is integrated exactly enough by
// Gauss-Legendre, and positions inside an interval are found by Newton's method, so the table
// only needs to be fine enough to bracket the answer.
constexpr std::size_t kIntervals = 16;
// Points closer than this are the same point: a zero-length piece would make a knot step of
// zero in the centripetal parametrisation.
constexpr double kDuplicateDistance = 1e-6;

D3 ToD3(engine::Vector3 v) { return {static_cast<double>(v.x), static_cast<double>(v.y), static_cast<double>(v.z)}; }
engine::Vector3 ToVector(const D3& v) {
  return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}
D3 operator+(const D3& a, const D3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
D3 operator-(const D3& a, const D3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
D3 operator*(const D3& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
double Dot(const D3& a, const D3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Norm(const D3& a) { return std::sqrt(Dot(a, a)); }
bool IsFinite(engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

bool Spline::SetPoints(std::vector<engine::Vector3> points, bool closed) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    const engine::Vector3 p = points[i];
    if (!IsFinite(p)) {
      engine::Log::PlatformError(
          fmt::format("spline: point {} is not finite ({}, {}, {}); the points were refused", i, p.x, p.y, p.z));
      Clear();
      return false;
    }
  }
  closed_ = closed;
  if (points.size() < 2) {
    engine::Log::PlatformError(fmt::format("spline: a spline needs at least two points, got {}", points.size()));
    // The refused points are still stored: a single one is what EvaluatePosition then answers,
    // while Build drops the pieces of the former curve.
    points_ = std::move(points);
    Build();
    return false;
  }
  std::vector<engine::Vector3> kept;
  kept.reserve(points.size());
  // Compares with the last point kept, not the previous input, so a run of tiny steps cannot slip
  // through whole: at x = 0, 0.6e-6 and 1.2e-6 the second is dropped and the third kept.
  for (const auto& p : points)
    if (kept.empty() || Norm(ToD3(p) - ToD3(kept.back())) > kDuplicateDistance) kept.push_back(p);
  // A closing copy of the first point would make the joining piece's knot step zero or nearly so,
  // and Build divides by it.
  if (closed && kept.size() > 1 && Norm(ToD3(kept.back()) - ToD3(kept.front())) <= kDuplicateDistance) kept.pop_back();
  points_ = std::move(kept);
  Build();
  return true;
}

void Spline::Clear() {
  points_.clear();
  Build();
}

// Clears everything first, so fewer than two points leave no pieces, an empty table and length 0.
// The queries test for this before calling LocateDistance, which needs a filled table.
void Spline::Build() {
  segments_.clear();
  cumulative_.clear();
  nodes_.clear();
  length_ = 0.0;
  const std::size_t n = points_.size();
  if (n < 2) return;

  // Neighbours beyond the ends of an open spline are mirrored, so the end pieces leave their
  // end points heading straight at the next point.
  const auto at = [&](std::ptrdiff_t i) -> D3 {
    const auto count = static_cast<std::ptrdiff_t>(n);
    // The remainder of a negative index is negative in C++, hence the second wrap: with 4 points,
    // -1 gives -1, then 3, the last point.
    if (closed_) return ToD3(points_[static_cast<std::size_t>(((i % count) + count) % count)]);
    // With the first two points at x = 1 and 3, the mirrored neighbour lies at 2 * 1 - 3 = -1.
    if (i < 0) return ToD3(points_[0]) * 2.0 - ToD3(points_[1]);
    if (i >= count) return ToD3(points_[n - 1]) * 2.0 - ToD3(points_[n - 2]);
    return ToD3(points_[static_cast<std::size_t>(i)]);
  };

  // Four points make three pieces when open and four when closed, the extra one running from the
  // last point to the first.
  const std::size_t count = closed_ ? n : n - 1;
  segments_.reserve(count);
  for (std::size_t s = 0; s < count; ++s) {
    const auto i = static_cast<std::ptrdiff_t>(s);
    const D3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    // Centripetal knot steps (square root of the chord): no cusps or loops inside a piece.
    // Consecutive points are distinct, so every step is positive.
    const double t01 = std::sqrt(Norm(p1 - p0));
    const double t12 = std::sqrt(Norm(p2 - p1));
    const double t23 = std::sqrt(Norm(p3 - p2));
    // End velocities of the piece, multiplied by t12 so that they are per unit of u. Before that
    // factor, m2 equals the next piece's m1, which keeps the direction continuous across the
    // shared point. For points at x = 0, 1, 2, 3 the knot steps are 1 and m1 is 1 - 2/2 + 1 = 1.
    const D3 m1 = ((p1 - p0) * (1.0 / t01) - (p2 - p0) * (1.0 / (t01 + t12)) + (p2 - p1) * (1.0 / t12)) * t12;
    const D3 m2 = ((p2 - p1) * (1.0 / t12) - (p3 - p1) * (1.0 / (t12 + t23)) + (p3 - p2) * (1.0 / t23)) * t12;
    Cubic c;
    c.a = p1;
    c.b = m1;
    // Hermite coefficients: with these, P(0) = p1, P(1) = p2, P'(0) = m1 and P'(1) = m2.
    c.c = p1 * -3.0 - m1 * 2.0 + p2 * 3.0 - m2;
    c.d = p1 * 2.0 + m1 - p2 * 2.0 + m2;
    segments_.push_back(c);
  }

  // Three pieces give 48 intervals and 49 entries, the last entry being the total length.
  const std::size_t intervals = count * kIntervals;
  cumulative_.resize(intervals + 1);
  nodes_.resize(intervals + 1);
  cumulative_[0] = 0.0;
  for (std::size_t k = 0; k < intervals; ++k) {
    const std::size_t s = k / kIntervals;
    const double u0 = IntervalStartU(k);
    nodes_[k] = PositionAt(s, u0);
    cumulative_[k + 1] = cumulative_[k] + LengthBetween(s, u0, u0 + 1.0 / static_cast<double>(kIntervals));
  }
  // The loop writes interval starts only. The curve's end needs u = 1 on the last piece, because
  // dividing this index by kIntervals would name a piece past the end.
  nodes_[intervals] = PositionAt(count - 1, 1.0);
  length_ = cumulative_[intervals];
}

// Parameter inside the interval's own piece: interval 37 belongs to piece 37 / 16 = 2 and starts
// at u = 5/16.
double Spline::IntervalStartU(std::size_t interval) const {
  return static_cast<double>(interval % kIntervals) / static_cast<double>(kIntervals);
}

std::array<double, 3> Spline::PositionAt(std::size_t segment, double u) const {
  const Cubic& c = segments_[segment];
  return c.a + (c.b + (c.c + c.d * u) * u) * u;
}

// Derivative by u, not by arc length, so its norm varies along the curve; EvaluateTangent
// normalizes it.
std::array<double, 3> Spline::DerivativeAt(std::size_t segment, double u) const {
  const Cubic& c = segments_[segment];
  return c.b + (c.c * 2.0 + c.d * (3.0 * u)) * u;
}

double Spline::SpeedAt(std::size_t segment, double u) const { return Norm(DerivativeAt(segment, u)); }

double Spline::LengthBetween(std::size_t segment, double u0, double u1) const {
  // Five-point Gauss-Legendre over the interval.
  static constexpr std::array<double, 5> x{0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                                           0.9061798459386640};
  static constexpr std::array<double, 5> w{0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                           0.2369268850561891, 0.2369268850561891};
  // Maps the nodes from [-1, 1] onto [u0, u1]. The weights add up to 2, so a constant speed v
  // yields v * (u1 - u0).
  const double half = 0.5 * (u1 - u0);
  const double mid = 0.5 * (u0 + u1);
  double sum = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i) sum += w[i] * SpeedAt(segment, mid + half * x[i]);
  return sum * half;
}

Spline::Location Spline::LocateDistance(double distance) const {
  const std::size_t intervals = cumulative_.size() - 1;
  if (distance <= 0.0) return {0, 0.0, 0};
  if (distance >= length_) return {segments_.size() - 1, 1.0, intervals - 1};
  // Finds the first entry beyond the distance; the one before it starts the interval. In a table
  // 0, 2, 5, 9 the distance 5 finds 9 and gives k = 2.
  const auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
  const auto k =
      std::min(static_cast<std::size_t>(std::max<std::ptrdiff_t>(it - cumulative_.begin() - 1, 0)), intervals - 1);
  const std::size_t s = k / kIntervals;
  const double ua = IntervalStartU(k);
  const double ub = ua + 1.0 / static_cast<double>(kIntervals);
  const double target = distance - cumulative_[k];
  const double span = cumulative_[k + 1] - cumulative_[k];
  // An interval without length has nothing to search, and the first guess below divides by span.
  if (!(span > 0.0)) return {s, ua, k};

  // Newton's method on length(ua..u) = target, kept inside a shrinking bracket; bisection where
  // the speed is too small to step by.
  double lo = ua, hi = ub;
  // The first guess assumes constant speed inside the interval.
  double u = ua + (ub - ua) * (target / span);
  // Grows with the length, as rounding error in the sums does.
  const double tolerance = 1e-12 * (1.0 + length_);
  for (int iter = 0; iter < 20; ++iter) {
    const double f = LengthBetween(s, ua, u) - target;
    if (std::fabs(f) <= tolerance) break;
    (f > 0.0 ? hi : lo) = u;
    const double speed = SpeedAt(s, u);
    // lo - 1.0 lies outside the bracket on purpose, so the next test replaces it with the
    // midpoint.
    double next = speed > 1e-12 ? u - f / speed : lo - 1.0;
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    u = next;
  }
  return {s, u, k};
}

engine::Vector3 Spline::EvaluatePosition(double percent) const {
  if (points_.empty()) return {};
  // One point, or several that coincide, leaves nothing to travel along, so each percent answers
  // the first point.
  if (segments_.empty() || !(length_ > 0.0)) return points_.front();
  const Location at = LocateDistance(ClampPercent(percent) * length_);
  return ToVector(PositionAt(at.segment, at.u));
}

engine::Vector3 Spline::EvaluateTangent(double percent) const {
  if (segments_.empty() || !(length_ > 0.0)) return {};
  const Location at = LocateDistance(ClampPercent(percent) * length_);
  D3 d = DerivativeAt(at.segment, at.u);
  // Where the curve momentarily stops, it leaves along its second derivative.
  if (Norm(d) <= 1e-9) {
    const Cubic& c = segments_[at.segment];
    d = c.c * 2.0 + c.d * (6.0 * at.u);
  }
  // Last resort when the second derivative vanishes as well: the straight direction from the
  // piece's start to its end.
  if (Norm(d) <= 1e-9) d = PositionAt(at.segment, 1.0) - PositionAt(at.segment, 0.0);
  const double m = Norm(d);
  return m > 0.0 ? ToVector(d * (1.0 / m)) : engine::Vector3{};
}

double Spline::Travel(double fromPercent, float distance) const {
  const double from = ClampPercent(fromPercent);
  // Without this the sum would be NaN, which ClampPercent reads as 0, sending the caller back to
  // the start.
  if (std::isnan(distance)) return from;
  if (!(length_ > 0.0)) return distance > 0.0f ? 1.0 : (distance < 0.0f ? 0.0 : from);
  // On a length of 20, moving 10 from 0.25 reaches 0.75; moving -10 gives -0.25, clamped to 0.
  return ClampPercent(from + static_cast<double>(distance) / length_);
}

double Spline::Project(engine::Vector3 point) const {
  if (segments_.empty() || !(length_ > 0.0) || !IsFinite(point)) return 0.0;
  const D3 q = ToD3(point);
  const std::size_t intervals = cumulative_.size() - 1;

  // Coarse pass over the table nodes, then a golden-section search in the intervals either
  // side of the nearest node.
  std::size_t nearest = 0;
  // Squared distances order the same way as distances and save the square roots.
  double best = Dot(nodes_[0] - q, nodes_[0] - q);
  for (std::size_t j = 1; j < nodes_.size(); ++j) {
    const double d2 = Dot(nodes_[j] - q, nodes_[j] - q);
    if (d2 < best) {
      best = d2;
      nearest = j;
    }
  }
  std::array<std::size_t, 3> candidates{};
  std::size_t candidateCount = 0;
  // Node j ends interval j - 1 and starts interval j, so an end node has only one neighbouring
  // interval on an open curve.
  if (nearest > 0) candidates[candidateCount++] = nearest - 1;
  if (nearest < intervals) candidates[candidateCount++] = nearest;
  // On a closed curve the first node is also where the last interval ends, and the closest place
  // may lie just before that seam.
  if (closed_ && nearest == 0) candidates[candidateCount++] = intervals - 1;

  // Negative means no candidate measured yet, since a squared distance cannot be below 0.
  double bestD2 = -1.0;
  double bestDistance = 0.0;
  for (std::size_t i = 0; i < candidateCount; ++i) {
    const std::size_t k = candidates[i];
    const std::size_t s = k / kIntervals;
    const double ua = IntervalStartU(k);
    double lo = ua, hi = ua + 1.0 / static_cast<double>(kIntervals);
    const auto dist2 = [&](double u) {
      const D3 d = PositionAt(s, u) - q;
      return Dot(d, d);
    };
    constexpr double kGolden = 0.6180339887498949;
    // Each round keeps about 0.618 of the bracket. Sixty rounds shrink a width of 1/16 to roughly
    // 2e-14.
    double x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
    double f1 = dist2(x1), f2 = dist2(x2);
    for (int iter = 0; iter < 60; ++iter) {
      // One of the two inner samples is reused, so a round costs one evaluation. In a bracket 0..1
      // the samples sit at 0.382 and 0.618; if the left is lower, hi becomes 0.618 and 0.382 is
      // already the new x2.
      if (f1 < f2) {
        hi = x2;
        x2 = x1;
        f2 = f1;
        x1 = hi - kGolden * (hi - lo);
        f1 = dist2(x1);
      } else {
        lo = x1;
        x1 = x2;
        f1 = f2;
        x2 = lo + kGolden * (hi - lo);
        f2 = dist2(x2);
      }
    }
    // The interval ends are candidates too: the minimum of a bracket can sit on its edge.
    double u = 0.5 * (lo + hi);
    double d2 = dist2(u);
    for (const double edge : {ua, ua + 1.0 / static_cast<double>(kIntervals)}) {
      if (const double e = dist2(edge); e < d2) {
        d2 = e;
        u = edge;
      }
    }
    if (bestD2 < 0.0 || d2 < bestD2) {
      bestD2 = d2;
      // Converts the parameter back to arc length: the table's length at the interval start plus
      // the stretch from there to u.
      bestDistance = cumulative_[k] + LengthBetween(s, ua, u);
    }
  }
  return ClampPercent(bestDistance / length_);
}

}  // namespace spline
