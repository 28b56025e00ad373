#include "paint/PaintableMesh.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "paint/CoverageMask.h"

namespace paint {

namespace {

// x / 255 rounded to nearest, exact for 0 <= x <= 255 * 255.
inline std::uint32_t Div255(std::uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

bool IsFinite(engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

PaintableMesh::PaintableMesh() : counter_(*this) {}
PaintableMesh::~PaintableMesh() = default;

engine::Rgba8 PaintableMesh::ToRgba8(engine::Color c) {
  const auto ch = [](float v) {
    const float clamped = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
  };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

engine::MeshRenderer* PaintableMesh::Renderer() const { return gameObject().GetComponent<engine::MeshRenderer>(); }

int PaintableMesh::ActiveWidth() const { return texture_ ? texture_->width() : textureWidth; }
int PaintableMesh::ActiveHeight() const { return texture_ ? texture_->height() : textureHeight; }

void PaintableMesh::NoteStamp(const SphereStamp& s) {
  const SphereStamp& l = lastStamp_;
  if (s.color == l.color && s.strength == l.strength && s.mode == l.mode && s.mask == l.mask) return;
  lastStamp_ = s;
  ++epoch_;
}

void PaintableMesh::SetPaintable(bool value) {
  if (value != paintable_) ++epoch_;
  paintable_ = value;
}

void PaintableMesh::SetBaseColor(engine::Color color) {
  baseColor_ = color;
  if (painted_) return;
  ++epoch_;
  ShowUniform(ToRgba8(color));
  RefreshCounts(true);
}

void PaintableMesh::ApplyLook() {
  engine::MeshRenderer* r = Renderer();
  if (!r) return;
  if (texture_) {
    r->texture = texture_;
    r->materialColor = engine::Color::White();  // the texture carries the colours
  } else {
    r->materialColor = engine::Color::FromRGBA8(uniform_.r, uniform_.g, uniform_.b, uniform_.a);
  }
}

void PaintableMesh::ShowUniform(engine::Rgba8 color) {
  uniform_ = color;
  if (texture_) {
    engine::MeshRenderer* r = Renderer();
    if (r && r->texture == texture_) r->texture.reset();
    texture_.reset();
  }
  mask_.reset();
  maskMesh_.reset();
  ApplyLook();
}

void PaintableMesh::InvalidateMask() {
  ++epoch_;
  mask_.reset();
  maskMesh_.reset();
  countsValid_ = false;
}

const CoverageMask* PaintableMesh::EnsureMask() {
  engine::MeshRenderer* r = Renderer();
  if (!r || !r->mesh) {
    engine::Log::Error("PaintableMesh '" + name() + "': no MeshRenderer with a mesh on the object; nothing to paint");
    return nullptr;
  }
  const int w = ActiveWidth(), h = ActiveHeight();
  if (w < 1 || h < 1 || w > kMaxTextureSize || h > kMaxTextureSize) {
    engine::Log::Error("PaintableMesh '" + name() + "': texture size " + std::to_string(w) + "x" + std::to_string(h) +
                       " is outside 1.." + std::to_string(kMaxTextureSize) + "; nothing painted");
    return nullptr;
  }
  if (mask_ && maskMesh_ == r->mesh && mask_->width() == w && mask_->height() == h) return mask_.get();
  mask_ = std::make_unique<CoverageMask>(*r->mesh, w, h);
  maskMesh_ = r->mesh;
  if (mask_->skippedTriangles() > 0)
    engine::Log::Error("PaintableMesh '" + name() + "': " + std::to_string(mask_->skippedTriangles()) +
                       " triangles with vertex indices out of range were skipped");
  return mask_.get();
}

void PaintableMesh::RefreshCounts(bool recount) {
  engine::MeshRenderer* r = Renderer();
  std::shared_ptr<const engine::Mesh> mesh = r ? r->mesh : nullptr;
  const int w = ActiveWidth(), h = ActiveHeight();
  const bool keyChanged = !countsValid_ || mesh != countedMesh_ || w != countedWidth_ || h != countedHeight_;
  if (keyChanged) {
    countedMesh_ = mesh;
    countedWidth_ = w;
    countedHeight_ = h;
    countsValid_ = true;
    if (!mesh || w < 1 || h < 1 || w > kMaxTextureSize || h > kMaxTextureSize) {
      insideCount_ = 0;
    } else if (texture_) {
      const CoverageMask* m = EnsureMask();
      insideCount_ = m ? m->insideCount() : 0;
    } else if (mask_ && maskMesh_ == mesh && mask_->width() == w && mask_->height() == h) {
      insideCount_ = mask_->insideCount();
    } else {
      insideCount_ = CoverageMask::CountInside(*mesh, w, h);
    }
  }
  if (keyChanged || recount) RecountTexels();
}

void PaintableMesh::RecountTexels() {
  counter_.Reset(insideCount_);
  if (!texture_) {
    counter_.AddUniform(uniform_, insideCount_);
    return;
  }
  const CoverageMask* m = insideCount_ > 0 ? EnsureMask() : nullptr;
  if (!m) return;
  const auto& px = texture_->pixels();
  const auto& xs = m->texelX();
  const auto& ys = m->texelY();
  const std::size_t w = static_cast<std::size_t>(texture_->width());
  for (std::size_t k = 0; k < xs.size(); ++k) counter_.AddUniform(px[ys[k] * w + xs[k]], 1);
}

bool PaintableMesh::Fill(engine::Color color) {
  if (!paintable_) return false;
  if (!Renderer()) {
    engine::Log::Error("PaintableMesh '" + name() + "': no MeshRenderer on the object; fill ignored");
    return false;
  }
  painted_ = true;
  ++epoch_;
  ShowUniform(ToRgba8(color));
  RefreshCounts(true);
  return true;
}

void PaintableMesh::ReleaseTexture() {
  painted_ = false;
  ++epoch_;
  ShowUniform(ToRgba8(baseColor_));
  RefreshCounts(true);
}

int PaintableMesh::Stamp(const SphereStamp& s) {
  if (!paintable_) return 0;
  if (!IsFinite(s.center) || !std::isfinite(s.radius) || !std::isfinite(s.innerRadius)) {
    engine::Log::Error("PaintableMesh '" + name() + "': stamp with a non-finite centre, radius or inner radius ignored");
    return 0;
  }
  if (s.radius <= 0.0f) return 0;
  const CoverageMask* m = EnsureMask();
  if (!m) return 0;
  RefreshCounts(false);
  if (m->insideCount() == 0) return 0;

  // The region's plane in world space: w(p, q) = o + p·u + q·v for local (p, q, 0). The texels
  // within the radius are those with |o - c + p·u + q·v|² <= r², an ellipse in local xy:
  // (x - x0)ᵀ G (x - x0) <= r² - f0, with G the Gram matrix of u and v.
  const engine::Transform& t = transform();
  const engine::Vector3 o = t.TransformPoint({0.0f, 0.0f, 0.0f});
  const engine::Vector3 u3 = t.TransformPoint({1.0f, 0.0f, 0.0f}) - o;
  const engine::Vector3 v3 = t.TransformPoint({0.0f, 1.0f, 0.0f}) - o;
  const double u[3] = {u3.x, u3.y, u3.z}, v[3] = {v3.x, v3.y, v3.z};
  const double d[3] = {static_cast<double>(o.x) - static_cast<double>(s.center.x),
                       static_cast<double>(o.y) - static_cast<double>(s.center.y),
                       static_cast<double>(o.z) - static_cast<double>(s.center.z)};
  const double g00 = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
  const double g01 = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
  const double g11 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
  const double b0 = u[0] * d[0] + u[1] * d[1] + u[2] * d[2];
  const double b1 = v[0] * d[0] + v[1] * d[1] + v[2] * d[2];
  const double det = g00 * g11 - g01 * g01;
  if (!(det > 1e-12 * g00 * g11) || !std::isfinite(det)) return 0;  // zero scale: the region has no area
  const double x0 = (-g11 * b0 + g01 * b1) / det;
  const double y0 = (g01 * b0 - g00 * b1) / det;
  double f0 = 0.0;
  for (int k = 0; k < 3; ++k) {
    const double e = d[k] + x0 * u[k] + y0 * v[k];
    f0 += e * e;
  }
  const double r = s.radius;
  const double s2 = r * r - f0;
  if (s2 < 0.0) return 0;  // the sphere does not reach the plane
  // The skipped inner disc, computed exactly as a stamp of that radius computes its footprint,
  // so the skipped texels are a subset of the ones such a stamp painted.
  const double ri = std::max(0.0, static_cast<double>(s.innerRadius));
  const double s2i = ri * ri - f0;
  const bool hasInner = ri > 0.0 && s2i > 0.0;

  const int texW = m->width(), texH = m->height();
  const auto toIndex = [](double value, double lo, double hi) { return static_cast<int>(std::clamp(value, lo, hi)); };

  // Affine regions: the footprint is an ellipse in texel space too, (p - p0)ᵀ H (p - p0) <= s²
  // with H = Mᵀ G M, so each texel row holds one span computed in closed form.
  double h00 = 0, h01 = 0, h11 = 0, p0x = 0, p0y = 0;
  int rowFirst = 0, rowLast = -1;
  // Other regions: the bucket cells under the footprint's local box, each texel tested.
  int cx0 = 0, cx1 = -1, cy0 = 0, cy1 = -1;
  // The inner disc is skipped only within the rows or cells a stamp of the inner radius visits,
  // so the skipped texels are exactly among those such a stamp painted.
  int innerFirst = 0, innerLast = -1;
  int ix0 = 0, ix1 = -1, iy0 = 0, iy1 = -1;
  if (m->IsAffine()) {
    const double* a = m->texelToLocal();
    const double m00 = a[0], m01 = a[1], m10 = a[3], m11 = a[4];
    const double gm00 = g00 * m00 + g01 * m10, gm01 = g00 * m01 + g01 * m11;
    const double gm10 = g01 * m00 + g11 * m10, gm11 = g01 * m01 + g11 * m11;
    h00 = m00 * gm00 + m10 * gm10;
    h01 = m00 * gm01 + m10 * gm11;
    h11 = m01 * gm01 + m11 * gm11;
    const double detM = m00 * m11 - m01 * m10;
    const double cx = x0 - a[2], cy = y0 - a[5];
    p0x = (m11 * cx - m01 * cy) / detM;
    p0y = (-m10 * cx + m00 * cy) / detM;
    const double detH = h00 * h11 - h01 * h01;
    if (!(detH > 0.0) || !std::isfinite(detH)) return 0;
    const double hy = std::sqrt(s2 * h00 / detH);
    rowFirst = toIndex(std::ceil(p0y - hy - 0.5), 0.0, texH);
    rowLast = toIndex(std::floor(p0y + hy - 0.5), -1.0, texH - 1.0);
    if (rowFirst > rowLast) return 0;
    if (hasInner) {
      const double hyI = std::sqrt(s2i * h00 / detH);
      innerFirst = toIndex(std::ceil(p0y - hyI - 0.5), 0.0, texH);
      innerLast = toIndex(std::floor(p0y + hyI - 0.5), -1.0, texH - 1.0);
    }
  } else {
    // The cells under the box of the footprint with s² = `limitSq`; false when it misses the grid.
    const auto cellBox = [&](double limitSq, int& bx0, int& bx1, int& by0, int& by1) {
      const double cs = m->cellSize();
      const double ox = m->originX(), oy = m->originY();
      const double margin = 1e-4 * cs;
      const double hx = std::sqrt(limitSq * g11 / det) + margin, hy = std::sqrt(limitSq * g00 / det) + margin;
      const double fx0 = (x0 - hx - ox) / cs, fx1 = (x0 + hx - ox) / cs;
      const double fy0 = (y0 - hy - oy) / cs, fy1 = (y0 + hy - oy) / cs;
      if (fx1 < 0.0 || fy1 < 0.0 || fx0 >= m->cellsX() || fy0 >= m->cellsY()) return false;
      bx0 = std::max(0, static_cast<int>(std::floor(fx0)));
      bx1 = std::min(m->cellsX() - 1, static_cast<int>(std::floor(fx1)));
      by0 = std::max(0, static_cast<int>(std::floor(fy0)));
      by1 = std::min(m->cellsY() - 1, static_cast<int>(std::floor(fy1)));
      return true;
    };
    if (!cellBox(s2, cx0, cx1, cy0, cy1)) return 0;
    if (hasInner && !cellBox(s2i, ix0, ix1, iy0, iy1)) iy1 = -1;
  }

  const float qx0 = static_cast<float>(x0), qy0 = static_cast<float>(y0);
  const float q00 = static_cast<float>(g00), q01 = static_cast<float>(2.0 * g01), q11 = static_cast<float>(g11);
  const float limit = static_cast<float>(s2);
  const float innerLimit = static_cast<float>(s2i);
  // Visits every inside texel of the footprint as f(x, y); stops early when f returns false.
  const auto forEachHit = [&](auto&& f) {
    if (m->IsAffine()) {
      const std::uint8_t* inside = m->inside().data();
      for (int y = rowFirst; y <= rowLast; ++y) {
        const double dy = y + 0.5 - p0y;
        const double disc = h01 * h01 * dy * dy - h00 * (h11 * dy * dy - s2);
        if (disc < 0.0) continue;
        const double root = std::sqrt(disc);
        const double lo = p0x + (-h01 * dy - root) / h00, hi = p0x + (-h01 * dy + root) / h00;
        const int xa = toIndex(std::ceil(lo - 0.5), 0.0, texW);
        const int xb = toIndex(std::floor(hi - 0.5), -1.0, texW - 1.0);
        const std::uint8_t* row = inside + static_cast<std::size_t>(y) * static_cast<std::size_t>(texW);
        // Texels with centres strictly inside the inner span are skipped: the row splits into
        // [xa, leftEnd] and [rightStart, xb].
        int leftEnd = xb, rightStart = xb + 1;
        if (hasInner && y >= innerFirst && y <= innerLast) {
          const double discI = h01 * h01 * dy * dy - h00 * (h11 * dy * dy - s2i);
          if (discI > 0.0) {
            const double rootI = std::sqrt(discI);
            const double loI = p0x + (-h01 * dy - rootI) / h00, hiI = p0x + (-h01 * dy + rootI) / h00;
            const int le = toIndex(std::floor(loI - 0.5), -1.0, texW - 1.0);
            const int rs = toIndex(std::ceil(hiI - 0.5), 0.0, texW);
            if (rs > le) {
              leftEnd = std::min(xb, le);
              rightStart = std::max(xa, rs);
            }
          }
        }
        for (int x = xa; x <= leftEnd; ++x)
          if (row[x] && !f(x, y)) return;
        for (int x = rightStart; x <= xb; ++x)
          if (row[x] && !f(x, y)) return;
      }
      return;
    }
    const auto& start = m->cellStart();
    const float* lx = m->localX().data();
    const float* ly = m->localY().data();
    const std::uint16_t* tx = m->texelX().data();
    const std::uint16_t* ty = m->texelY().data();
    const auto cellsX = static_cast<std::size_t>(m->cellsX());
    for (int cy = cy0; cy <= cy1; ++cy) {
      const std::size_t row = static_cast<std::size_t>(cy) * cellsX;
      const std::uint32_t kBegin = start[row + static_cast<std::size_t>(cx0)];
      const std::uint32_t kEnd = start[row + static_cast<std::size_t>(cx1) + 1];
      // Entries of the inner disc's cells in this row, which are contiguous.
      std::uint32_t kInnerBegin = 0, kInnerEnd = 0;
      if (hasInner && cy >= iy0 && cy <= iy1) {
        kInnerBegin = start[row + static_cast<std::size_t>(ix0)];
        kInnerEnd = start[row + static_cast<std::size_t>(ix1) + 1];
      }
      for (std::uint32_t k = kBegin; k < kEnd; ++k) {
        const float dx = lx[k] - qx0, dy = ly[k] - qy0;
        const float q = dx * (q00 * dx + q01 * dy) + q11 * dy * dy;
        if (q > limit || (q < innerLimit && k >= kInnerBegin && k < kInnerEnd)) continue;
        if (!f(static_cast<int>(tx[k]), static_cast<int>(ty[k]))) return;
      }
    }
  };

  if (!texture_) {
    bool hit = false;
    forEachHit([&](int, int) { return !(hit = true); });
    if (!hit) return 0;
    // A new texture starts as the colour the region showed, all dirty so the backend uploads it.
    texture_ = std::make_shared<engine::Texture2D>(ActiveWidth(), ActiveHeight(), uniform_);
    painted_ = true;
    ApplyLook();
  }

  // Each channel becomes (src·w + dst·(255 - w)) / 255. A channel outside the mask has w = 0;
  // alpha blending composites alpha "over" (src alpha 255 at weight alpha).
  const std::uint32_t strength = s.strength;
  std::uint32_t src[4] = {s.color.r, s.color.g, s.color.b, s.color.a};
  std::uint32_t weight[4] = {strength, strength, strength, strength};
  if (s.mode == BlendMode::AlphaBlend) src[3] = 255;
  const bool on[4] = {s.mask.r, s.mask.g, s.mask.b, s.mask.a};
  std::uint32_t add[4], keep[4];
  for (int c = 0; c < 4; ++c) {
    if (!on[c]) weight[c] = 0;
    add[c] = src[c] * weight[c];
    keep[c] = 255 - weight[c];
  }
  if (weight[0] == 0 && weight[1] == 0 && weight[2] == 0 && weight[3] == 0) return 0;
  NoteStamp(s);

  engine::Rgba8* pixels = texture_->MutablePixels().data();
  const auto width = static_cast<std::size_t>(texture_->width());
  int changed = 0;
  int minX = texture_->width(), minY = texture_->height(), maxX = -1, maxY = -1;
  // Changes reach the counter in runs of one transition: neighbouring texels mostly go from the
  // same colour to the same colour, so the counter is called a few times per stamp, not per texel.
  engine::Rgba8 runBefore{}, runAfter{};
  int run = 0;
  forEachHit([&](int x, int y) {
    engine::Rgba8& p = pixels[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)];
    const engine::Rgba8 before = p;
    const engine::Rgba8 after{static_cast<std::uint8_t>(Div255(add[0] + before.r * keep[0])),
                              static_cast<std::uint8_t>(Div255(add[1] + before.g * keep[1])),
                              static_cast<std::uint8_t>(Div255(add[2] + before.b * keep[2])),
                              static_cast<std::uint8_t>(Div255(add[3] + before.a * keep[3]))};
    if (after == before) return true;
    p = after;
    ++changed;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
    if (run > 0 && before == runBefore && after == runAfter) {
      ++run;
    } else {
      counter_.OnTexelsChanged(runBefore, runAfter, run);
      runBefore = before;
      runAfter = after;
      run = 1;
    }
    return true;
  });
  counter_.OnTexelsChanged(runBefore, runAfter, run);
  if (changed > 0) texture_->MarkDirty(minX, minY, maxX + 1, maxY + 1);
  return changed;
}

}  // namespace paint
