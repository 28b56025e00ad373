/*
 * Fills the bar from a routine that Start launches, one step per frame, and loads the target scene
 * once the fill reaches 1.
 */
#include "startup/DemoLoading.h"

#include "engine/Application.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "remoteconfig/FirebaseRemote.h"

void DemoLoading::Awake() {
  FirebaseRemote::AddOrUpdateValue("floatvalue", 0.99f);
  FirebaseRemote::AddOrUpdateValue("intvalue", 25);
  FirebaseRemote::AddOrUpdateValue("booleanvalue", true);
  FirebaseRemote::AddOrUpdateValue("stringvalue", std::string("string value specidied"));
  engine::Application::SetTargetFrameRate(60);
}

void DemoLoading::Start() { StartRoutine(Fill()); }

engine::Routine DemoLoading::Fill() {
  float timer = 0.0f;
  while (timer < 1.0f) {
    // Each frame adds its share of the duration: at 7 s, a 0.07 s frame adds 0.01.
    timer += engine::Time::deltaTime() / LoadingDuration;
    if (LoadingBar) LoadingBar->fillAmount = timer;
    co_await engine::NextFrame{};
  }
  engine::SceneManager::LoadScene(SceneToLoadIndex);
}
