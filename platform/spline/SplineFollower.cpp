/*
 * Advances a stored percent by speed times frame time and writes the matching curve position to
 * the transform. While the spline is missing or empty, Update leaves both alone.
 */
#include "spline/SplineFollower.h"

#include <cmath>

#include "engine/Time.h"
#include "engine/Transform.h"

namespace spline {

void SplineFollower::SetPercent(double percent) {
  percent_ = ClampPercent(percent);
  if (const SplineComputer* s = spline.Get(); s && !s->spline().IsEmpty())
    transform().SetPosition(s->EvaluatePosition(percent_));
}

engine::Vector3 SplineFollower::Evaluate(double percent) const {
  const SplineComputer* s = spline.Get();
  if (!s || s->spline().IsEmpty()) return transform().position();
  return s->EvaluatePosition(percent);
}

void SplineFollower::Update() {
  const SplineComputer* s = spline.Get();
  if (!follow || !s || s->spline().IsEmpty()) return;
  const Spline& curve = s->spline();
  const float distance = followSpeed * engine::Time::deltaTime();
  const double length = curve.CalculateLength();

  bool reachedEnd = false;
  if (wrapMode == WrapMode::Loop && curve.closed() && length > 0.0 && std::isfinite(distance)) {
    const double next = percent_ + static_cast<double>(distance) / length;
    // True once per update, however many laps the step covers.
    reachedEnd = next >= 1.0;
    // Drops whole laps in either direction: 1.25 becomes 0.25, and -0.25 becomes 0.75.
    percent_ = ClampPercent(next - std::floor(next));
  } else {
    const double next = curve.Travel(percent_, distance);
    // Raised on arrival only: a follower resting at the end stays quiet.
    reachedEnd = percent_ < 1.0 && next >= 1.0;
    percent_ = next;
  }
  transform().SetPosition(curve.EvaluatePosition(percent_));
  // Raised last, so handlers see the new percent and position, and this update does not overwrite
  // what they change.
  if (reachedEnd) onEndReached.Invoke();
}

}  // namespace spline
