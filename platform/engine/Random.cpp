/*
 * Serves all draws from one process-wide state built on first use; float draws use the generator
 * even while an integer source is set.
 */
#include "engine/Random.h"

namespace engine {

namespace {
struct RandomState {
  std::mt19937 generator{0x7ace5eedu};
  std::function<int(int, int)> intSource;
};
RandomState& State() {
  static RandomState s;
  return s;
}
}  // namespace

int Random::Range(int lo, int hi) {
  auto& s = State();
  // The source gets the bounds as passed, before the empty-range check.
  if (s.intSource) return s.intSource(lo, hi);
  if (hi <= lo) return lo;
  // This distribution includes both ends, hence hi - 1: Range(0, 3) yields 0, 1 or 2.
  std::uniform_int_distribution<int> d(lo, hi - 1);
  return d(s.generator);
}

float Random::Range(float lo, float hi) {
  if (hi <= lo) return lo;
  std::uniform_real_distribution<float> d(lo, hi);
  return d(State().generator);
}

float Random::value() { return Range(0.0f, 1.0f); }
void Random::InitState(std::uint32_t seed) { State().generator.seed(seed); }
void Random::SetIntSource(std::function<int(int, int)> source) { State().intSource = std::move(source); }
void Random::Reset() { State() = RandomState{}; }

}  // namespace engine
