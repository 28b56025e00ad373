/*
 * A colour value whose arithmetic operators treat alpha like the other channels and do not clamp,
 * so results can leave [0, 1]; Lerp is built from them.
 */
#pragma once
// RGBA colour with float channels in [0, 1].

#include <cstdint>

namespace engine {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float pr, float pg, float pb, float pa = 1.0f) : r(pr), g(pg), b(pb), a(pa) {}

  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  // Compares floats exactly, so nearly equal colours count as different.
  constexpr bool operator==(const Color&) const = default;

  // Interpolation with t clamped to [0, 1].
  static constexpr Color Lerp(Color x, Color y, float t) {
    // With t = 1.5, c becomes 1 and the result is y rather than a colour beyond it.
    const float c = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return x + (y - x) * c;
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // From 8-bit channels.
  static constexpr Color FromRGBA8(std::uint8_t pr, std::uint8_t pg, std::uint8_t pb, std::uint8_t pa = 255) {
    // Dividing by 255 makes a full channel exactly 1; 51 gives 0.2.
    return {static_cast<float>(pr) / 255.0f, static_cast<float>(pg) / 255.0f, static_cast<float>(pb) / 255.0f,
            static_cast<float>(pa) / 255.0f};
  }
};

}  // namespace engine
