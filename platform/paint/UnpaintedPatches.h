#pragma once
// The parts of a region not yet painted in a counted colour: its inside texels that do not match
// the colour, grouped into patches of touching texels (sides, not corners), largest first. What
// a player looks for when the coverage stalls just short of done.

#include <cstdint>
#include <vector>

namespace paint {

class PaintableMesh;

struct UnpaintedPatch {
  int texels = 0;                              // unpainted inside texels in the patch
  int seedX = 0, seedY = 0;                    // the patch's texel nearest its centre of mass
  int minX = 0, minY = 0, maxX = 0, maxY = 0;  // bounds, inclusive
};

struct UnpaintedPatches {
  int width = 0, height = 0;  // the texture's size
  // Per texel, row-major: 1 + the index of its patch in `patches`, 0 when painted or outside.
  std::vector<std::uint16_t> label;
  std::vector<UnpaintedPatch> patches;  // largest first; at most kMaxPatches are labelled
  int unpainted = 0;                    // unpainted inside texels in all patches
  static constexpr int kMaxPatches = 65535;
};

// The patches of `region` for its counted colour `colourIndex`; empty without a coverage mask or
// for an index out of range.
UnpaintedPatches FindUnpaintedPatches(PaintableMesh& region, int colourIndex);

}  // namespace paint
