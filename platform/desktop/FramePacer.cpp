/*
 * Measures the real time between frames and holds each one back until its target time has passed.
 * BeginFrame stamps the start that EndFrame waits from, so the two are called in pairs around a
 * frame's work.
 */
#include "desktop/FramePacer.h"

#include <SDL.h>

namespace desktop {

FramePacer::FramePacer(int targetFps) : fps_(targetFps) {}

void FramePacer::SetTargetFps(int fps) { fps_ = fps; }

float FramePacer::BeginFrame() {
  const std::uint64_t now = SDL_GetPerformanceCounter();
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const float delta = started_ ? static_cast<float>(static_cast<double>(now - frameStart_) / frequency) : 0.0f;
  frameStart_ = now;
  started_ = true;
  return delta;
}

void FramePacer::EndFrame() {
  if (fps_ < 1 || !started_) return;
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const double target = 1.0 / static_cast<double>(fps_);
  // Sleep in whole milliseconds, then spin the last one: SDL_Delay may oversleep by a tick.
  for (;;) {
    const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - frameStart_) / frequency;
    const double left = target - elapsed;
    if (left <= 0.0) return;
    // At 120 fps with 5.6 ms left this sleeps 4 ms; the remaining 1.6 ms is spent looping.
    if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
  }
}

}  // namespace desktop
