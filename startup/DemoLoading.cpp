#include "startup/DemoLoading.h"

#include "engine/Application.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

void DemoLoading::Awake() { engine::Application::SetTargetFrameRate(60); }

void DemoLoading::Start() { StartRoutine(Fill()); }

engine::Routine DemoLoading::Fill() {
  float timer = 0.0f;
  while (timer < 1.0f) {
    timer += engine::Time::deltaTime() / LoadingDuration;
    if (LoadingBar) LoadingBar->fillAmount = timer;
    co_await engine::NextFrame{};
  }
  engine::SceneManager::LoadScene(SceneToLoadIndex);
}
