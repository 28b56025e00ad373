/*
 * Builds the four colours offered for a region by turning its own colour round the colour wheel,
 * or by falling back to fixed colours when it is too grey or too dark for its hue to count. The
 * work goes through HSV and back to RGB, and nothing is kept between calls.
 */
#include "importer/Palette.h"

#include <algorithm>
#include <cmath>

namespace importer {

namespace {

struct Hsv {
  float h, s, v;  // h in [0, 360)
};

Hsv ToHsv(const engine::Color& c) {
  const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  const float d = hi - lo;
  float h = 0.0f;
  if (d > 0.0f) {
    if (hi == c.r)
      h = 60.0f * std::fmod((c.g - c.b) / d, 6.0f);
    else if (hi == c.g)
      h = 60.0f * ((c.b - c.r) / d + 2.0f);
    else
      h = 60.0f * ((c.r - c.g) / d + 4.0f);
  }
  // Only the red case can go negative: (1, 0, 0.5) gives -30, which becomes 330.
  if (h < 0.0f) h += 360.0f;
  return {h, hi > 0.0f ? d / hi : 0.0f, hi};
}

engine::Color FromHsv(Hsv c) {
  const float chroma = c.v * c.s;
  // Wraps hues of 360 and above, so DefaultPalette can add its turns without reducing them.
  const float hp = std::fmod(c.h, 360.0f) / 60.0f;
  const float x = chroma * (1.0f - std::fabs(std::fmod(hp, 2.0f) - 1.0f));
  float r = 0, g = 0, b = 0;
  if (hp < 1)
    r = chroma, g = x;
  else if (hp < 2)
    r = x, g = chroma;
  else if (hp < 3)
    g = chroma, b = x;
  else if (hp < 4)
    g = x, b = chroma;
  else if (hp < 5)
    r = x, b = chroma;
  else
    r = chroma, b = x;
  const float m = c.v - chroma;
  return {r + m, g + m, b + m, 1.0f};
}

}  // namespace

float ColorDistance(const engine::Color& a, const engine::Color& b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return std::sqrt(dr * dr + dg * dg + db * db);
}

std::vector<engine::Color> DefaultPalette(const engine::Color& own) {
  const engine::Color opaque{own.r, own.g, own.b, 1.0f};
  const Hsv hsv = ToHsv(opaque);
  if (hsv.s < 0.25f || hsv.v < 0.25f) {
    return {opaque, engine::Color::FromRGBA8(0xe5, 0x39, 0x35), engine::Color::FromRGBA8(0x1e, 0x88, 0xe5),
            engine::Color::FromRGBA8(0xfd, 0xd8, 0x35)};
  }
  // Pale or dull colours get their partners more saturated, so the three read as different.
  const Hsv base{hsv.h, std::max(hsv.s, 0.6f), std::max(hsv.v, 0.7f)};
  // Pale pink (1, 0.7, 0.7) has saturation 0.3, raised to 0.6, so its quarter turn is (0.7, 1,
  // 0.4).
  return {opaque, FromHsv({base.h + 90.0f, base.s, base.v}), FromHsv({base.h + 180.0f, base.s, base.v}),
          FromHsv({base.h + 270.0f, base.s, base.v})};
}

}  // namespace importer
