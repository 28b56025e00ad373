#include "runtime/PlatformServices.h"

#include "engine/Engine.h"
#include "prefs/PlayerPrefs.h"
#include "sdk/Continuations.h"
#include "tween/TweenEngine.h"

namespace runtime {

void ConnectPlatformServices(engine::Engine& e) {
  e.tweenStep = [](float scaled, float unscaled) { tween::TweenEngine::Main().Update(scaled, unscaled); };
  // SDK task continuations run after LateUpdate, where the main-thread dispatcher runs too (it
  // goes after them once it exists).
  e.afterLateUpdate = [] { sdk::Continuations::Drain(); };
  e.frameEnd = [] { prefs::PlayerPrefs::Store().CommitIfDirty(); };
}

}  // namespace runtime
