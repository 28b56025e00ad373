#pragma once
// Assist mode: while the player holds the pad and the assist option is on, the pen traces (the
// held pad already does) and paints by itself along the bot's way over the region
// (PaintPathPlanner), and the region is completed when its complete control shows; letting go
// stops it. The player still picks the colours. It gives the pen's drag through PenAssist, which
// it installs while it lives.

#include <cstdint>

#include "app/PaintPathPlanner.h"
#include "engine/Vector.h"

namespace app {

class PenAssistant {
 public:
  PenAssistant();
  ~PenAssistant();
  PenAssistant(const PenAssistant&) = delete;
  PenAssistant& operator=(const PenAssistant&) = delete;

  // Before each frame: lets an outline that reached its end complete (the pad let go for a
  // frame) and holds the pad again for the next one while the button stays down; completes the
  // region when its control shows under the held pad.
  void BeforeFrame();
  // The pad's drag this frame, or nothing (assist off, the pad not held, no region painted).
  std::optional<engine::Vector2> Drag();

 private:
  void CarryTracing();

  PaintPathPlanner planner_;
  int regionIndex_ = -2;
  const void* character_ = nullptr;
  std::uint64_t lastComplete_ = 0;
  bool lifted_ = false;  // the pad let go at an outline's end, the button still down
};

}  // namespace app
