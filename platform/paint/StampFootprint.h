#pragma once
// Where a sphere meets a flat region, in texel terms. Through a texel map the surface disc within
// the radius is an ellipse in texel space, so each texture row holds one span of it, solved in
// closed form; the footprint hands out those spans clipped to the mask's inside runs, less the
// inner disc a stamp may skip.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Vector.h"
#include "paint/CoverageMask.h"
#include "paint/RowBoundsCache.h"

namespace paint {

// A region's plane in world space: w(p, q) = origin + p·u + q·v for the local point (p, q, 0).
struct RegionPlane {
  double origin[3] = {0, 0, 0};
  double u[3] = {1, 0, 0};
  double v[3] = {0, 1, 0};
};

class StampFootprint {
 public:
  // Sets up the footprint of a sphere on a region; false when it paints nothing (the sphere
  // misses the plane or the texture, or the region's scale is zero). The texels a stamp of
  // `innerRadius` at the same centre would cover are left out, computed exactly as that stamp
  // computes its own footprint.
  bool Build(const RegionPlane& plane, engine::Vector3 centre, float radius, float innerRadius,
             const CoverageMask& mask);

  // Calls f(y, x0, x1) for each span [x0, x1) of inside texels in the footprint, top row first
  // and left to right; stops early when f returns false. `mask` is the one Build was given.
  // With `texels` (the texture, row-major, mask.width() wide) the texels of spans a few ahead
  // are fetched into the cache while f works: a blooming point's stamp touches two thin pieces
  // of each row of a texture larger than the cache, so the walk otherwise waits on memory.
  template <class F>
  void ForEachSpan(const CoverageMask& mask, F&& f, const void* texels = nullptr) const;

  // At least the texels of the longest span ForEachSpan hands out (the disc's width in texels,
  // rounded up); valid after a successful Build.
  int WidestSpan() const { return widest_; }
  // The footprint leaves out an inner disc (a ring).
  bool IsRing() const { return hasInner_; }

 private:
  // The ellipse (p - p0)ᵀ H (p - p0) <= s² of one texel map, with the rows it covers and, per
  // row, where the span begins and ends (texel-centre units, clamped just outside the texture).
  struct Ellipse {
    bool usable = false;
    double p0x = 0, p0y = 0, slope = 0, invH00 = 0, h00 = 0, detH = 0;
    int rowFirst = 0, rowLast = -1;
    int innerFirst = 0, innerLast = -1;
    std::size_t outer = 0, inner = 0;          // offsets into bounds_ of the first row's bounds
    const std::int32_t* innerFound = nullptr;  // the inner bounds where recent_ held them, not at `inner`
  };
  const std::int32_t* InnerBounds(const Ellipse& e) const {
    return e.innerFound ? e.innerFound : bounds_.data() + e.inner;
  }
  // For rows first..last and s², the first and last texel of each row's span, ceil(lo) and
  // floor(hi) of its texel-centre range (first past last for an empty row). The outer and the
  // inner disc come from the same arithmetic.
  void RowBounds(const Ellipse& e, double s2, int first, int last, std::int32_t* out) const;
  // The texels [xa, leftEnd] and [rightStart, xb] of row y in the footprint of `e`; false when
  // the row holds none.
  bool RowSpans(const Ellipse& e, int y, int& xa, int& leftEnd, int& rightStart, int& xb) const;

  // True when the inner disc covers every row of `e`'s span to the same texels.
  bool RingIsEmpty(const Ellipse& e) const;
  RowBoundsKey KeyOf(const Ellipse& e, double s2, int first, int last) const;

  // Outer bounds of recent footprints, which the next stamp at a centre skips.
  static thread_local RowBoundsCache recent_;
  // With one map: the footprint's spans, less the inner disc and clipped to the mask's runs,
  // listed in the walk's order while the rows' bounds are at hand, so the walk costs a step per
  // span with no per-row work left in it. Late in a bloom a ring is a fraction of a texel wide:
  // most rows hold none of it and most of its spans are one texel.
  void ListSpans(const CoverageMask& mask);
  struct ListedSpan {
    std::int32_t y, x0, x1;
  };

