/*
 * Builds flat test meshes, puts them into the scene as paintable regions, and maps a texel back to
 * its place in the world. Both meshes lie in the z = 0 plane, and TexelWorld relies on that. The
 * fixture makes one brush and hands out the same one on each call.
 */
#include "PaintTestSupport.h"

#include <cmath>

#include "engine/Transform.h"

namespace paint::testing {

std::shared_ptr<engine::Mesh> RectMesh(float w, float h) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->vertices = {{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}};
  // The UVs cover the whole texture whatever w and h are, so every texel lies inside the mesh.
  mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  return mesh;
}

std::shared_ptr<engine::Mesh> LMesh() {
  auto mesh = std::make_shared<engine::Mesh>();
  //  5---4
  //  |   |
  //  0---1---2     (notch above 1-2, right of 4-1)
  //  the L: bottom strip [0,1]×[0,0.5] and left strip [0,0.5]×[0.5,1]
  mesh->vertices = {{0, 0, 0},       {0.5f, 0, 0}, {1, 0, 0}, {1, 0.5f, 0},
                    {0.5f, 0.5f, 0}, {0.5f, 1, 0}, {0, 1, 0}, {0, 0.5f, 0}};
  // UV equals position, so the share of the texture inside the L is its area: 0.5 + 0.25 = 0.75.
  for (const auto& v : mesh->vertices) mesh->uv.push_back({v.x, v.y});
  mesh->triangles = {0, 2, 3, 0, 3, 4, 0, 4, 7, 7, 4, 5, 7, 5, 6};
  return mesh;
}

std::optional<engine::Vector3> TexelWorld(const engine::Mesh& mesh, const engine::Transform& t, int w, int h, int x,
                                          int y) {
  // Takes the texel's centre: x = 0 of 4 gives u = 0.125.
  const double u = (x + 0.5) / w, v = (y + 0.5) / h;
  for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    const auto& a = mesh.uv[static_cast<std::size_t>(mesh.triangles[i])];
    const auto& b = mesh.uv[static_cast<std::size_t>(mesh.triangles[i + 1])];
    const auto& c = mesh.uv[static_cast<std::size_t>(mesh.triangles[i + 2])];
    const double ax = a.x, ay = a.y, bx = b.x, by = b.y, cx = c.x, cy = c.y;
    const double det = (by - cy) * (ax - cx) + (cx - bx) * (ay - cy);
    // A triangle with no area in UV space holds no texel centre and would divide by zero.
    if (std::fabs(det) < 1e-15) continue;
    const double l0 = ((by - cy) * (u - cx) + (cx - bx) * (v - cy)) / det;
    const double l1 = ((cy - ay) * (u - cx) + (ax - cx) * (v - cy)) / det;
    const double l2 = 1.0 - l0 - l1;
    // The small slack keeps a centre on a shared edge from falling out of both triangles by
    // rounding; the first triangle that holds it wins.
    if (l0 < -1e-9 || l1 < -1e-9 || l2 < -1e-9) continue;
    const auto& p0 = mesh.vertices[static_cast<std::size_t>(mesh.triangles[i])];
    const auto& p1 = mesh.vertices[static_cast<std::size_t>(mesh.triangles[i + 1])];
    const auto& p2 = mesh.vertices[static_cast<std::size_t>(mesh.triangles[i + 2])];
    const auto mix = [&](float q0, float q1, float q2) {
      return static_cast<float>(l0 * static_cast<double>(q0) + l1 * static_cast<double>(q1) +
                                l2 * static_cast<double>(q2));
    };
    return t.TransformPoint({mix(p0.x, p1.x, p2.x), mix(p0.y, p1.y, p2.y), 0.0f});
  }
  return std::nullopt;
}

PaintableMesh& PaintFixture::MakeRegion(std::shared_ptr<engine::Mesh> mesh, int size, const char* name) {
  auto& go = engine::GameObject::Create(name);
  go.AddComponent<engine::MeshRenderer>().mesh = std::move(mesh);
  auto& p = go.AddComponent<PaintableMesh>();
  p.textureWidth = size;
  p.textureHeight = size;
  return p;
}

SphereBrush& PaintFixture::brush() {
  // Made on first use and then shared, so colour, radius and blend mode carry over from one call
  // to the next within a test.
  if (!brush_) brush_ = &engine::GameObject::Create("pen").AddComponent<SphereBrush>();
  return *brush_;
}

engine::MeshRenderer& PaintFixture::RendererOf(const PaintableMesh& p) const {
  // Relies on the MeshRenderer that MakeRegion adds.
  return *p.gameObject().GetComponent<engine::MeshRenderer>();
}

}  // namespace paint::testing
