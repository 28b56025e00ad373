#pragma once
// A fresh engine and in-memory store per test, the remote-configuration layer's process-wide
// state emptied, the simulated analytics services installed, and a real Remote Config client over
// a loopback HTTP server (installed as the SDK's instance).

#include <memory>

#include "RemoteConfigTestSupport.h"
#include "engine/GameObject.h"
#include "monetization/AdsManager.h"
#include "prefs/PlayerPrefs.h"
#include "prefs/PreferenceStore.h"
#include "remoteconfig/FirebaseReady.h"
#include "remoteconfig/FirebaseRemote.h"
#include "runtime/PlatformServices.h"
#include "sdk/sim/SimAnalyticsServices.h"

class RemoteConfigFixture : public ::testing::Test {
 protected:
  static constexpr const char* kInstallation = "00112233445566778899aabbccddeeff";

  RemoteConfigFixture() {
    sdk::Continuations::Clear();
    store_ = prefs::PreferenceStore::InMemory();
    prefs::PlayerPrefs::Bind(store_.get());
    engine_ = std::make_unique<engine::Engine>();
    runtime::ConnectPlatformServices(*engine_);
    ForgetAdSettings();
    FirebaseRemote::defaults.clear();
    FirebaseRemote::OnFetchComplete.Clear();
    remoteconfig::SetFirebaseReady(true);
    UseClient(std::chrono::milliseconds(2000));
  }
  ~RemoteConfigFixture() override {
    sdk::RemoteConfig::Install(nullptr);
    client_.reset();
    sdk::Continuations::Clear();
    remoteconfig::SetFirebaseReady(false);
    FirebaseRemote::defaults.clear();
    FirebaseRemote::OnFetchComplete.Clear();
    engine_.reset();
    prefs::PlayerPrefs::Bind(nullptr);
  }

  // A new client (a new launch's SDK) over the same server and installation.
  void UseClient(std::chrono::milliseconds timeout) {
    sdk::RemoteConfig::Install(nullptr);
    client_.reset();
    sdk::RemoteConfigClient::Options o;
    o.fetchTimeout = timeout;
    o.installationId = kInstallation;
    client_ = std::make_unique<sdk::RemoteConfigClient>(sdk::MakeHttpBackend(server_.UrlFor("/remote-config.json")), o);
    sdk::RemoteConfig::Install(client_.get());
  }
  // The ads manager's settings cache emptied, as when the manager goes away.
  void ForgetAdSettings() {
    engine::GameObject& go = engine::GameObject::Create("AdsManager");
    go.AddComponent<AdsManager>();
    engine::Destroy(go);
    engine_->RunFrames(1);
  }
  bool PumpUntilLogged(const std::string& prefix) {
    return rctest::PumpUntil(*engine_, [&] { return !log_.Starting(prefix).empty(); });
  }
  std::vector<nlohmann::ordered_json> AppMetricaEvents() { return analytics_.appmetrica().Lines("reportEvent"); }

  rctest::LogRecorder log_;
  testnet::LoopbackServer server_{testnet::ServerMode::Answer, 200};
  std::unique_ptr<prefs::PreferenceStore> store_;
  std::unique_ptr<engine::Engine> engine_;
  sdk::sim::SimAnalyticsServices analytics_;
  std::unique_ptr<sdk::RemoteConfigClient> client_;
};
