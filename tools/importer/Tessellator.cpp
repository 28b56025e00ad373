/*
 * Turns closed outlines into a triangle mesh and answers geometric questions about it. Tessellate
 * loads the contour points into a TessContext and feeds them to GLU, whose callbacks append corner
 * indices, and new vertices at crossings, to that same context. The corners are then renumbered
 * into a compact TriangleMesh. Area, Contains and InteriorPoint work on its triangles, with Cross
 * as the orientation test and Chords slicing the mesh along a line for InteriorPoint.
 */
#include "importer/Tessellator.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <unordered_map>
#include <utility>

namespace importer {

namespace {

struct TessVertex {
  double xyz[3];
  int index;
};

// Everything the callbacks see: the vertices GLU may point at (a deque, so pointers stay put
// while intersections are added) and the triangle corners in output order.
struct TessContext {
  std::deque<TessVertex> vertices;
  std::vector<int> corners;
  bool failed = false;
};

void GLAPIENTRY OnVertex(void* vertex, void* data) {
  static_cast<TessContext*>(data)->corners.push_back(static_cast<TessVertex*>(vertex)->index);
}

// Registered only so GLU emits separate triangles instead of fans and strips.
void GLAPIENTRY OnEdgeFlag(GLboolean, void*) {}

// GLU calls this where edges cross or points coincide. The new vertex takes the current size as
// its index, so index and place in the deque still agree when Tessellate looks a corner up.
void GLAPIENTRY OnCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* data) {
  auto* context = static_cast<TessContext*>(data);
  const int index = static_cast<int>(context->vertices.size());
  context->vertices.push_back({{coords[0], coords[1], 0.0}, index});
  *out = &context->vertices.back();
}

void GLAPIENTRY OnError(GLenum, void* data) { static_cast<TessContext*>(data)->failed = true; }

using Callback = void(GLAPIENTRY*)();

// Twice the signed area of o, a, b, positive when they turn counter-clockwise with y up: (0,0),
// (1,0), (0,1) gives 1.
double Cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

}  // namespace

double TriangleMesh::Area() const {
  double sum = 0.0;
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    sum += std::fabs(Cross(vertices[triangles[t]], vertices[triangles[t + 1]], vertices[triangles[t + 2]])) / 2.0;
  }
  return sum;
}

bool TriangleMesh::Contains(Point p) const {
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const Point a = vertices[triangles[t]], b = vertices[triangles[t + 1]], c = vertices[triangles[t + 2]];
    const double d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
    // Only mixed signs mean outside, so either winding works and a zero, a point on an edge's
    // line, does not rule the triangle out.
    const bool hasNeg = d1 < 0 || d2 < 0 || d3<0, hasPos = d1> 0 || d2 > 0 || d3 > 0;
    if (!(hasNeg && hasPos)) return true;
  }
  return false;
}

namespace {

// The pieces of the line x = along (vertical) or y = along (horizontal) covered by the triangles,
// merged where they overlap.
std::vector<std::pair<double, double>> Chords(const TriangleMesh& mesh, double along, bool vertical) {
  std::vector<std::pair<double, double>> spans;
  for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    double lo = 0, hi = 0;
    bool any = false;
    for (int e = 0; e < 3; ++e) {
      Point a = mesh.vertices[mesh.triangles[t + e]], b = mesh.vertices[mesh.triangles[t + (e + 1) % 3]];
      if (vertical) {
        // With the axes swapped, the code below treats a vertical line as a horizontal one; lo and
        // hi are then y values.
        std::swap(a.x, a.y);
        std::swap(b.x, b.y);
      }
      // Skips an edge with both ends on one side, unless it starts on the line. Edge (0,0)-(4,2)
      // with along = 1 goes on and crosses at x = 2.
      if ((a.y > along) == (b.y > along) && a.y != along) continue;
      if (a.y == b.y) continue;
      const double x = a.x + (along - a.y) / (b.y - a.y) * (b.x - a.x);
      lo = any ? std::min(lo, x) : x;
      hi = any ? std::max(hi, x) : x;
      any = true;
    }
    if (any && hi > lo) spans.emplace_back(lo, hi);
  }
  std::sort(spans.begin(), spans.end());
  std::vector<std::pair<double, double>> merged;
  for (const auto& s : spans) {
    // Neighbouring triangles share an edge, so their spans meet only up to rounding, hence the
    // tolerance. Spans (0,2), (2,5), (7,8) become (0,5), (7,8).
    if (!merged.empty() && s.first <= merged.back().second + 1e-12)
      merged.back().second = std::max(merged.back().second, s.second);
    else
      merged.push_back(s);
  }
  return merged;
}

}  // namespace

