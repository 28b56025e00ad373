#pragma once
// The area a stroke covers, as triangles: murals have no outline phase to draw their line work,
// so their strokes become static line art of this shape.

#include <vector>

#include "importer/PathData.h"
#include "importer/Tessellator.h"

namespace importer {

// Triangles covering every polyline stroked `width` wide: a quad per segment and a round cap at
// the ends and corners. Pieces overlap, which an opaque fill never shows.
TriangleMesh StrokeTriangles(const std::vector<Polyline>& lines, double width);

}  // namespace importer
