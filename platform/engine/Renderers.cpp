/*
 * Computes world boxes, as centre and half size, for sprites and meshes. Without a sprite or
 * vertices the box shrinks to the object's position. Mesh bounds are rebuilt from every vertex on
 * each call, so frequent calls on large meshes cost time.
 */
#include "engine/Renderers.h"

#include <algorithm>
#include <cmath>

#include "engine/Transform.h"

namespace engine {

Bounds SpriteRenderer::bounds() const {
  const Vector3 p = transform().position();
  if (!sprite) return {p, {}};
  const Vector2 size = sprite->worldSize();
  const Vector3 s = transform().lossyScale();
  // Half sizes take the absolute value because a mirrored object has negative scale; the offset
  // below keeps the sign, so the picture moves to the other side of the pivot. With pivot.x 0,
  // width 2 and scale 1, the centre lies 1 to the right.
  const Vector3 half{std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f, 0.0f};
  // The pivot moves the picture relative to the object's position.
  const Vector3 offset{(0.5f - sprite->pivot.x) * size.x * s.x, (0.5f - sprite->pivot.y) * size.y * s.y, 0.0f};
  return {p + offset, half};
}

Bounds Mesh::LocalBounds() const {
  if (vertices.empty()) return {};
  Vector3 lo = vertices.front();
  Vector3 hi = vertices.front();
  for (const auto& v : vertices) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

Bounds MeshRenderer::bounds() const {
  if (!mesh || mesh->vertices.empty()) return {transform().position(), {}};
  const Bounds local = mesh->LocalBounds();
  // Transform the corners and take their box: correct under rotation too.
  Vector3 lo{1e30f, 1e30f, 1e30f};
  Vector3 hi{-1e30f, -1e30f, -1e30f};
  // Each bit of i picks the side on one axis: i = 5 takes plus x, minus y, plus z.
  for (int i = 0; i < 8; ++i) {
    const Vector3 corner{local.center.x + ((i & 1) ? local.extents.x : -local.extents.x),
                         local.center.y + ((i & 2) ? local.extents.y : -local.extents.y),
                         local.center.z + ((i & 4) ? local.extents.z : -local.extents.z)};
    const Vector3 w = transform().TransformPoint(corner);
    lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
    hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
  }
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace engine
