#pragma once
// Regions for the paint tests: an engine, region objects built from meshes, and an independent
// reference for which texels are inside and where each lies in the world.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Renderers.h"
#include "paint/PaintableMesh.h"
#include "paint/SphereBrush.h"
#include "paint/TexelRuns.h"

namespace paint::testing {

// An axis-aligned rectangle [0, w] × [0, h] with UVs 0..1.
std::shared_ptr<engine::Mesh> RectMesh(float w, float h);
// The unit square without its top-right quarter: an L whose notch is [0.5, 1]².
std::shared_ptr<engine::Mesh> LMesh();

// The world point of texel (x, y)'s UV centre on the region, found by brute force over the
// mesh's triangles; nullopt when the texel is outside.
std::optional<engine::Vector3> TexelWorld(const engine::Mesh& mesh, const engine::Transform& t, int w, int h, int x,
                                          int y);

// Plain texels as the whole words the row runs read and write.
inline TexelRuns::Word* Words(std::vector<std::uint32_t>& texels) { return texels.data(); }

class PaintFixture {
 public:
  engine::Engine engine;
  // A region object with renderer and paintable; size is the texture side.
  PaintableMesh& MakeRegion(std::shared_ptr<engine::Mesh> mesh, int size, const char* name = "region");
  SphereBrush& brush();
  engine::MeshRenderer& RendererOf(const PaintableMesh& p) const;

 private:
  SphereBrush* brush_ = nullptr;
};

}  // namespace paint::testing
