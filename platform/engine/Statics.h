#pragma once
// The engine library's process-wide state back to its start: the log (enabled, printing to stderr,
// no sink) and the shared random generator (built-in seed, no int source). The current engine and
// the main thread's id are not reset: they belong to the engine object that sets them.

#include "engine/Log.h"
#include "engine/Random.h"

namespace engine {

inline void ResetStatics() {
  Log::Reset();
  Random::Reset();
}

}  // namespace engine
