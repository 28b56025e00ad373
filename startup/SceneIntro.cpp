#include "startup/SceneIntro.h"

#include <limits>

#include "engine/Log.h"
#include "engine/Time.h"
#include "prefs/PlayerPrefs.h"
#include "state/Constants.h"
#include "state/PrefKeys.h"
#include "state/SceneNames.h"

void SceneIntro::OnEnable() {
  session_id = prefs::PlayerPrefs::GetInt(PrefKeys::SessionID, PrefKeys::SessionID_Default);
  Constants::SetIsMuralSelectionOpen(false);  // a fresh launch starts with the gallery closed
}

void SceneIntro::SwitchScene() {
  if (switching_.IsRunning()) return;  // one hand-over at a time: two would count the launch twice
  switching_ = StartRoutine(HandOver());
}

engine::Routine SceneIntro::HandOver() {
  asyncLoad = engine::SceneManager::LoadSceneAsync(kGameplaySceneName);
  asyncLoad->SetAllowSceneActivation(false);
  while (asyncLoad->progress() <= kReadyProgress) {
    if (asyncLoad->isDone()) {  // the scene is not registered: there is nothing to hand over to
      engine::Log::Error("SceneIntro: the scene \"Gameplay\" could not be loaded");
      co_return;
    }
    co_await engine::NextFrame{};
  }
  if (session_id > 0) {
    float timer = engine::Time::deltaTime();
    while (timer < kLaterLaunchHold) {
      co_await engine::NextFrame{};
      timer += engine::Time::deltaTime();
    }
  }
  co_await engine::WaitForSeconds{0.25f};
  // The count stops at the largest stored number instead of wrapping to a negative one.
  if (session_id < std::numeric_limits<int>::max()) ++session_id;
  prefs::PlayerPrefs::SetInt(PrefKeys::SessionID, session_id);
  co_await engine::WaitForSecondsRealtime{0.25f};
  asyncLoad->SetAllowSceneActivation(true);
}
