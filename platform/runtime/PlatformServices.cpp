/*
 * Installs two engine callbacks that capture nothing and look up the tween engine and preference
 * store on each call.
 */
#include "runtime/PlatformServices.h"

#include "engine/Engine.h"
#include "prefs/PlayerPrefs.h"
#include "tween/TweenEngine.h"

namespace runtime {

void ConnectPlatformServices(engine::Engine& e) {
  e.tweenStep = [](float scaled, float unscaled) { tween::TweenEngine::Main().Update(scaled, unscaled); };
  e.frameEnd = [] { prefs::PlayerPrefs::Store().CommitIfDirty(); };
}

}  // namespace runtime
