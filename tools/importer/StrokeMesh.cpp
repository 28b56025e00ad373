/*
 * Builds the area of a stroke piece by piece: a rectangle per segment, then a filled octagon at
 * open ends and sharp turns, where rectangles would leave a gap. Vertices go into one mesh and
 * triangles refer to them by index, so the pieces share the arrays but no vertices. Nothing is
 * merged or clipped.
 */
#include "importer/StrokeMesh.h"

#include <cmath>
#include <numbers>

namespace importer {

namespace {

// Sides of the polygon that stands in for a round cap.
constexpr int kCapSides = 8;
// A turn sharper than this (radians) between two segments gets a cap.
constexpr double kCornerTurn = 0.25;

int Add(TriangleMesh& mesh, Point p) {
  mesh.vertices.push_back(p);
  return static_cast<int>(mesh.vertices.size()) - 1;
}

void AddTriangle(TriangleMesh& mesh, int a, int b, int c) { mesh.triangles.insert(mesh.triangles.end(), {a, b, c}); }

void AddCap(TriangleMesh& mesh, Point centre, double radius) {
  const int first = static_cast<int>(mesh.vertices.size());
  for (int i = 0; i < kCapSides; ++i) {
    const double angle = 2.0 * std::numbers::pi * i / kCapSides;
    Add(mesh, {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
  }
  for (int i = 1; i + 1 < kCapSides; ++i) AddTriangle(mesh, first, first + i, first + i + 1);
}

}  // namespace

TriangleMesh StrokeTriangles(const std::vector<Polyline>& lines, double width) {
  TriangleMesh mesh;
  const double half = width / 2.0;
  if (!(half > 0.0)) return mesh;
  for (const Polyline& line : lines) {
    const std::size_t n = line.points.size();
    if (n == 0) continue;
    // An open line of 4 points has 3 segments, a closed one 4, the last wrapping to the start. A
    // closed pair counts one, since the way back covers the same strip; a single point has none
    // and becomes just a cap.
    const std::size_t segments = line.closed && n > 2 ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
      const Point a = line.points[i], b = line.points[(i + 1) % n];
      const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
      // Repeated points have no direction, and the division below would yield NaN.
      if (!(length > 0.0)) continue;
      // The normal, half the width long: (0,0) to (10,0) at width 2 gives (0,1), so the corners
      // lie at y 1 and -1.
      const double nx = -dy / length * half, ny = dx / length * half;
      const int p0 = Add(mesh, {a.x + nx, a.y + ny}), p1 = Add(mesh, {a.x - nx, a.y - ny});
      const int p2 = Add(mesh, {b.x - nx, b.y - ny}), p3 = Add(mesh, {b.x + nx, b.y + ny});
      AddTriangle(mesh, p0, p1, p2);
      AddTriangle(mesh, p0, p2, p3);
    }
    // Caps at the ends and at corners; along a gently bending curve the quads meet closely enough.
    for (std::size_t i = 0; i < n; ++i) {
      const bool end = !line.closed && (i == 0 || i + 1 == n);
      const Point prev = line.points[(i + n - 1) % n], p = line.points[i], next = line.points[(i + 1) % n];
      // The remainder folds the difference into -pi to pi: headings 3.1 and -3.1 differ by 6.2 but
      // turn only about 0.08, which needs no cap.
      const double turn = std::fabs(std::remainder(
          std::atan2(next.y - p.y, next.x - p.x) - std::atan2(p.y - prev.y, p.x - prev.x), 2.0 * std::numbers::pi));
      if (end || n < 3 || turn > kCornerTurn) AddCap(mesh, p, half);
    }
  }
  return mesh;
}

}  // namespace importer
