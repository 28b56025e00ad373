#pragma once
// Which texels of a texture lie inside a flat mesh, as runs of texels per row, and where each
// texel lies on the surface. Built by rasterising the triangles in UV space; a texel is inside
// when its UV centre lies in a triangle. Each run carries the affine map from texel coordinates
// to local xy of the triangle that holds it; when one map serves the whole mesh (the usual flat
// region, UVs proportional to positions) there is a single map and neighbouring runs merge.

#include <cstdint>
#include <vector>

#include "engine/Renderers.h"

namespace paint {

// local.x = m[0]·tx + m[1]·ty + m[2], local.y = m[3]·tx + m[4]·ty + m[5], where (tx, ty) is a
// point in texel units (texel (x, y) has its centre at (x + 0.5, y + 0.5)).
struct TexelMap {
  double m[6] = {0, 0, 0, 0, 0, 0};
};

class CoverageMask {
 public:
  // Inside texels [x0, x1) of one row, all mapped to the surface by maps()[map].
  struct Run {
    std::uint16_t x0, x1;
    std::uint32_t map;
  };

  // Rasterises `mesh` for a width × height texture (both 1..65535). Triangles with indices out
  // of range are skipped.
  CoverageMask(const engine::Mesh& mesh, int width, int height);
  // The number of inside texels alone (same rule as the mask).
  static int CountInside(const engine::Mesh& mesh, int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  int insideCount() const { return insideCount_; }
  // Triangles skipped for bad indices while building.
  int skippedTriangles() const { return skipped_; }

  // Runs of row y are runs()[rowStart()[y] .. rowStart()[y + 1]), left to right, disjoint.
  const std::vector<std::uint32_t>& rowStart() const { return rowStart_; }
  const std::vector<Run>& runs() const { return runs_; }
  const std::vector<TexelMap>& maps() const { return maps_; }
  // True when a single map serves every inside texel.
  bool IsAffine() const { return affine_; }

 private:
  int width_, height_;
  int skipped_ = 0;
  int insideCount_ = 0;
  bool affine_ = false;
  std::vector<std::uint32_t> rowStart_;
  std::vector<Run> runs_;
  std::vector<TexelMap> maps_;
};

}  // namespace paint
