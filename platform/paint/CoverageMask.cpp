#include "paint/CoverageMask.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "paint/TexelIndex.h"

namespace paint {

namespace {

// A triangle in texel units (texel centres at integer + 0.5) with its texel box.
struct TexelTriangle {
  double ax, ay, bx, by, cx, cy, inv;
  int i0, i1, i2;
  int x0, x1, y0, y1;  // inclusive; empty when x0 > x1 or y0 > y1
};

// Centres exactly on an edge count, so shared edges leave no gaps between triangles.
constexpr double kEdge = -1e-9;

// The inside rule for one texel centre; the row spans below are only a fast way to find where it
// holds, so the mask agrees with this rule texel for texel.
bool Holds(const TexelTriangle& t, int x, int y) {
  const double px = x + 0.5, py = y + 0.5;
  const double w0 = ((t.bx - px) * (t.cy - py) - (t.cx - px) * (t.by - py)) * t.inv;
  const double w1 = ((t.cx - px) * (t.ay - py) - (t.ax - px) * (t.cy - py)) * t.inv;
  const double w2 = 1.0 - w0 - w1;
  return !(w0 < kEdge || w1 < kEdge || w2 < kEdge);
}

// The texels [xa, xb] of row y whose centres the triangle holds. Each barycentric weight is
// affine along the row, so the span is solved in closed form, then its ends are checked with
// the exact rule (rounding may put a solved end one texel off).
bool RowSpan(const TexelTriangle& t, int y, int& xa, int& xb) {
  const double py = y + 0.5;
  const double a0 = (t.by - t.cy) * t.inv, b0 = (t.bx * (t.cy - py) - t.cx * (t.by - py)) * t.inv;
  const double a1 = (t.cy - t.ay) * t.inv, b1 = (t.cx * (t.ay - py) - t.ax * (t.cy - py)) * t.inv;
  const double a[3] = {a0, a1, -(a0 + a1)}, b[3] = {b0, b1, 1.0 - b0 - b1};
  double lo = -std::numeric_limits<double>::infinity(), hi = std::numeric_limits<double>::infinity();
  for (int k = 0; k < 3; ++k) {
    if (a[k] > 0.0)
      lo = std::max(lo, (kEdge - b[k]) / a[k]);
    else if (a[k] < 0.0)
      hi = std::min(hi, (kEdge - b[k]) / a[k]);
    else if (b[k] < kEdge)
      return false;
  }
  const double bound = static_cast<double>(t.x1) + 2.0;
  xa = std::max(t.x0, CeilInt(std::clamp(lo - 0.5, -2.0, bound)));
  xb = std::min(t.x1, FloorInt(std::clamp(hi - 0.5, -2.0, bound)));
  while (xa <= xb && !Holds(t, xa, y)) ++xa;
  while (xb >= xa && !Holds(t, xb, y)) --xb;
  if (xa > xb) return false;
  while (xa > t.x0 && Holds(t, xa - 1, y)) --xa;
  while (xb < t.x1 && Holds(t, xb + 1, y)) ++xb;
  return true;
}

// The affine map taking a triangle's texel-space corners to its local corners; false when the
// UV triangle is degenerate.
bool MapOfTriangle(const double tex[6], const engine::Vector3& pa, const engine::Vector3& pb, const engine::Vector3& pc,
                   TexelMap& out) {
  const auto dbl = [](float f) { return static_cast<double>(f); };
  const double e1x = tex[2] - tex[0], e1y = tex[3] - tex[1];
  const double e2x = tex[4] - tex[0], e2y = tex[5] - tex[1];
  const double det = e1x * e2y - e2x * e1y;
  if (!std::isfinite(det) || std::fabs(det) < 1e-12) return false;
  const double f1x = dbl(pb.x) - dbl(pa.x), f1y = dbl(pb.y) - dbl(pa.y);
  const double f2x = dbl(pc.x) - dbl(pa.x), f2y = dbl(pc.y) - dbl(pa.y);
  double* m = out.m;
  m[0] = (f1x * e2y - f2x * e1y) / det;
  m[1] = (f2x * e1x - f1x * e2x) / det;
  m[3] = (f1y * e2y - f2y * e1y) / det;
  m[4] = (f2y * e1x - f1y * e2x) / det;
  m[2] = dbl(pa.x) - m[0] * tex[0] - m[1] * tex[1];
  m[5] = dbl(pa.y) - m[3] * tex[0] - m[4] * tex[1];
  return true;
}

// Everything the mask needs from the mesh: its usable triangles in index order, and each row's
// resolved spans (an earlier triangle keeps texels a later one also holds).
struct Raster {
  std::vector<TexelTriangle> triangles;
  std::vector<std::uint32_t> rowStart;
  std::vector<CoverageMask::Run> spans;  // map = triangle ordinal
  int skipped = 0;
  int inside = 0;
};

// The mesh's usable triangles in texel units, in index order; counts those with bad indices.
std::vector<TexelTriangle> CollectTriangles(const engine::Mesh& mesh, int width, int height, int& skipped) {
  std::vector<TexelTriangle> out;
  const auto vertexCount = static_cast<long>(std::min(mesh.vertices.size(), mesh.uv.size()));
  const auto& tri = mesh.triangles;
  const double w = width, h = height;
  const auto dbl = [](float f) { return static_cast<double>(f); };
  for (std::size_t t = 0; t + 2 < tri.size(); t += 3) {
    const int i0 = tri[t], i1 = tri[t + 1], i2 = tri[t + 2];
    if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) {
      ++skipped;
      continue;
    }
    const auto& u0 = mesh.uv[static_cast<std::size_t>(i0)];
    const auto& u1 = mesh.uv[static_cast<std::size_t>(i1)];
    const auto& u2 = mesh.uv[static_cast<std::size_t>(i2)];
    TexelTriangle tt{};
    tt.ax = dbl(u0.x) * w, tt.ay = dbl(u0.y) * h, tt.bx = dbl(u1.x) * w, tt.by = dbl(u1.y) * h;
    tt.cx = dbl(u2.x) * w, tt.cy = dbl(u2.y) * h;
    const double area = (tt.bx - tt.ax) * (tt.cy - tt.ay) - (tt.cx - tt.ax) * (tt.by - tt.ay);
    if (!std::isfinite(area) || std::fabs(area) < 1e-12) continue;  // a zero-area triangle holds no centre
    tt.inv = 1.0 / area;
    tt.i0 = i0, tt.i1 = i1, tt.i2 = i2;
    tt.x0 = static_cast<int>(std::clamp(std::ceil(std::min({tt.ax, tt.bx, tt.cx}) - 0.5), 0.0, w));
    tt.x1 = static_cast<int>(std::clamp(std::floor(std::max({tt.ax, tt.bx, tt.cx}) - 0.5), -1.0, w - 1.0));
    tt.y0 = static_cast<int>(std::clamp(std::ceil(std::min({tt.ay, tt.by, tt.cy}) - 0.5), 0.0, h));
    tt.y1 = static_cast<int>(std::clamp(std::floor(std::max({tt.ay, tt.by, tt.cy}) - 0.5), -1.0, h - 1.0));
    if (tt.x0 <= tt.x1 && tt.y0 <= tt.y1) out.push_back(tt);
  }
  return out;
}

// Adds the texels [a, b) of triangle t to a row's sorted, disjoint runs, less those the row
// already holds: an earlier triangle keeps texels a later one also holds.
void AddUncovered(std::vector<CoverageMask::Run>& row, int a, int b, std::uint32_t t) {
  std::size_t i = static_cast<std::size_t>(
      std::partition_point(row.begin(), row.end(), [a](const CoverageMask::Run& c) { return c.x1 <= a; }) -
      row.begin());
  while (a < b) {
    if (i == row.size() || row[i].x0 >= b) {
      row.insert(row.begin() + static_cast<std::ptrdiff_t>(i),
                 {static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b), t});
      return;
    }
    if (row[i].x0 > a) {
      row.insert(row.begin() + static_cast<std::ptrdiff_t>(i), {static_cast<std::uint16_t>(a), row[i].x0, t});
      ++i;
    }
    a = std::max(a, static_cast<int>(row[i].x1));
    ++i;
  }
}

