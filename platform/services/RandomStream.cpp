/*
 * Turns a seed and a text key into one 64-bit state. NextU64 steps that state, Uniform01 scales
 * the result, and the other draws are built on Uniform01.
 */
#include "services/RandomStream.h"

#include <cmath>
#include <numbers>

namespace services {
namespace {

std::uint64_t SplitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

std::uint64_t HashKey(std::string_view key) {
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (unsigned char c : key) {
    h ^= c;
    h *= 0x100000001B3ull;
  }
  return h;
}

RandomStream::RandomStream(std::uint64_t seed, std::string_view key) {
  // Mix the seed once on its own so that seeds 1 and 2 give unrelated streams for every key.
  std::uint64_t s = seed;
  state_ = SplitMix(s) ^ HashKey(key);
}

std::uint64_t RandomStream::NextU64() { return SplitMix(state_); }

// Dropping 11 of the 64 bits leaves 53, which a double holds exactly, so the largest result is 1 -
// 2^-53 and never rounds up to 1.
double RandomStream::Uniform01() { return static_cast<double>(NextU64() >> 11) * 0x1.0p-53; }

double RandomStream::Uniform(double lo, double hi) { return lo + (hi - lo) * Uniform01(); }

bool RandomStream::Chance(double p) { return Uniform01() < p; }

double RandomStream::Normal() {
  // Hands out the sine half kept from the previous call, so one call consumes two uniform draws
  // and the next consumes none.
  if (hasSpare_) {
    hasSpare_ = false;
    return spare_;
  }
  const double u1 = 1.0 - Uniform01();  // (0, 1]: log stays finite
  const double u2 = Uniform01();
  const double r = std::sqrt(-2.0 * std::log(u1));
  spare_ = r * std::sin(2.0 * std::numbers::pi * u2);
  hasSpare_ = true;
  return r * std::cos(2.0 * std::numbers::pi * u2);
}

double RandomStream::Lognormal(double median, double sigma) { return median * std::exp(sigma * Normal()); }

}  // namespace services
