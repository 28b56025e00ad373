/*
 * Groups the inside texels that do not match one counted colour into patches and ranks the patches
 * by size. The open grid is filled first, the flood fill then gives each open texel a patch id,
 * and a last pass turns those ids into size-ordered labels. The open grid, the patch ids and the
 * labels share one row-major layout as wide as the coverage mask, so one index names the same
 * texel in all three.
 */
#include "paint/UnpaintedPatches.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "paint/CoverageMask.h"
#include "paint/PaintableMesh.h"

namespace paint {

namespace {

// A patch as the flood fill finds it, with the sums for its centre of mass.
struct Raw {
  UnpaintedPatch p;
  double sumX = 0, sumY = 0;
};

// 1 for each unpainted inside texel of the region, row-major.
std::vector<std::uint8_t> OpenTexels(PaintableMesh& region, const CoverageMask& m, int colourIndex) {
  const CoverageMask* mask = &m;
  const ColorCounter& counter = region.counter();
  const int w = mask->width(), h = mask->height();
  std::vector<std::uint8_t> open(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  // Classify yields one bit per counted colour matched. The shift needs an index from 0 to 63; the
  // caller has checked it against the colour count.
  const std::uint64_t bit = std::uint64_t{1} << colourIndex;
  const engine::Texture2D* texture = region.texture().get();
  // Without a texture the whole region has a single colour, so one classification answers for
  // every texel.
  const bool uniformOpen = (counter.Classify(region.uniformColor()) & bit) == 0;
  for (int y = 0; y < h; ++y)
    for (std::uint32_t k = mask->rowStart()[static_cast<std::size_t>(y)];
         k < mask->rowStart()[static_cast<std::size_t>(y) + 1]; ++k) {
      const CoverageMask::Run& run = mask->runs()[k];
      for (int x = run.x0; x < run.x1; ++x) {
        const bool isOpen = texture ? (counter.Classify(texture->Get(x, y)) & bit) == 0 : uniformOpen;
        open[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = isOpen ? 1 : 0;
      }
    }
  return open;
}

// Flood fill, four-connected: each patch with its size, centre of mass and bounds; patchOf
// gets each texel's patch (-1 for none).
std::vector<Raw> Flood(const std::vector<std::uint8_t>& open, int w, int h, std::vector<int>& patchOf) {
  patchOf.assign(open.size(), -1);
  std::vector<Raw> raw;
  std::vector<std::size_t> stack;
  // Ids follow the row-major order of each patch's first texel, which the stable sort later relies
  // on for ties.
  for (std::size_t start = 0; start < open.size(); ++start) {
    if (!open[start] || patchOf[start] >= 0) continue;
    const int id = static_cast<int>(raw.size());
    Raw r;
    r.p.minX = r.p.minY = std::numeric_limits<int>::max();
    r.p.maxX = r.p.maxY = -1;
    stack.assign(1, start);
    // A texel is marked when pushed, not when popped, so it enters the stack once and is counted
    // once.
    patchOf[start] = id;
    while (!stack.empty()) {
      const std::size_t at = stack.back();
      stack.pop_back();
      const int x = static_cast<int>(at % static_cast<std::size_t>(w)),
                y = static_cast<int>(at / static_cast<std::size_t>(w));
      ++r.p.texels;
      r.sumX += x;
      r.sumY += y;
      r.p.minX = std::min(r.p.minX, x);
      r.p.maxX = std::max(r.p.maxX, x);
      r.p.minY = std::min(r.p.minY, y);
      r.p.maxY = std::max(r.p.maxY, y);
      const auto visit = [&](int nx, int ny) {
        // This must precede the index: with w = 8, (-1, 2) would give 15, which is texel (7, 1) on
        // the other edge.
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) return;
        const std::size_t n = static_cast<std::size_t>(ny) * static_cast<std::size_t>(w) + static_cast<std::size_t>(nx);
        if (!open[n] || patchOf[n] >= 0) return;
        patchOf[n] = id;
        stack.push_back(n);
      };
      visit(x - 1, y);
      visit(x + 1, y);
      visit(x, y - 1);
      visit(x, y + 1);
    }
    raw.push_back(r);
  }
  return raw;
}

}  // namespace

UnpaintedPatches FindUnpaintedPatches(PaintableMesh& region, int colourIndex) {
  UnpaintedPatches out;
  const CoverageMask* mask = region.coverageMask();
  // This also keeps the shift in OpenTexels in range; the result then has zero size and no labels.
  if (!mask || colourIndex < 0 || colourIndex >= region.counter().colorCount()) return out;
  const int w = mask->width(), h = mask->height();
  out.width = w;
  out.height = h;
  const std::vector<std::uint8_t> open = OpenTexels(region, *mask, colourIndex);
  std::vector<int> patchOf;
  std::vector<Raw> raw = Flood(open, w, h, patchOf);
  // The seed: the patch's own texel nearest its centre of mass (the centre itself may lie
  // outside a bent patch).
  std::vector<double> best(raw.size(), std::numeric_limits<double>::max());
  for (std::size_t i = 0; i < patchOf.size(); ++i) {
    const int id = patchOf[i];
    if (id < 0) continue;
    Raw& r = raw[static_cast<std::size_t>(id)];
    // A patch holds at least its starting texel, so the divisor is never zero.
    const double cx = r.sumX / r.p.texels, cy = r.sumY / r.p.texels;
    const int x = static_cast<int>(i % static_cast<std::size_t>(w)),
              y = static_cast<int>(i / static_cast<std::size_t>(w));
    const double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    // On a tie the first texel in row-major order stays: for x = 3 and 4 in one row, the centre is
    // 3.5 and the seed is 3.
    if (d < best[static_cast<std::size_t>(id)]) {
      best[static_cast<std::size_t>(id)] = d;
      r.p.seedX = x;
      r.p.seedY = y;
    }
  }
  // Largest first; equal sizes in the order found (top row first), so the result is stable.
  std::vector<int> order(raw.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return raw[static_cast<std::size_t>(a)].p.texels > raw[static_cast<std::size_t>(b)].p.texels;
  });
  // Maps a flood id to its place in the sorted list; -1 stays for patches past the limit. Sizes 5,
  // 9, 2 give order 1, 0, 2 and so labels 2, 1, 3.
  std::vector<int> rank(raw.size(), -1);
  // Labels are 16-bit with 0 reserved, so the last rank, 65534, becomes 65535 and still fits.
  for (std::size_t k = 0; k < order.size() && k < static_cast<std::size_t>(UnpaintedPatches::kMaxPatches); ++k) {
    rank[static_cast<std::size_t>(order[k])] = static_cast<int>(k);
    out.patches.push_back(raw[static_cast<std::size_t>(order[k])].p);
    out.unpainted += raw[static_cast<std::size_t>(order[k])].p.texels;
  }
  out.label.assign(open.size(), 0);
  for (std::size_t i = 0; i < patchOf.size(); ++i)
    if (patchOf[i] >= 0 && rank[static_cast<std::size_t>(patchOf[i])] >= 0)
      out.label[i] = static_cast<std::uint16_t>(rank[static_cast<std::size_t>(patchOf[i])] + 1);
  return out;
}

}  // namespace paint
