#pragma once
// Rounding texel-space coordinates to texel indices without a library call, for values already
// clamped into int range (the mask and the footprint clamp to just outside the texture), and
// colour channels to bytes (every stamp rounds five).

#include <cstdint>

namespace paint {

inline int CeilInt(double v) {
  const int i = static_cast<int>(v);
  return i + (static_cast<double>(i) < v ? 1 : 0);
}

inline int FloorInt(double v) {
  const int i = static_cast<int>(v);
  return i - (static_cast<double>(i) > v ? 1 : 0);
}

// std::lround(v) for 0 <= v <= 255: v + 0.5 is exact in double where it could reach the next
// integer (below 2^-22 it stays under 1), so truncating it rounds halves up as lround does.
inline std::uint8_t RoundByte(float v) {
  return static_cast<std::uint8_t>(static_cast<int>(static_cast<double>(v) + 0.5));
}

}  // namespace paint
