#pragma once
// Which texels of a texture lie inside a flat mesh, and where each lies on the surface. Built by
// rasterising the triangles in UV space; the texel's local position comes from its barycentric
// coordinates in the triangle that holds its UV centre. Inside texels are bucketed on a uniform
// grid over local xy, so a stamp visits only the cells its footprint touches. When one affine map
// takes every vertex's UV to its position (the usual flat region), the mask also keeps that map
// and an inside flag per texel, so a stamp can walk texel rows directly.

#include <cstdint>
#include <vector>

#include "engine/Renderers.h"

namespace paint {

class CoverageMask {
 public:
  // Rasterises `mesh` for a width × height texture (both 1..65535). Triangles with indices out
  // of range are skipped.
  CoverageMask(const engine::Mesh& mesh, int width, int height);
  // The number of inside texels alone, without keeping positions (same rule as the mask).
  static int CountInside(const engine::Mesh& mesh, int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  int insideCount() const { return static_cast<int>(texelX_.size()); }
  // Triangles skipped for bad indices while building.
  int skippedTriangles() const { return skipped_; }

  // Bucket grid over local xy.
  float originX() const { return originX_; }
  float originY() const { return originY_; }
  float cellSize() const { return cellSize_; }
  int cellsX() const { return cellsX_; }
  int cellsY() const { return cellsY_; }
  // Entries [cellStart[c], cellStart[c + 1]) belong to cell c = cy * cellsX + cx.
  const std::vector<std::uint32_t>& cellStart() const { return cellStart_; }
  // Per entry, in cell order: texel coordinates and local surface position.
  const std::vector<std::uint16_t>& texelX() const { return texelX_; }
  const std::vector<std::uint16_t>& texelY() const { return texelY_; }
  const std::vector<float>& localX() const { return localX_; }
  const std::vector<float>& localY() const { return localY_; }

  // True when local = texelToLocal(x + 0.5, y + 0.5) holds for the whole mesh.
  bool IsAffine() const { return affine_; }
  // local.x = m[0]·tx + m[1]·ty + m[2], local.y = m[3]·tx + m[4]·ty + m[5], in texel units.
  const double* texelToLocal() const { return map_; }
  // 1 for an inside texel, row-major; kept only when IsAffine().
  const std::vector<std::uint8_t>& inside() const { return inside_; }

 private:
  int width_, height_;
  int skipped_ = 0;
  float originX_ = 0.0f, originY_ = 0.0f, cellSize_ = 1.0f;
  int cellsX_ = 1, cellsY_ = 1;
  std::vector<std::uint32_t> cellStart_;
  std::vector<std::uint16_t> texelX_, texelY_;
  std::vector<float> localX_, localY_;
  bool affine_ = false;
  double map_[6] = {0, 0, 0, 0, 0, 0};
  std::vector<std::uint8_t> inside_;
};

}  // namespace paint
