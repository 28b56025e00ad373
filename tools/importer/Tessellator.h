#pragma once
// Triangulating filled shapes with the GLU tessellator, which honours the fill rule: holes and
// self-crossing outlines come out as the SVG renderer fills them.

#include <vector>

#include "importer/PathData.h"

namespace importer {

enum class FillRule { NonZero, EvenOdd };

struct TriangleMesh {
  std::vector<Point> vertices;
  std::vector<int> triangles;  // three indices per triangle, counter-clockwise

  // The summed area of the triangles.
  double Area() const;
  // True if p lies in (or on the edge of) a triangle.
  bool Contains(Point p) const;
  // A point well inside the triangles (never outside, unlike a centroid of a concave shape): of
  // sample points on the widest horizontal chords, the one whose shorter chord (horizontal or
  // vertical) is longest. `clearance` gets that chord's length. The mesh must not be empty.
  Point InteriorPoint(double* clearance) const;
};

// The triangles covering the filled area of `contours` (every contour taken as closed). Empty
// when nothing is filled; only vertices that a triangle uses are kept.
TriangleMesh Tessellate(const std::vector<Polyline>& contours, FillRule rule);

}  // namespace importer
