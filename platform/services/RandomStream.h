#pragma once
// A seeded stream of random numbers that gives the same sequence on every machine and library
// version (SplitMix64 with its own mappings; std:: distributions differ between implementations).
// Each service, and each ad format within a service, draws from its own stream, keyed by name, so
// one extra draw in one place does not shift the outcomes anywhere else. Not thread-safe: a
// stream belongs to one owner (SimulatedService guards its streams with a lock).

#include <cstdint>
#include <string_view>

namespace services {

class RandomStream {
 public:
  // The stream of `key` under the run's seed.
  RandomStream(std::uint64_t seed, std::string_view key);

  std::uint64_t NextU64();
  // Uniform in [0, 1), 53 bits.
  double Uniform01();
  // Uniform in [lo, hi).
  double Uniform(double lo, double hi);
  // True with probability p (p <= 0 never, p >= 1 always; both still consume one draw).
  bool Chance(double p);
  // A log-normal draw with the given median and shape (sigma of the underlying normal).
  double Lognormal(double median, double sigma);
  // A standard normal draw (Box-Muller; one pair per two calls).
  double Normal();

 private:
  std::uint64_t state_;
  double spare_ = 0.0;
  bool hasSpare_ = false;
};

// FNV-1a of a text: how a key becomes part of a stream's seed.
std::uint64_t HashKey(std::string_view key);

}  // namespace services
