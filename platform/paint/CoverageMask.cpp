#include "paint/CoverageMask.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace paint {

namespace {

// Calls visit(x, y, w0, w1, w2, triangleStart) for every texel whose UV centre lies in a
// triangle, the first triangle only when several overlap. Returns the triangles skipped for bad
// indices.
template <class Visit>
int Rasterise(const engine::Mesh& mesh, int width, int height, std::vector<std::uint8_t>& inside, Visit&& visit) {
  inside.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  const auto vertexCount = static_cast<long>(std::min(mesh.vertices.size(), mesh.uv.size()));
  const auto& tri = mesh.triangles;
  int skipped = 0;
  const double w = width, h = height;
  for (std::size_t t = 0; t + 2 < tri.size(); t += 3) {
    const int i0 = tri[t], i1 = tri[t + 1], i2 = tri[t + 2];
    if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) {
      ++skipped;
      continue;
    }
    const auto& u0 = mesh.uv[static_cast<std::size_t>(i0)];
    const auto& u1 = mesh.uv[static_cast<std::size_t>(i1)];
    const auto& u2 = mesh.uv[static_cast<std::size_t>(i2)];
    // Work in texel units so texel centres sit at integer + 0.5.
    const auto dbl = [](float f) { return static_cast<double>(f); };
    const double ax = dbl(u0.x) * w, ay = dbl(u0.y) * h, bx = dbl(u1.x) * w, by = dbl(u1.y) * h;
    const double cx = dbl(u2.x) * w, cy = dbl(u2.y) * h;
    const double area = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
    if (!std::isfinite(area) || std::fabs(area) < 1e-12) continue;  // a zero-area triangle holds no centre
    const auto clampTo = [](double v, double lo, double hi) { return std::clamp(v, lo, hi); };
    const int x0 = static_cast<int>(clampTo(std::ceil(std::min({ax, bx, cx}) - 0.5), 0.0, w));
    const int x1 = static_cast<int>(clampTo(std::floor(std::max({ax, bx, cx}) - 0.5), -1.0, w - 1.0));
    const int y0 = static_cast<int>(clampTo(std::ceil(std::min({ay, by, cy}) - 0.5), 0.0, h));
    const int y1 = static_cast<int>(clampTo(std::floor(std::max({ay, by, cy}) - 0.5), -1.0, h - 1.0));
    const double inv = 1.0 / area;
    // Centres exactly on an edge count, so shared edges leave no gaps between triangles.
    constexpr double kEdge = -1e-9;
    for (int y = y0; y <= y1; ++y) {
      const double py = y + 0.5;
      for (int x = x0; x <= x1; ++x) {
        const double px = x + 0.5;
        const double w0 = ((bx - px) * (cy - py) - (cx - px) * (by - py)) * inv;
        const double w1 = ((cx - px) * (ay - py) - (ax - px) * (cy - py)) * inv;
        const double w2 = 1.0 - w0 - w1;
        if (w0 < kEdge || w1 < kEdge || w2 < kEdge) continue;
        auto& cell = inside[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
        if (cell) continue;
        cell = 1;
        visit(x, y, w0, w1, w2, i0, i1, i2);
      }
    }
  }
  return skipped;
}

// The affine map from texel coordinates to local xy shared by every triangle, if there is one.
bool FindAffineMap(const engine::Mesh& mesh, int width, int height, double out[6]) {
  const auto vertexCount = static_cast<long>(std::min(mesh.vertices.size(), mesh.uv.size()));
  const auto& tri = mesh.triangles;
  const auto dbl = [](float f) { return static_cast<double>(f); };
  const auto valid = [&](std::size_t t) {
    for (std::size_t k = 0; k < 3; ++k)
      if (tri[t + k] < 0 || tri[t + k] >= vertexCount) return false;
    return true;
  };
  bool found = false;
  for (std::size_t t = 0; t + 2 < tri.size() && !found; t += 3) {
    if (!valid(t)) continue;
    const auto& a = mesh.uv[static_cast<std::size_t>(tri[t])];
    const auto& b = mesh.uv[static_cast<std::size_t>(tri[t + 1])];
    const auto& c = mesh.uv[static_cast<std::size_t>(tri[t + 2])];
    const auto& pa = mesh.vertices[static_cast<std::size_t>(tri[t])];
    const auto& pb = mesh.vertices[static_cast<std::size_t>(tri[t + 1])];
    const auto& pc = mesh.vertices[static_cast<std::size_t>(tri[t + 2])];
    // Texel-space edge vectors and local edge vectors: local = M·texel + offset.
    const double e1x = (dbl(b.x) - dbl(a.x)) * width, e1y = (dbl(b.y) - dbl(a.y)) * height;
    const double e2x = (dbl(c.x) - dbl(a.x)) * width, e2y = (dbl(c.y) - dbl(a.y)) * height;
    const double det = e1x * e2y - e2x * e1y;
    if (!std::isfinite(det) || std::fabs(det) < 1e-9) continue;
    const double f1x = dbl(pb.x) - dbl(pa.x), f1y = dbl(pb.y) - dbl(pa.y);
    const double f2x = dbl(pc.x) - dbl(pa.x), f2y = dbl(pc.y) - dbl(pa.y);
    out[0] = (f1x * e2y - f2x * e1y) / det;
    out[1] = (f2x * e1x - f1x * e2x) / det;
    out[3] = (f1y * e2y - f2y * e1y) / det;
    out[4] = (f2y * e1x - f1y * e2x) / det;
    if (std::fabs(out[0] * out[4] - out[1] * out[3]) < 1e-18) return false;  // flattened in local space
    out[2] = dbl(pa.x) - out[0] * dbl(a.x) * width - out[1] * dbl(a.y) * height;
    out[5] = dbl(pa.y) - out[3] * dbl(a.x) * width - out[4] * dbl(a.y) * height;
    found = true;
  }
  if (!found) return false;
  const engine::Bounds bounds = mesh.LocalBounds();
  const double tolerance = 1e-5 * (1.0 + dbl(std::max(bounds.extents.x, bounds.extents.y)));
  for (std::size_t t = 0; t + 2 < tri.size(); t += 3) {
    if (!valid(t)) continue;
    for (std::size_t k = 0; k < 3; ++k) {
      const auto i = static_cast<std::size_t>(tri[t + k]);
      const double tx = dbl(mesh.uv[i].x) * width, ty = dbl(mesh.uv[i].y) * height;
      if (std::fabs(out[0] * tx + out[1] * ty + out[2] - dbl(mesh.vertices[i].x)) > tolerance ||
          std::fabs(out[3] * tx + out[4] * ty + out[5] - dbl(mesh.vertices[i].y)) > tolerance)
        return false;
    }
  }
  return true;
}

}  // namespace

