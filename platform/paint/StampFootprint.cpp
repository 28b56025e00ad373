#include "paint/StampFootprint.h"

#include <cmath>

#include "paint/TexelIndex.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace paint {

namespace {

// Row bounds are clamped into [-2, width + 1] (width <= 4096), so floor and ceil come from
// truncating positive values: floor(v) = trunc(v + 4) - 4, ceil(v) = 8192 - trunc(8192 - v).
constexpr double kFloorShift = 4.0, kCeilShift = 8192.0;

}  // namespace

// One cache for every region: only one is painted at a time, and equal keys give equal bounds.
thread_local RowBoundsCache StampFootprint::recent_;

RowBoundsKey StampFootprint::KeyOf(const Ellipse& e, double s2, int first, int last) const {
  return {e.p0x, e.p0y, e.slope, e.invH00, e.h00, e.detH, s2, first, last, texW_};
}

// One pass over the disc's rows, kept whole: its bounds arithmetic is the stamp's hot loop.
// NOLINTNEXTLINE(readability-function-size)
bool StampFootprint::Build(const RegionPlane& plane, engine::Vector3 centre, float radius, float innerRadius,
                           const CoverageMask& mask) {
  // The texels within the radius are those with |o - c + p·u + q·v|² <= r², an ellipse in local
  // xy: (x - x0)ᵀ G (x - x0) <= r² - f0, with G the Gram matrix of u and v.
  const double* u = plane.u;
  const double* v = plane.v;
  const double d[3] = {plane.origin[0] - static_cast<double>(centre.x), plane.origin[1] - static_cast<double>(centre.y),
                       plane.origin[2] - static_cast<double>(centre.z)};
  const double g00 = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
  const double g01 = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
  const double g11 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
  const double b0 = u[0] * d[0] + u[1] * d[1] + u[2] * d[2];
  const double b1 = v[0] * d[0] + v[1] * d[1] + v[2] * d[2];
  const double det = g00 * g11 - g01 * g01;
  if (!(det > 1e-12 * g00 * g11) || !std::isfinite(det)) return false;  // zero scale: the region has no area
  const double x0 = (-g11 * b0 + g01 * b1) / det;
  const double y0 = (g01 * b0 - g00 * b1) / det;
  double f0 = 0.0;
  for (int k = 0; k < 3; ++k) {
    const double e = d[k] + x0 * u[k] + y0 * v[k];
    f0 += e * e;
  }
  const double r = radius;
  s2_ = r * r - f0;
  if (s2_ < 0.0) return false;  // the sphere does not reach the plane
  const double ri = std::max(0.0, static_cast<double>(innerRadius));
  s2Inner_ = ri * ri - f0;
  hasInner_ = ri > 0.0 && s2Inner_ > 0.0;

  texW_ = mask.width();
  const double texH = mask.height();
  const auto rowIndex = [texH](double value, bool first) {
    return first ? CeilInt(std::clamp(value - 0.5, -2.0, texH + 1.0))
                 : FloorInt(std::clamp(value - 0.5, -2.0, texH + 1.0));
  };
  rowFirst_ = mask.height();
  rowLast_ = -1;
  widest_ = 0;
  ellipses_.assign(mask.maps().size(), Ellipse{});
  bounds_.clear();
  for (std::size_t i = 0; i < ellipses_.size(); ++i) {
    // Through the map, the ellipse in texel space has H = Mᵀ G M and centre M⁻¹ (x0 - offset).
    const double* a = mask.maps()[i].m;
    const double m00 = a[0], m01 = a[1], m10 = a[3], m11 = a[4];
    const double detM = m00 * m11 - m01 * m10;
    if (!(std::fabs(detM) > 0.0) || !std::isfinite(detM)) continue;
    const double gm00 = g00 * m00 + g01 * m10, gm01 = g00 * m01 + g01 * m11;
    const double gm10 = g01 * m00 + g11 * m10, gm11 = g01 * m01 + g11 * m11;
    const double h00 = m00 * gm00 + m10 * gm10;
    const double h01 = m00 * gm01 + m10 * gm11;
    const double h11 = m01 * gm01 + m11 * gm11;
    const double detH = h00 * h11 - h01 * h01;
    if (!(detH > 0.0) || !std::isfinite(detH) || !(h00 > 0.0)) continue;
    Ellipse& e = ellipses_[i];
    const double cx = x0 - a[2], cy = y0 - a[5];
    e.p0x = (m11 * cx - m01 * cy) / detM;
    e.p0y = (-m10 * cx + m00 * cy) / detM;
    e.h00 = h00;
    e.detH = detH;
    e.slope = h01 / h00;
    e.invH00 = 1.0 / h00;
    const double hy = std::sqrt(s2_ * h00 / detH);
    e.rowFirst = std::max(0, rowIndex(e.p0y - hy, true));
    e.rowLast = std::min(mask.height() - 1, rowIndex(e.p0y + hy, false));
    if (e.rowFirst > e.rowLast) continue;
    if (hasInner_) {
      const double hyI = std::sqrt(s2Inner_ * h00 / detH);
      e.innerFirst = std::max(0, rowIndex(e.p0y - hyI, true));
      e.innerLast = std::min(mask.height() - 1, rowIndex(e.p0y + hyI, false));
    }
    e.usable = true;
    // The ellipse's reach along x is sqrt(s² · (H⁻¹)₀₀) = sqrt(s² · h11 / det H).
    const double reachX = std::sqrt(s2_ * h11 / detH);
    widest_ = std::max(widest_, static_cast<int>(std::min(2.0 * reachX + 2.0, static_cast<double>(texW_) + 2.0)));
    e.outer = bounds_.size();
    bounds_.resize(e.outer + 2 * static_cast<std::size_t>(e.rowLast - e.rowFirst + 1));
    RowBounds(e, s2_, e.rowFirst, e.rowLast, bounds_.data() + e.outer);
    if (hasInner_ && e.innerFirst <= e.innerLast) {
      // Mostly the previous stamp's own bounds. With one map they are read where they are kept
      // (only within Build: the ring's spans are listed here); with more, a walk reads them
      // after later stores, so they are copied.
      const std::size_t values = 2 * static_cast<std::size_t>(e.innerLast - e.innerFirst + 1);
      const std::int32_t* known = recent_.Find(KeyOf(e, s2Inner_, e.innerFirst, e.innerLast));
      if (known && ellipses_.size() == 1) {
        e.innerFound = known;
      } else {
        e.inner = bounds_.size();
        bounds_.resize(e.inner + values);
        if (known)
          std::copy(known, known + values, bounds_.data() + e.inner);
        else
          RowBounds(e, s2Inner_, e.innerFirst, e.innerLast, bounds_.data() + e.inner);
      }
    }
    recent_.Store(KeyOf(e, s2_, e.rowFirst, e.rowLast), bounds_.data() + e.outer);
    if (!RingIsEmpty(e)) {
      rowFirst_ = std::min(rowFirst_, e.rowFirst);
      rowLast_ = std::max(rowLast_, e.rowLast);
    }
  }
  ListSpans(mask);
  return rowFirst_ <= rowLast_;
}

