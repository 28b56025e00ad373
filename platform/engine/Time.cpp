/*
 * Advances the clock once per frame and gives main-thread access to the current engine's clock.
 * Deltas are computed in Advance, so a changed time scale takes effect at the next one.
 */
#include "engine/Time.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/MainThread.h"

namespace engine {

void Clock::Advance(float realDelta) {
  // A negative delta counts as 0. With the default cap, a 2 s stall at scale 0.5 adds about 0.333
  // s of real and 0.167 s of scaled time.
  unscaledDeltaTime = std::clamp(realDelta, 0.0f, maximumDeltaTime);
  deltaTime = frozen ? 0.0f : unscaledDeltaTime * timeScale;
  time += static_cast<double>(deltaTime);
  unscaledTime += static_cast<double>(unscaledDeltaTime);
  ++frameCount;
}

float Time::deltaTime() {
  TP_MAIN_THREAD_ONLY("the game clock");
  return Engine::Current().clock().deltaTime;
}
float Time::unscaledDeltaTime() {
  TP_MAIN_THREAD_ONLY("the game clock");
  return Engine::Current().clock().unscaledDeltaTime;
}
float Time::time() {
  TP_MAIN_THREAD_ONLY("the game clock");
  return static_cast<float>(Engine::Current().clock().time);
}
float Time::unscaledTime() {
  TP_MAIN_THREAD_ONLY("the game clock");
  return static_cast<float>(Engine::Current().clock().unscaledTime);
}
float Time::timeScale() {
  TP_MAIN_THREAD_ONLY("the game clock");
  return Engine::Current().clock().timeScale;
}
void Time::SetTimeScale(float s) {
  TP_MAIN_THREAD_ONLY("the game clock");
  // A negative scale becomes 0, so this call can pause scaled time but not reverse it.
  Engine::Current().clock().timeScale = std::max(0.0f, s);
}
std::uint64_t Time::frameCount() {
  TP_MAIN_THREAD_ONLY("the game clock");
  return Engine::Current().clock().frameCount;
}

}  // namespace engine
