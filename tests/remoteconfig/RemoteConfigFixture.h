#pragma once
// A fresh engine and in-memory store per test, the remote-configuration layer's process-wide
// state emptied, a service host with the simulated analytics services, and a real Remote Config
// client over a loopback HTTP server (installed as the SDK's instance, recording into the
// host's "firebase" log as the program's does).

#include <memory>

#include "RemoteConfigTestSupport.h"
#include "analytics/FirebaseInitializer.h"
#include "engine/GameObject.h"
#include "monetization/AdsManager.h"
#include "prefs/PlayerPrefs.h"
#include "prefs/PreferenceStore.h"
#include "remoteconfig/FirebaseRemote.h"
#include "runtime/PlatformServices.h"
#include "sdk/sim/SimAnalyticsServices.h"
#include "services/ServiceHost.h"

class RemoteConfigFixture : public ::testing::Test {
 protected:
  static constexpr const char* kInstallation = "00112233445566778899aabbccddeeff";

  RemoteConfigFixture() {
    sdk::Continuations::Clear();
    store_ = prefs::PreferenceStore::InMemory();
    prefs::PlayerPrefs::Bind(store_.get());
    engine_ = std::make_unique<engine::Engine>();
    runtime::ConnectPlatformServices(*engine_);
    host_ = std::make_unique<services::ServiceHost>();
    host_->Attach(*engine_);
    analytics_ = std::make_unique<sdk::sim::SimAnalyticsServices>(*host_);
    sdk::sim::SimAnalyticsServices::AttachContinuations(*engine_);
    ForgetAdSettings();
    FirebaseRemote::defaults.clear();
    FirebaseRemote::OnFetchComplete.Clear();
    FirebaseInitializer::hasInitialized = true;
    UseClient(std::chrono::milliseconds(2000));
  }
  ~RemoteConfigFixture() override {
    sdk::RemoteConfig::Install(nullptr);
    client_.reset();
    sdk::Continuations::Clear();
    FirebaseInitializer::hasInitialized = false;
    FirebaseRemote::defaults.clear();
    FirebaseRemote::OnFetchComplete.Clear();
    analytics_.reset();
    host_.reset();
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
    o.record = [host = host_.get()](bool isCallback, std::string_view op, const nlohmann::ordered_json& fields) {
      host->Record("firebase", isCallback ? services::RecordKind::Callback : services::RecordKind::Call, op, fields);
    };
    client_ = std::make_unique<sdk::RemoteConfigClient>(sdk::MakeHttpBackend(server_.UrlFor("/remote-config.json")), o);
    sdk::RemoteConfig::Install(client_.get());
  }
  // The ads manager's settings cache emptied, as when the manager goes away.
  void ForgetAdSettings() {
    engine::GameObject& go = engine::GameObject::Create("AdsManager");
    go.AddComponent<AdsManager>();
    go.SetActive(false);  // gone before its first frame: it starts no services
    engine::Destroy(go);
    engine_->RunFrames(1);
  }
  bool PumpUntilLogged(const std::string& prefix) {
    return rctest::PumpUntil(*engine_, [&] { return !log_.Starting(prefix).empty(); });
  }
  std::vector<nlohmann::ordered_json> AppMetricaEvents() {
    return analytics_->appmetrica().log().Entries("reportEvent");
  }
  // The tagged lines the Java logger received, as log lines ("logError" as errors).
  std::vector<rctest::LogLine> LoggerLines() const {
    std::vector<rctest::LogLine> out;
    for (const auto& e : host_->Log("android.logger").Entries())
      out.push_back(
          {e["op"] == "logError" ? engine::LogLevel::Error : engine::LogLevel::Info, e["text"].get<std::string>()});
    return out;
  }
  void ClearLogs() {
    log_.Clear();
    host_->Log("android.logger").Clear();
  }

  rctest::LogRecorder log_;
  testnet::LoopbackServer server_{testnet::ServerMode::Answer, 200};
  std::unique_ptr<prefs::PreferenceStore> store_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<services::ServiceHost> host_;
  std::unique_ptr<sdk::sim::SimAnalyticsServices> analytics_;
  std::unique_ptr<sdk::RemoteConfigClient> client_;
};
