#pragma once
// The one way besides the player's own finger to steer the pen: while the pad is held, an
// assistant installed from above (the program's, with the bot's way over a region) may give this
// frame's drag instead of the finger's, and may lift the pad and put it down again under a finger
// that stays down (an outline completes only once the pad is let go). With none installed, or
// when it gives nothing, the pen follows the finger as always.

#include <functional>
#include <optional>

#include "engine/Vector.h"

struct PenAssist {
  // This frame's drag in world units while the pad is held, or nothing to leave the finger's.
  static inline std::function<std::optional<engine::Vector2>()> drag;
  // Whether the pad counts as held.
  static bool PadHeld();
  static void SetPadHeld(bool held);
};
