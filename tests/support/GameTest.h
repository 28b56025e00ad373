#pragma once
// A fresh engine per test with the platform services connected, an in-memory preference store,
// and every process-wide state reset (the switches re-read from that store).

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "android/Android.h"
#include "android/ProfileCatalog.h"
#include "app/ProcessState.h"
#include "core/ServiceManager.h"
#include "core/SwipePad.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "haptics/Haptics.h"
#include "prefs/PlayerPrefs.h"
#include "prefs/PreferenceStore.h"
#include "runtime/PlatformServices.h"
#include "state/Constants.h"
#include "support/ServiceRecords.h"
#include "tween/TweenEngine.h"

class GameTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 120.0f;

  GameTest() {
    store_ = prefs::PreferenceStore::InMemory();
    prefs::PlayerPrefs::Bind(store_.get());
    app::ResetProcessState();
    engine::Log::SetConsole(nullptr);
    android::Android::UseProfile(*android::FindProfile("host"));
    engine_ = std::make_unique<engine::Engine>();
    runtime::ConnectPlatformServices(*engine_);
    records_.emplace();
  }
  ~GameTest() override {
    records_.reset();
    tween::TweenEngine::Main().KillAll();
    engine_.reset();
    prefs::PlayerPrefs::Bind(nullptr);
    engine::Log::Reset();
  }

  engine::Engine& E() { return *engine_; }
  void Frames(int n) { engine_->RunFrames(n, kStep); }
  void Seconds(float s) { engine_->RunSeconds(s, kStep); }

  std::unique_ptr<prefs::PreferenceStore> store_;
  std::unique_ptr<engine::Engine> engine_;
  // What the analytics services received; the services are started as a real run starts them.
  std::optional<ServiceRecords> records_;
};
