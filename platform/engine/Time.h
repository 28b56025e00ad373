#pragma once
// The engine's clocks. Scaled time drives gameplay and most waits; unscaled (real) time drives
// real-time tweens and waits. The frame delta is capped so a stall does not teleport the game.

#include <cstdint>

namespace engine {

struct Clock {
  float deltaTime = 0.0f;          // scaled delta of this frame
  float unscaledDeltaTime = 0.0f;  // real delta of this frame, after the cap
  double time = 0.0;               // scaled seconds since start
  double unscaledTime = 0.0;       // real seconds since start
  float timeScale = 1.0f;
  // The game clock stands still (another activity covers the application): scaled time does not
  // advance whatever the time scale, real time does. Apart from timeScale, which the game owns.
  bool frozen = false;
  float maximumDeltaTime = 1.0f / 3.0f;
  std::uint64_t frameCount = 0;

  // Advances by one frame of real delta (capped, then scaled; nothing scaled while frozen).
  void Advance(float realDelta);
};

// Static access to the current engine's clock.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static float unscaledTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static std::uint64_t frameCount();
};

}  // namespace engine
