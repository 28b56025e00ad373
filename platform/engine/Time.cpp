#include "engine/Time.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

void Clock::Advance(float realDelta) {
  unscaledDeltaTime = std::clamp(realDelta, 0.0f, maximumDeltaTime);
  deltaTime = unscaledDeltaTime * timeScale;
  time += static_cast<double>(deltaTime);
  unscaledTime += static_cast<double>(unscaledDeltaTime);
  ++frameCount;
}

float Time::deltaTime() { return Engine::Current().clock().deltaTime; }
float Time::unscaledDeltaTime() { return Engine::Current().clock().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(Engine::Current().clock().time); }
float Time::unscaledTime() { return static_cast<float>(Engine::Current().clock().unscaledTime); }
float Time::timeScale() { return Engine::Current().clock().timeScale; }
void Time::SetTimeScale(float s) { Engine::Current().clock().timeScale = std::max(0.0f, s); }
std::uint64_t Time::frameCount() { return Engine::Current().clock().frameCount; }

}  // namespace engine