Point TriangleMesh::InteriorPoint(double* clearance) const {
  double minY = vertices.front().y, maxY = minY;
  for (const Point& p : vertices) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  constexpr int kRows = 33;
  Point best = vertices.front();
  double bestScore = -1.0;
  for (int row = 0; row < kRows; ++row) {
    // The half-row offset keeps samples off the top and bottom: a height of 33 starting at 0 is
    // sampled at 0.5, 1.5 and so on up to 32.5.
    const double y = minY + (maxY - minY) * (row + 0.5) / kRows;
    for (const auto& [x0, x1] : Chords(*this, y, false)) {
      // Centred on the chord across, then on the chord up and down through that point.
      const double x = (x0 + x1) / 2.0;
      double vertical = 0.0, centreY = y;
      for (const auto& [y0, y1] : Chords(*this, x, true)) {
        if (y >= y0 && y <= y1) vertical = y1 - y0, centreY = (y0 + y1) / 2.0;
      }
      double across = 0.0;
      for (const auto& [a0, a1] : Chords(*this, centreY, false)) {
        // Measured from the nearer end, so a point pushed off centre scores lower.
        if (x >= a0 && x <= a1) across = 2.0 * std::min(x - a0, a1 - x);
      }
      const double score = std::min(across, vertical);
      if (score > bestScore) bestScore = score, best = {x, centreY};
    }
  }
  // If no row gave a chord, bestScore is still -1: the clearance becomes 0 and the point is the
  // first vertex.
  if (clearance) *clearance = std::max(0.0, bestScore);
  return best;
}

TriangleMesh Tessellate(const std::vector<Polyline>& contours, FillRule rule) {
  TessContext context;
  for (const Polyline& line : contours) {
    for (const Point& p : line.points) {
      context.vertices.push_back({{p.x, p.y, 0.0}, static_cast<int>(context.vertices.size())});
    }
  }
  const std::unique_ptr<GLUtesselator, void (*)(GLUtesselator*)> tess(gluNewTess(), gluDeleteTess);
  if (!tess) return {};
  // The _DATA callbacks receive the pointer given to gluTessBeginPolygon, which is how they reach
  // the context without globals.
  gluTessCallback(tess.get(), GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(&OnVertex));
  gluTessCallback(tess.get(), GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Callback>(&OnEdgeFlag));
  gluTessCallback(tess.get(), GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(&OnCombine));
  gluTessCallback(tess.get(), GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(&OnError));
  gluTessProperty(tess.get(), GLU_TESS_WINDING_RULE,
                  rule == FillRule::EvenOdd ? GLU_TESS_WINDING_ODD : GLU_TESS_WINDING_NONZERO);
  gluTessNormal(tess.get(), 0.0, 0.0, 1.0);

  gluTessBeginPolygon(tess.get(), &context);
  // Runs on across contours in the order the deque was filled, so each point meets its own stored
  // vertex. GLU holds these pointers until the polygon ends.
  std::size_t next = 0;
  for (const Polyline& line : contours) {
    gluTessBeginContour(tess.get());
    for (std::size_t i = 0; i < line.points.size(); ++i, ++next) {
      TessVertex& v = context.vertices[next];
      gluTessVertex(tess.get(), v.xyz, &v);
    }
    gluTessEndContour(tess.get());
  }
  gluTessEndPolygon(tess.get());
  if (context.failed || context.corners.size() % 3 != 0) return {};

  // Keep the used vertices only, in first-use order, and wind every triangle the same way.
  TriangleMesh mesh;
  // Maps an old index to its new one: corners 5, 2, 7, 7, 2, 9 become 0, 1, 2, 2, 1, 3.
  std::unordered_map<int, int> remap;
  for (int corner : context.corners) {
    const auto [it, added] = remap.try_emplace(corner, static_cast<int>(mesh.vertices.size()));
    if (added) {
      const TessVertex& v = context.vertices[static_cast<std::size_t>(corner)];
      mesh.vertices.push_back({v.xyz[0], v.xyz[1]});
    }
    mesh.triangles.push_back(it->second);
  }
  for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    if (Cross(mesh.vertices[mesh.triangles[t]], mesh.vertices[mesh.triangles[t + 1]],
              mesh.vertices[mesh.triangles[t + 2]]) < 0) {
      // Exchanging two corners reverses the winding without changing the area covered.
      std::swap(mesh.triangles[t + 1], mesh.triangles[t + 2]);
    }
  }
  return mesh;
}

}  // namespace importer