Raster Rasterise(const engine::Mesh& mesh, int width, int height) {
  Raster r;
  r.triangles = CollectTriangles(mesh, width, height, r.skipped);

  // Each triangle's span on each of its rows, then grouped by row (keeping triangle order).
  struct Piece {
    int y, x0, x1;  // [x0, x1)
    std::uint32_t tri;
  };
  std::vector<Piece> pieces;
  for (std::size_t k = 0; k < r.triangles.size(); ++k) {
    const TexelTriangle& t = r.triangles[k];
    for (int y = t.y0; y <= t.y1; ++y) {
      int xa = 0, xb = 0;
      if (RowSpan(t, y, xa, xb)) pieces.push_back({y, xa, xb + 1, static_cast<std::uint32_t>(k)});
    }
  }
  std::vector<std::uint32_t> byRow(static_cast<std::size_t>(height) + 1, 0);
  for (const Piece& p : pieces) ++byRow[static_cast<std::size_t>(p.y) + 1];
  for (int y = 0; y < height; ++y) byRow[static_cast<std::size_t>(y) + 1] += byRow[static_cast<std::size_t>(y)];
  std::vector<Piece> sorted(pieces.size());
  {
    std::vector<std::uint32_t> next(byRow.begin(), byRow.end() - 1);
    for (const Piece& p : pieces) sorted[next[static_cast<std::size_t>(p.y)]++] = p;
  }

  r.rowStart.assign(static_cast<std::size_t>(height) + 1, 0);
  std::vector<CoverageMask::Run> row;
  for (int y = 0; y < height; ++y) {
    row.clear();
    for (std::uint32_t k = byRow[static_cast<std::size_t>(y)]; k < byRow[static_cast<std::size_t>(y) + 1]; ++k)
      AddUncovered(row, sorted[k].x0, sorted[k].x1, sorted[k].tri);
    for (const auto& s : row) r.inside += s.x1 - s.x0;
    r.spans.insert(r.spans.end(), row.begin(), row.end());
    r.rowStart[static_cast<std::size_t>(y) + 1] = static_cast<std::uint32_t>(r.spans.size());
  }
  return r;
}

