#pragma once
// The player's stroke as the swipe pad measures it. The pad writes it into the hub
// (ServiceManager::stroke) and nothing else does; the pen's motion, the tracing, the painting and
// the hints read it there (ServiceManager::CurrentStroke).

#include "engine/Vector.h"

namespace core {

struct SwipeStroke {
  // A pointer is down on the pad.
  bool Pressed = false;
  // Smoothed drag of the current frame in world units; keeps its last value after release.
  engine::Vector2 Output{};
};

}  // namespace core