int CoverageMask::CountInside(const engine::Mesh& mesh, int width, int height) {
  std::vector<std::uint8_t> inside;
  int count = 0;
  Rasterise(mesh, width, height, inside, [&](int, int, double, double, double, int, int, int) { ++count; });
  return count;
}

CoverageMask::CoverageMask(const engine::Mesh& mesh, int width, int height) : width_(width), height_(height) {
  std::vector<std::uint8_t> inside;
  std::vector<std::uint16_t> xs, ys;
  std::vector<float> lxs, lys;
  skipped_ = Rasterise(mesh, width, height, inside, [&](int x, int y, double w0, double w1, double w2, int i0, int i1, int i2) {
    const auto& p0 = mesh.vertices[static_cast<std::size_t>(i0)];
    const auto& p1 = mesh.vertices[static_cast<std::size_t>(i1)];
    const auto& p2 = mesh.vertices[static_cast<std::size_t>(i2)];
    xs.push_back(static_cast<std::uint16_t>(x));
    ys.push_back(static_cast<std::uint16_t>(y));
    const auto dbl = [](float f) { return static_cast<double>(f); };
    lxs.push_back(static_cast<float>(w0 * dbl(p0.x) + w1 * dbl(p1.x) + w2 * dbl(p2.x)));
    lys.push_back(static_cast<float>(w0 * dbl(p0.y) + w1 * dbl(p1.y) + w2 * dbl(p2.y)));
  });
  if (FindAffineMap(mesh, width, height, map_)) {
    affine_ = true;
    inside_ = std::move(inside);
  }
  const std::size_t n = xs.size();
  if (n == 0) {
    cellStart_ = {0, 0};
    return;
  }

  float minX = lxs[0], maxX = lxs[0], minY = lys[0], maxY = lys[0];
  for (std::size_t i = 1; i < n; ++i) {
    minX = std::min(minX, lxs[i]);
    maxX = std::max(maxX, lxs[i]);
    minY = std::min(minY, lys[i]);
    maxY = std::max(maxY, lys[i]);
  }
  // About 16 texels per cell: small enough that a stamp tests few texels outside its circle,
  // large enough that the cell walk costs little.
  constexpr double kTexelsPerCell = 16.0;
  constexpr int kMaxCellsPerAxis = 4096;
  const double ex = static_cast<double>(maxX) - static_cast<double>(minX);
  const double ey = static_cast<double>(maxY) - static_cast<double>(minY);
  const double count = static_cast<double>(n);
  double cs = ex * ey > 0.0 ? std::sqrt(ex * ey * kTexelsPerCell / count) : std::max(ex, ey) * kTexelsPerCell / count;
  cs = std::max({cs, ex / (kMaxCellsPerAxis - 1), ey / (kMaxCellsPerAxis - 1)});
  if (!(cs > 0.0) || !std::isfinite(cs)) cs = 1.0;
  originX_ = minX;
  originY_ = minY;
  cellSize_ = static_cast<float>(cs);
  cellsX_ = std::min(kMaxCellsPerAxis, static_cast<int>(ex / cs) + 1);
  cellsY_ = std::min(kMaxCellsPerAxis, static_cast<int>(ey / cs) + 1);

  const auto cellOf = [&](std::size_t i) {
    const int cx = std::clamp(static_cast<int>((lxs[i] - originX_) / cellSize_), 0, cellsX_ - 1);
    const int cy = std::clamp(static_cast<int>((lys[i] - originY_) / cellSize_), 0, cellsY_ - 1);
    return static_cast<std::size_t>(cy) * static_cast<std::size_t>(cellsX_) + static_cast<std::size_t>(cx);
  };
  const std::size_t cells = static_cast<std::size_t>(cellsX_) * static_cast<std::size_t>(cellsY_);
  cellStart_.assign(cells + 1, 0);
  std::vector<std::uint32_t> cellOfEntry(n);
  for (std::size_t i = 0; i < n; ++i) {
    cellOfEntry[i] = static_cast<std::uint32_t>(cellOf(i));
    ++cellStart_[cellOfEntry[i] + 1];
  }
  for (std::size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
  std::vector<std::uint32_t> next(cellStart_.begin(), cellStart_.end() - 1);
  texelX_.resize(n);
  texelY_.resize(n);
  localX_.resize(n);
  localY_.resize(n);
  // Stable within a cell: entries keep row order, so a cell's texels sit close in memory.
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t k = next[cellOfEntry[i]]++;
    texelX_[k] = xs[i];
    texelY_[k] = ys[i];
    localX_[k] = lxs[i];
    localY_[k] = lys[i];
  }
}

}  // namespace paint