// The map from texel coordinates to local xy shared by every triangle, if there is one. It is
// taken from the triangle with the largest UV area: a sliver's map is too inexact to vouch for
// the rest.
bool FindAffineMap(const engine::Mesh& mesh, const std::vector<TexelTriangle>& triangles, TexelMap& out) {
  const auto dbl = [](float f) { return static_cast<double>(f); };
  const TexelTriangle* widest = nullptr;
  for (const TexelTriangle& t : triangles)
    if (!widest || std::fabs(1.0 / t.inv) > std::fabs(1.0 / widest->inv)) widest = &t;
  if (!widest) return false;
  const double corners[6] = {widest->ax, widest->ay, widest->bx, widest->by, widest->cx, widest->cy};
  if (!MapOfTriangle(corners, mesh.vertices[static_cast<std::size_t>(widest->i0)],
                     mesh.vertices[static_cast<std::size_t>(widest->i1)],
                     mesh.vertices[static_cast<std::size_t>(widest->i2)], out))
    return false;
  if (std::fabs(out.m[0] * out.m[4] - out.m[1] * out.m[3]) < 1e-18) return false;  // flattened in local space
  const engine::Bounds bounds = mesh.LocalBounds();
  const double tolerance = 1e-5 * (1.0 + dbl(std::max(bounds.extents.x, bounds.extents.y)));
  for (const TexelTriangle& t : triangles) {
    const double tex[6] = {t.ax, t.ay, t.bx, t.by, t.cx, t.cy};
    const int idx[3] = {t.i0, t.i1, t.i2};
    for (std::size_t k = 0; k < 3; ++k) {
      const auto& p = mesh.vertices[static_cast<std::size_t>(idx[k])];
      const double tx = tex[2 * k], ty = tex[2 * k + 1];
      if (std::fabs(out.m[0] * tx + out.m[1] * ty + out.m[2] - dbl(p.x)) > tolerance ||
          std::fabs(out.m[3] * tx + out.m[4] * ty + out.m[5] - dbl(p.y)) > tolerance)
        return false;
    }
  }
  return true;
}

}  // namespace

int CoverageMask::CountInside(const engine::Mesh& mesh, int width, int height) {
  return Rasterise(mesh, width, height).inside;
}

CoverageMask::CoverageMask(const engine::Mesh& mesh, int width, int height) : width_(width), height_(height) {
  Raster r = Rasterise(mesh, width, height);
  skipped_ = r.skipped;
  insideCount_ = r.inside;
  TexelMap global;
  affine_ = FindAffineMap(mesh, r.triangles, global);
  if (affine_) {
    // One map: runs that touch merge, whichever triangle held them.
    maps_ = {global};
    rowStart_.assign(static_cast<std::size_t>(height) + 1, 0);
    for (int y = 0; y < height; ++y) {
      const std::size_t rowBegin = runs_.size();
      for (std::uint32_t k = r.rowStart[static_cast<std::size_t>(y)]; k < r.rowStart[static_cast<std::size_t>(y) + 1];
           ++k) {
        const Run& s = r.spans[k];
        if (runs_.size() > rowBegin && runs_.back().x1 == s.x0)
          runs_.back().x1 = s.x1;
        else
          runs_.push_back({s.x0, s.x1, 0});
      }
      rowStart_[static_cast<std::size_t>(y) + 1] = static_cast<std::uint32_t>(runs_.size());
    }
  } else {
    maps_.resize(r.triangles.size());
    for (std::size_t k = 0; k < r.triangles.size(); ++k) {
      const TexelTriangle& t = r.triangles[k];
      const double tex[6] = {t.ax, t.ay, t.bx, t.by, t.cx, t.cy};
      MapOfTriangle(tex, mesh.vertices[static_cast<std::size_t>(t.i0)], mesh.vertices[static_cast<std::size_t>(t.i1)],
                    mesh.vertices[static_cast<std::size_t>(t.i2)], maps_[k]);
    }
    rowStart_ = std::move(r.rowStart);
    runs_ = std::move(r.spans);
  }
  runs_.shrink_to_fit();
}

}  // namespace paint
