#include "importer/ShapeComplexity.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace importer {

namespace {

struct Edge {
  Point a, b;
};

double Cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// True if the edges cross at one point inside both (touching ends and shared corners do not count).
bool Crosses(const Edge& e, const Edge& f, Point* at) {
  const double d1 = Cross(e.a, e.b, f.a), d2 = Cross(e.a, e.b, f.b);
  const double d3 = Cross(f.a, f.b, e.a), d4 = Cross(f.a, f.b, e.b);
  if (!((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0))) return false;
  if (!((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return false;
  const double t = d3 / (d3 - d4);
  *at = {e.a.x + t * (e.b.x - e.a.x), e.a.y + t * (e.b.y - e.a.y)};
  return true;
}

}  // namespace

std::size_t CountCrossings(const std::vector<Polyline>& contours, std::size_t limit) {
  std::vector<Edge> edges;
  double minX = std::numeric_limits<double>::max(), minY = minX;
  double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
  for (const Polyline& line : contours) {
    const std::size_t n = line.points.size();
    for (std::size_t i = 0; i < n; ++i) {
      const Point& p = line.points[i];
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
      if (n > 1) edges.push_back({p, line.points[(i + 1) % n]});
    }
  }
  if (edges.size() < 2) return 0;

  // A uniform grid of about one edge per cell. Edges go in one at a time, each tested against
  // the edges already in the cells it passes through; a crossing counts only in the cell that
  // holds its point, so a pair met in several cells counts once. Counting stops at the limit,
  // so a shape that crosses itself everywhere is rejected after a few of its edges.
  const int side = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(edges.size()))), 1, 1024);
  const double cellW = std::max(maxX - minX, 1e-12) / side, cellH = std::max(maxY - minY, 1e-12) / side;
  const auto cellX = [&](double x) { return std::clamp(static_cast<int>((x - minX) / cellW), 0, side - 1); };
  const auto cellY = [&](double y) { return std::clamp(static_cast<int>((y - minY) / cellH), 0, side - 1); };
  const auto cellOf = [&](int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(side) + static_cast<std::size_t>(x);
  };
  std::vector<std::vector<std::uint32_t>> cells(cellOf(0, side));
  std::vector<std::size_t> path;
  std::size_t count = 0;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const Edge& e = edges[i];
    // The cells the edge passes through, walked from one end to the other.
    path.clear();
    int cx = cellX(e.a.x), cy = cellY(e.a.y);
    const int ex = cellX(e.b.x), ey = cellY(e.b.y);
    const double dx = e.b.x - e.a.x, dy = e.b.y - e.a.y;
    const int stepX = dx > 0 ? 1 : -1, stepY = dy > 0 ? 1 : -1;
    constexpr double kNever = std::numeric_limits<double>::infinity();
    double tMaxX = dx != 0 ? (minX + (cx + (dx > 0 ? 1 : 0)) * cellW - e.a.x) / dx : kNever;
    double tMaxY = dy != 0 ? (minY + (cy + (dy > 0 ? 1 : 0)) * cellH - e.a.y) / dy : kNever;
    const double tDeltaX = dx != 0 ? cellW / std::fabs(dx) : kNever, tDeltaY = dy != 0 ? cellH / std::fabs(dy) : kNever;
    path.push_back(cellOf(cx, cy));
    for (int guard = 0; (cx != ex || cy != ey) && guard < 4 * side; ++guard) {
      if (tMaxX < tMaxY) {
        cx = std::clamp(cx + stepX, 0, side - 1), tMaxX += tDeltaX;
      } else {
        cy = std::clamp(cy + stepY, 0, side - 1), tMaxY += tDeltaY;
      }
      path.push_back(cellOf(cx, cy));
    }
    for (const std::size_t c : path) {
      for (const std::uint32_t j : cells[c]) {
        Point at;
        if (!Crosses(e, edges[j], &at) || cellOf(cellX(at.x), cellY(at.y)) != c) continue;
        if (++count > limit) return count;
      }
    }
    for (const std::size_t c : path) cells[c].push_back(static_cast<std::uint32_t>(i));
  }
  return count;
}

}  // namespace importer
