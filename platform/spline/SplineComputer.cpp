#include "spline/SplineComputer.h"

#include <utility>

namespace spline {

namespace {
// Shared by all computers, so a computer built where a destroyed one lived never repeats its
// revision. The engine runs on one thread.
std::uint64_t g_lastRevision = 0;
}  // namespace

SplineComputer::SplineComputer() : revision_(++g_lastRevision) {}

bool SplineComputer::SetPoints(std::vector<engine::Vector3> points, bool closed) {
  const bool ok = spline_.SetPoints(std::move(points), closed);
  revision_ = ++g_lastRevision;
  return ok;
}

}  // namespace spline