  std::vector<Ellipse> ellipses_;
  std::vector<std::int32_t> bounds_;
  std::vector<ListedSpan> spans_;  // the first spanCount_ are the footprint's (its size only grows)
  std::size_t spanCount_ = 0;
  bool walkSpans_ = false;
  double s2_ = 0, s2Inner_ = 0;
  bool hasInner_ = false;
  int widest_ = 0;
  int texW_ = 0, rowFirst_ = 0, rowLast_ = -1;
};

inline bool StampFootprint::RowSpans(const Ellipse& e, int y, int& xa, int& leftEnd, int& rightStart, int& xb) const {
  if (!e.usable || y < e.rowFirst || y > e.rowLast) return false;
  const std::int32_t* b = bounds_.data() + e.outer + 2 * static_cast<std::size_t>(y - e.rowFirst);
  xa = std::max(0, b[0]);
  xb = std::min(texW_ - 1, b[1]);
  if (xa > xb) return false;
  // The inner disc's span of this row is skipped: the row splits into [xa, leftEnd] and
  // [rightStart, xb].
  leftEnd = xb;
  rightStart = xb + 1;
  if (hasInner_ && y >= e.innerFirst && y <= e.innerLast) {
    const std::int32_t* bi = InnerBounds(e) + 2 * static_cast<std::size_t>(y - e.innerFirst);
    if (bi[0] <= bi[1]) {
      leftEnd = std::min(xb, bi[0] - 1);
      rightStart = std::max(xa, bi[1] + 1);
    }
  }
  return true;
}

template <class F>
void StampFootprint::ForEachSpan(const CoverageMask& mask, F&& f, const void* texels) const {
  const auto* base = static_cast<const std::uint32_t*>(texels);
  const auto stride = static_cast<std::size_t>(mask.width());
  if (walkSpans_) {
    constexpr std::size_t kSpansAhead = 8;
    const ListedSpan* spans = spans_.data();
    for (std::size_t i = 0; i < spanCount_; ++i) {
      if (base && i + kSpansAhead < spanCount_) {
        const ListedSpan& ahead = spans[i + kSpansAhead];
        __builtin_prefetch(base + static_cast<std::size_t>(ahead.y) * stride + static_cast<std::size_t>(ahead.x0));
      }
      if (!f(spans[i].y, spans[i].x0, spans[i].x1)) return;
    }
    return;
  }
  // Several maps: each run's own ellipse, row by row.
  const auto& rowStart = mask.rowStart();
  const CoverageMask::Run* runs = mask.runs().data();
  for (int y = rowFirst_; y <= rowLast_; ++y) {
    const std::uint32_t begin = rowStart[static_cast<std::size_t>(y)], end = rowStart[static_cast<std::size_t>(y) + 1];
    std::uint32_t lastMap = ~0u;
    bool any = false;
    int xa = 0, leftEnd = -1, rightStart = 0, xb = -1;
    for (std::uint32_t k = begin; k < end; ++k) {
      const CoverageMask::Run run = runs[k];
      if (run.map != lastMap) {
        lastMap = run.map;
        any = RowSpans(ellipses_[run.map], y, xa, leftEnd, rightStart, xb);
      }
      if (!any || run.x1 <= xa) continue;
      if (run.x0 > xb) {
        if (mask.IsAffine()) break;  // one map: the runs further right lie beyond the span too
        continue;
      }
      const int a0 = std::max(xa, static_cast<int>(run.x0)), a1 = std::min(leftEnd + 1, static_cast<int>(run.x1));
      if (a0 < a1 && !f(y, a0, a1)) return;
      const int b0 = std::max(rightStart, static_cast<int>(run.x0)), b1 = std::min(xb + 1, static_cast<int>(run.x1));
      if (b0 < b1 && !f(y, b0, b1)) return;
    }
  }
}

}  // namespace paint
