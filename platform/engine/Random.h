#pragma once
// The one shared pseudo-random generator. Seedable for repeatable runs; tests may replace the
// integer source to force draws.

#include <cstdint>
#include <functional>
#include <random>

namespace engine {

class Random {
 public:
  // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Uniform float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // Uniform float in [0, 1].
  static float value();
  static void InitState(std::uint32_t seed);
  // Replaces the integer draws (nullptr restores the generator).
  static void SetIntSource(std::function<int(int, int)> source);
  // Back to the built-in seed with no int source, as at process start.
  static void Reset();
};

}  // namespace engine
