#pragma once
// Real-time pacing of the window's frames: measures the real time between frames and, at the end
// of one, sleeps what is left of the target frame time (120 fps unless told otherwise). With vsync
// the present already waits, and the pacer then rarely sleeps.

#include <cstdint>

namespace desktop {

class FramePacer {
 public:
  explicit FramePacer(int targetFps = 120);
  // Starts a frame; returns the real seconds since the previous frame started (0 the first time).
  float BeginFrame();
  // Sleeps until the target frame time since BeginFrame has passed.
  void EndFrame();
  // A new target; values below 1 mean unpaced.
  void SetTargetFps(int fps);
  // The target in frames per second.
  int targetFps() const { return fps_; }

 private:
  int fps_;
  std::uint64_t frameStart_ = 0;
  bool started_ = false;
};

}  // namespace desktop
