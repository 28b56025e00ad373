#pragma once
// Vector outlines as the importer keeps them before flattening: contours of straight and cubic
// segments in the drawing's coordinates. SVG path data (every command, absolute and relative,
// arcs as cubics) and the basic shapes all become contours.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "importer/Affine.h"

namespace importer {

struct PathSegment {
  bool isCubic = false;  // else a straight line to `end`
  Point c1, c2;          // control points of a cubic
  Point end;
};

struct Contour {
  Point start;
  std::vector<PathSegment> segments;
  bool closed = false;
};

// A flattened contour: the points in order (a closed one does not repeat its first point).
struct Polyline {
  std::vector<Point> points;
  bool closed = false;
};

// Reads path data ("M0 0 L10 0 a5 5 0 0 1 ..."); nullopt with `error` set naming the fault and
// where it is.
std::optional<std::vector<Contour>> ParsePathData(std::string_view data, std::string* error);

// A rectangle with optional rounded corners (rx, ry as SVG resolves them: a missing one takes the
// other, both clamped to half the side).
Contour RectContour(double x, double y, double width, double height, double rx, double ry);
// An ellipse centred on (cx, cy); a circle when rx == ry.
Contour EllipseContour(double cx, double cy, double rx, double ry);

// The contours under `transform`, each curve split until it lies within `tolerance` of its
// chord (in the transformed units). Consecutive duplicate points are dropped.
std::vector<Polyline> Flatten(const std::vector<Contour>& contours, const Affine& transform, double tolerance);

}  // namespace importer
