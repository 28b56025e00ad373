#pragma once
// Bounds on the work one shape may cost the importer. Tessellating a filled outline that crosses
// itself k times makes O(k) pieces and the pen-start search visits them all many times, so a
// page of random self-crossing points (34 KB) took minutes. A shape past these bounds is refused
// with the reason instead.

#include <cstddef>
#include <vector>

#include "importer/PathData.h"

namespace importer {

// Points of one shape after curves are flattened.
inline constexpr std::size_t kMaxShapePoints = 100000;
// Points of a whole page after flattening.
inline constexpr std::size_t kMaxPagePoints = 1000000;
// Places where one filled shape's outline crosses itself (or another of its contours).
inline constexpr std::size_t kMaxCrossings = 2000;
// Triangles of one region or line art shape after tessellation.
inline constexpr std::size_t kMaxTriangles = 50000;

// The number of proper crossings between the edges of `contours` (each taken as closed), counted
// up to `limit` + 1 and no further, so a hopeless shape costs little to reject.
std::size_t CountCrossings(const std::vector<Polyline>& contours, std::size_t limit);

}  // namespace importer
