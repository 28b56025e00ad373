#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "paint/TexelIndex.h"

namespace paint {
namespace {

// A channel's byte decides every painted texel and count: the rounding without a library call
// must give lround's byte for any float of 0..255, most of all next to the halves, where adding
// 0.5 in float would round up too early.
TEST(TexelIndexTest, RoundByteIsLroundOverTheChannelRange) {
  const auto check = [](float v) {
    ASSERT_EQ(static_cast<int>(RoundByte(v)), static_cast<int>(std::lround(v))) << "at " << v;
  };
  for (int n = 0; n <= 255; ++n) {
    for (const float centre : {static_cast<float>(n), static_cast<float>(n) + 0.5f}) {
      float below = centre, above = centre;
      for (int step = 0; step < 256; ++step) {
        if (below >= 0.0f && below <= 255.0f) check(below);
        if (above <= 255.0f) check(above);
        below = std::nextafter(below, -1.0f);
        above = std::nextafter(above, 256.0f);
      }
    }
  }
  // A spread of every magnitude down to the smallest floats.
  for (std::uint32_t bits = 0; bits <= std::bit_cast<std::uint32_t>(255.0f); bits += 4099)
    check(std::bit_cast<float>(bits));
  check(0.49999997f);
  check(std::nextafter(0.5f, 0.0f) * 1.0f);
}

}  // namespace
}  // namespace paint