void StampFootprint::ListSpans(const CoverageMask& mask) {
  walkSpans_ = false;
  spanCount_ = 0;
  if (ellipses_.size() != 1 || rowFirst_ > rowLast_) return;
  walkSpans_ = true;
  const Ellipse& e = ellipses_[0];
  const std::uint32_t* rowStart = mask.rowStart().data();
  const CoverageMask::Run* runs = mask.runs().data();
  // Each run of a row gives at most a left and a right piece.
  const std::size_t most = 2 * static_cast<std::size_t>(rowStart[rowLast_ + 1] - rowStart[rowFirst_]);
  if (spans_.size() < most) spans_.resize(most);
  ListedSpan* out = spans_.data();
  std::size_t n = 0;
  const std::int32_t* outer = bounds_.data() + e.outer;
  const std::int32_t* inner = InnerBounds(e);
  const int lastX = texW_ - 1;
  // Without branches on the texels: whether a row's ring holds one is close to a coin toss late
  // in a bloom. The row's span [xa, xb] less the inner span of the row, as RowSpans splits it,
  // cut by each run as the walk cuts it; a row whose ring is empty gives empty pieces.
  const auto cutRow = [&](int y, int xa, int xb, int leftEnd, int rightStart) {
    const auto cutRun = [&](std::uint32_t k) {
      const int x0 = runs[k].x0, x1 = runs[k].x1;
      const int a0 = std::max(xa, x0), a1 = std::min(leftEnd + 1, x1);
      out[n] = {y, a0, a1};
      n += static_cast<std::size_t>(a0 < a1);
      const int b0 = std::max(rightStart, x0), b1 = std::min(xb + 1, x1);
      out[n] = {y, b0, b1};
      n += static_cast<std::size_t>(b0 < b1);
    };
    const std::uint32_t begin = rowStart[y], end = rowStart[y + 1];
    if (end - begin == 1) {  // the usual row: one run, cut without the loop
      cutRun(begin);
      return;
    }
    for (std::uint32_t k = begin; k < end; ++k) cutRun(k);
  };
  // Rows outside the inner disc's rows are whole spans; inside them the inner span is cut out.
  int cutFirst = std::max(rowFirst_, e.innerFirst), cutLast = std::min(rowLast_, e.innerLast);
  if (cutFirst > cutLast) cutFirst = rowLast_ + 1, cutLast = rowLast_;
  const auto wholeRows = [&](int first, int last) {
    for (int y = first; y <= last; ++y) {
      const auto o = 2 * static_cast<std::size_t>(y - e.rowFirst);
      const int xa = std::max(0, outer[o]), xb = std::min(lastX, outer[o + 1]);
      cutRow(y, xa, xb, xb, xb + 1);
    }
  };
  wholeRows(rowFirst_, std::min(rowLast_, cutFirst - 1));
  for (int y = cutFirst; y <= cutLast; ++y) {
    const auto o = 2 * static_cast<std::size_t>(y - e.rowFirst), i = 2 * static_cast<std::size_t>(y - e.innerFirst);
    const int xa = std::max(0, outer[o]), xb = std::min(lastX, outer[o + 1]);
    const int i0 = inner[i], i1 = inner[i + 1];
    const bool cut = i0 <= i1;
    const int leftEnd = cut ? std::min(xb, i0 - 1) : xb;
    const int rightStart = cut ? std::max(xa, i1 + 1) : xb + 1;
    cutRow(y, xa, xb, leftEnd, rightStart);
  }
  wholeRows(std::max(rowFirst_, cutLast + 1), rowLast_);
  spanCount_ = n;
}

