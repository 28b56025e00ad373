#pragma once
// Rounding texel-space coordinates to texel indices without a library call, for values already
// clamped into int range (the mask and the footprint clamp to just outside the texture).

namespace paint {

inline int CeilInt(double v) {
  const int i = static_cast<int>(v);
  return i + (static_cast<double>(i) < v ? 1 : 0);
}

inline int FloorInt(double v) {
  const int i = static_cast<int>(v);
  return i - (static_cast<double>(i) > v ? 1 : 0);
}

}  // namespace paint
