#pragma once
// The pen's brush: a sphere in world space. A stamp colours every texel of a paintable region
// whose point on the mesh surface lies within `radius` world units of the stamp centre.

#include <cstdint>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Vector.h"
#include "paint/BlendMode.h"

namespace paint {

class PaintableMesh;

class SphereBrush : public engine::Component {
 public:
  engine::Color color = engine::Color::Black();
  // World units; a radius <= 0 paints nothing.
  float radius = 0.1f;
  // Multiplies the colour's alpha (AlphaBlend) or the move towards the colour (Replace); 0..1.
  float opacity = 1.0f;
  BlendMode blendMode = BlendMode::AlphaBlend;
  ChannelMask channelMask{};

  // Sets the blend mode and the channels it writes in one call.
  void SetBlendMode(BlendMode mode, ChannelMask mask = {});

  // Stamps the brush onto one region; returns the number of texels whose value changed.
  // Allocates the region's paint texture on its first paint; does nothing on a region switched
  // off with SetPaintable(false). The texels a stamp of `innerRadius` would cover are skipped
  // (see SphereStamp::innerRadius for when that leaves the result unchanged).
  int Stamp(PaintableMesh& target, engine::Vector3 worldCenter, float innerRadius = 0.0f) const;

  // Stamps every paintable, active and enabled region whose bounds the sphere touches; returns
  // the total number of texels changed.
  int StampAll(engine::Vector3 worldCenter, float innerRadius = 0.0f) const;

  // True when a stamp sets the channels it writes to the colour outright (full 8-bit strength),
  // so repeating it over the same texels changes nothing.
  bool IsOpaque() const { return Strength() == 255; }

  const char* TypeName() const override { return "SphereBrush"; }

 private:
  // Brush alpha × opacity (AlphaBlend) or opacity (Replace) in 8 bits; 0 for a non-finite opacity.
  std::uint8_t Strength() const;
};

}  // namespace paint
