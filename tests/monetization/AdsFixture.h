#pragma once
// A test of the ads layer against the simulated networks: an engine, an in-memory store, the
// simulated services on a deterministic host attached to the engine, and the ads manager wired as
// the hub wires it. Launch() starts a "run" with the given network behaviour; a test may launch
// again on the same store to see what a second run of the application does.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "analytics/AnalyticsManager.h"
#include "android/Android.h"
#include "android/ToastQueue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "prefs/PlayerPrefs.h"
#include "prefs/PreferenceStore.h"
#include "runtime/PlatformServices.h"
#include "sdk/AdScreen.h"
#include "servicebase/ThreadDispatcher.h"
#include "support/AdsSupport.h"

namespace ads_test {

// Behaviour of quick simulated networks: every format loads in 20 ms and a full-screen show is
// watched for `watchMs`; `formats` overrides per format.
inline nlohmann::json Quick(nlohmann::json formats = nlohmann::json::object(), int watchMs = 300) {
  nlohmann::json n = {{"initialize_ms", 10}};
  for (const char* f : {"interstitial", "rewarded", "app_open", "banner", "mrec"})
    n[f] = {{"latency_ms", 20}, {"watch_ms", watchMs}};
  for (auto& [k, v] : formats.items()) n[k].update(v);
  return n;
}

// Banners on screen, both networks together.
inline int BannersOnScreen() {
  return sdk::AdScreen::Visible("admob", "banner") + sdk::AdScreen::Visible("max", "banner");
}

class AdsFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 120.0f;

  AdsFixture() {
    engine::Log::Reset();
    engine::Log::SetConsole(nullptr);
    store_ = prefs::PreferenceStore::InMemory();
    prefs::PlayerPrefs::Bind(store_.get());
    AdsManager::Instance.Reset();
    AnalyticsManager::PlacementName.reset();
  }
  ~AdsFixture() override {
    Quit();
    prefs::PlayerPrefs::Bind(nullptr);
    engine::Log::Reset();
  }

  // A fresh engine, services and manager on the same store. `configure` sets the manager up
  // before its first frame.
  void Launch(nlohmann::json behaviour = nlohmann::json::object(), std::function<void(AdsManager&)> configure = {},
              int interstitialDelay = 10) {
    Quit();
    engine_ = std::make_unique<engine::Engine>();
    runtime::ConnectPlatformServices(*engine_);
    ThreadDispatcher::Drain();
    if (!behaviour.contains("firebase")) behaviour["firebase"] = {{"dependency_check_ms", 0}};
    records_.emplace(true, std::move(behaviour));
    ads = &BuildAdsManager("Ads", interstitialDelay);
    if (configure) configure(*ads);
  }
  void Quit() {
    ads = nullptr;
    records_.reset();
    engine_.reset();
    AdsManager::Instance.Reset();
    ThreadDispatcher::Drain();
  }

  engine::Engine& E() { return *engine_; }
  void Frames(int n) { engine_->RunFrames(n, kStep); }
  void Seconds(float s) { engine_->RunSeconds(s, kStep); }
  bool RunUntil(const std::function<bool()>& done, float maxSeconds = 10.0f) {
    return engine_->RunUntil(done, maxSeconds, kStep);
  }

  ServiceRecords& R() { return *records_; }
  sdk::sim::SimAdMob& AdMobSim() { return records_->ads().admob(); }
  sdk::sim::SimMax& MaxSim() { return records_->ads().max(); }
  services::CallLog& AdMobLog() { return AdMobSim().log(); }
  services::CallLog& MaxLog() { return MaxSim().log(); }

  // Entries of one operation in a log whose field `key` equals `value`.
  static int Count(services::CallLog& log, const std::string& op, const std::string& key = "",
                   const std::string& value = "") {
    int n = 0;
    for (const auto& e : log.Entries(op)) n += key.empty() || (e.contains(key) && e[key] == value) ? 1 : 0;
    return n;
  }
  // The toasts shown so far.
  std::vector<std::string> Toasts() {
    std::vector<std::string> out;
    for (const auto& e : records_->host().Log("android.toast").Entries("show")) out.push_back(e["text"]);
    return out;
  }
  // The service time of the first entry of an operation, or -1.
  static double FirstTime(services::CallLog& log, const std::string& op) {
    const auto entries = log.Entries(op);
    return entries.empty() ? -1.0 : entries.front()["time"].get<double>();
  }

  std::unique_ptr<prefs::PreferenceStore> store_;
  std::unique_ptr<engine::Engine> engine_;
  std::optional<ServiceRecords> records_;
  AdsManager* ads = nullptr;
};

}  // namespace ads_test