bool StampFootprint::RingIsEmpty(const Ellipse& e) const {
  // Late in a bloom the radius grows by a small fraction of a texel a frame, and often no row's
  // first or last texel moves: nothing is left to paint, so the rows need not be walked.
  if (!hasInner_ || e.innerFirst != e.rowFirst || e.innerLast != e.rowLast) return false;
  const std::size_t n = 2 * static_cast<std::size_t>(e.rowLast - e.rowFirst + 1);
  const std::int32_t* outer = bounds_.data() + e.outer;
  return std::equal(outer, outer + n, InnerBounds(e));
}

void StampFootprint::RowBounds(const Ellipse& e, double s2, int first, int last, std::int32_t* out) const {
  const double w = texW_;
  const double reachH = e.h00 * s2;
  int y = first;
#if defined(__SSE2__)
  // Two rows at a time; the same operations as the scalar rows below, so every row's bounds are
  // the same whichever way they were computed.
  const __m128d half0 = _mm_set1_pd(0.5), lowest = _mm_set1_pd(-2.0), highest = _mm_set1_pd(w + 1.0);
  const __m128d p0y = _mm_set1_pd(e.p0y), p0x = _mm_set1_pd(e.p0x), detH = _mm_set1_pd(e.detH);
  const __m128d reach = _mm_set1_pd(reachH), slope = _mm_set1_pd(e.slope), inv = _mm_set1_pd(e.invH00);
  const __m128d floorShift = _mm_set1_pd(kFloorShift), ceilShift = _mm_set1_pd(kCeilShift), zero = _mm_setzero_pd();
  const __m128i floorBack = _mm_set1_epi32(static_cast<int>(kFloorShift));
  const __m128i ceilBack = _mm_set1_epi32(static_cast<int>(kCeilShift));
  for (; y + 1 <= last; y += 2) {
    const __m128d row = _mm_set_pd(static_cast<double>(y + 1), static_cast<double>(y));
    const __m128d dy = _mm_sub_pd(_mm_add_pd(row, half0), p0y);
    const __m128d disc = _mm_sub_pd(reach, _mm_mul_pd(_mm_mul_pd(detH, dy), dy));
    const __m128d half = _mm_mul_pd(_mm_sqrt_pd(_mm_max_pd(disc, zero)), inv);
    const __m128d mid = _mm_sub_pd(p0x, _mm_mul_pd(slope, dy));
    const __m128d empty = _mm_cmplt_pd(disc, zero);
    __m128d lo = _mm_min_pd(_mm_max_pd(_mm_sub_pd(_mm_sub_pd(mid, half), half0), lowest), highest);
    __m128d hi = _mm_min_pd(_mm_max_pd(_mm_sub_pd(_mm_add_pd(mid, half), half0), lowest), highest);
    lo = _mm_or_pd(_mm_and_pd(empty, highest), _mm_andnot_pd(empty, lo));
    hi = _mm_or_pd(_mm_and_pd(empty, lowest), _mm_andnot_pd(empty, hi));
    const __m128i hiFloor = _mm_sub_epi32(_mm_cvttpd_epi32(_mm_add_pd(hi, floorShift)), floorBack);
    const __m128i loCeil = _mm_sub_epi32(ceilBack, _mm_cvttpd_epi32(_mm_sub_pd(ceilShift, lo)));
    // Rows y and y + 1: (loCeil, hiFloor) each.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi32(loCeil, hiFloor));
    out += 4;
  }
#endif
  for (; y <= last; ++y) {
    const double dy = (static_cast<double>(y) + 0.5) - e.p0y;
    const double disc = reachH - e.detH * dy * dy;
    const double half = std::sqrt(std::max(disc, 0.0)) * e.invH00;
    const double mid = e.p0x - e.slope * dy;
    const bool empty = disc < 0.0;
    const double lo = empty ? w + 1.0 : std::min(std::max(mid - half - 0.5, -2.0), w + 1.0);
    const double hi = empty ? -2.0 : std::min(std::max(mid + half - 0.5, -2.0), w + 1.0);
    out[0] = static_cast<std::int32_t>(kCeilShift) - static_cast<std::int32_t>(kCeilShift - lo);
    out[1] = static_cast<std::int32_t>(hi + kFloorShift) - static_cast<std::int32_t>(kFloorShift);
    out += 2;
  }
}

}  // namespace paint
