#include "paint/SphereBrush.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Renderers.h"
#include "paint/PaintableMesh.h"
#include "paint/TexelIndex.h"

namespace paint {

void SphereBrush::SetBlendMode(BlendMode mode, ChannelMask mask) {
  blendMode = mode;
  channelMask = mask;
}

std::uint8_t SphereBrush::Strength() const {
  if (!std::isfinite(opacity)) return 0;
  const float o = std::clamp(opacity, 0.0f, 1.0f);
  const float alpha = std::isnan(color.a) ? 0.0f : std::clamp(color.a, 0.0f, 1.0f);
  return RoundByte((blendMode == BlendMode::AlphaBlend ? alpha * o : o) * 255.0f);
}

int SphereBrush::Stamp(PaintableMesh& target, engine::Vector3 worldCenter, float innerRadius) const {
  if (!std::isfinite(opacity)) {
    engine::Log::Error("SphereBrush '" + name() + "': opacity is not a number; stamp ignored");
    return 0;
  }
  SphereStamp s;
  s.center = worldCenter;
  s.radius = radius;
  s.color = PaintableMesh::ToRgba8(color);
  s.strength = Strength();
  s.mode = blendMode;
  s.mask = channelMask;
  s.innerRadius = innerRadius;
  return target.Stamp(s);
}

int SphereBrush::StampAll(engine::Vector3 worldCenter, float innerRadius) const {
  int changed = 0;
  // The enabled regions of the brush's scene keep their own list, so the cost does not grow with
  // the scene.
  const auto& regions = PaintableMesh::EnabledRegions(gameObject().scene());
  for (std::size_t i = 0; i < regions.size(); ++i) {
    PaintableMesh* p = regions[i];
    if (!p->isActiveAndEnabled() || !p->IsPaintable() || !p->HasSurface()) continue;
    // No world-bounds reject: that transforms eight corners through the hierarchy, while the
    // stamp's own test against the region's cached plane and texture rows is cheaper and exact.
    changed += Stamp(*p, worldCenter, innerRadius);
  }
  return changed;
}

}  // namespace paint
