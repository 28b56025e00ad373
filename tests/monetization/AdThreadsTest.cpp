// Every SDK callback kind delivered from the networks' own threads in free-running time while the
// main loop keeps asking for ads (run under the thread sanitizer by the tsan preset), and the
// repeatability of a run's ad call log under the deterministic clock.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "AdsFixture.h"
#include "engine/MainThread.h"
#include "monetization/ConsentSettings.h"
#include "sdk/sim/SimAnalyticsServices.h"

namespace ads_test {
namespace {

nlohmann::json Busy(double fill) {
  nlohmann::json n = {{"initialize_ms", 5}, {"consent", {{"flow_ms", 5}}}};
  for (const char* f : {"interstitial", "rewarded", "app_open", "banner", "mrec"})
    n[f] = {{"fill", fill},     {"latency_ms", {{"min", 1}, {"max", 8}}},
            {"watch_ms", 4},    {"click", 0.5},
            {"show_fail", 0.2}, {"refresh_s", 1}};
  return n;
}

TEST(AdThreads, EveryCallbackKindFromTheNetworksThreadsReachesTheGameOnlyOnTheMainThread) {
  engine::Log::Reset();
  engine::Log::SetConsole(nullptr);
  auto store = prefs::PreferenceStore::InMemory();
  prefs::PlayerPrefs::Bind(store.get());
  AdsManager::Instance.Reset();
  {
    engine::Engine e;
    runtime::ConnectPlatformServices(e);
    services::ServiceHostSettings settings;
    settings.clock = services::ClockMode::FreeRunning;
    settings.behaviour = {{"admob", Busy(0.7)}, {"max", Busy(0.7)}, {"firebase", {{"dependency_check_ms", 0}}}};
    services::ServiceHost host(settings);
    host.Attach(e);
    sdk::sim::SimAnalyticsServices analytics(host);
    sdk::sim::SimAnalyticsServices::AttachContinuations(e);
    sdk::sim::SimAdServices networks(host);
    // The views' first loads fail and their next ones fill, so both handlers run whatever the
    // draws say.
    for (const bool fill : {false, true}) {
      networks.max().Script("banner.load", {{"fill", fill}});
      networks.max().Script("mrec.load", {{"fill", fill}});
      networks.admob().Script("banner.load", {{"fill", fill}});
    }
    AdsRemoteSettings remote;
    remote.NextInterstitialDelay = 0;
    remote.BannerRefreshRate = 1;
    remote.MRecRefreshRate = 1;
    prefs::PlayerPrefs::SetString("Remote_AdSettings", remote.ToJson());
    prefs::PlayerPrefs::SetInt("FirstLaunch", 1);  // a second launch: app-open ads show on load
    AdsManager& ads = BuildAdsManager("Ads", 0);
    auto& settingsButton = engine::GameObject::Create("Privacy").AddComponent<ConsentSettings>();

    int rewards = 0;
    bool offMain = false;
    for (int frame = 0; frame < 1400; ++frame) {
      e.RunFrames(1, 1.0f / 120.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      if (frame == 400) ads.ShowBanner();
      if (frame == 420) ads.ShowMREC();
      if (frame % 40 == 0) ads.ShowInterstitial("interstitial", frame % 80 == 0);
      if (frame % 200 == 10) {
        ads.ShowRewarded(
            [&] {
              ++rewards;
              offMain = offMain || !engine::MainThread::IsCurrent();
            },
            "rewarded");
      }
      if (frame % 150 == 0) ads.ShowAppOpen();
      if (frame % 10 == 5) {
        networks.admob().ClickBanners();
        networks.max().ClickAdViews();
        networks.admob().CloseExpandedBanners();
      }
      if (frame == 600) settingsButton.OpenSettings();
      if (frame == 900) ads.HideAllBanners();
      if (frame == 950) ads.ResumeAllBanners();
      if (frame == 1200) ads.DestroyBanner();
    }
    networks.admob().Stop();
    networks.max().Stop();
    e.RunFrames(2, 1.0f / 120.0f);
    EXPECT_FALSE(offMain);
    EXPECT_GT(rewards, 0);
    // The callbacks crossed threads: each kind was delivered at least once.
    for (const char* op : {"initialized", "loaded", "loadFailed", "opened", "paid", "closed", "bannerLoaded"})
      EXPECT_GT(networks.admob().log().Count(op), 0u) << "admob " << op;
    for (const char* op :
         {"sdkInitialized", "loaded", "loadFailed", "displayed", "revenuePaid", "hidden", "receivedReward",
          "adViewLoaded", "adViewLoadFailed", "adViewClicked", "consentFlowCompleted"})
      EXPECT_GT(networks.max().log().Count(op), 0u) << "max " << op;
    for (const auto& line : networks.max().log().Entries("hidden")) EXPECT_NE(line["thread"], "main");
    // The records keep the log's own envelope: no field of a network's overwrites it.
    for (auto* log : {&networks.admob().log(), &networks.max().log()})
      for (const auto& line : log->Entries()) {
        const std::string kind = line["kind"];
        EXPECT_TRUE(kind == "call" || kind == "callback" || kind == "note") << line.dump();
      }
  }
  AdsManager::Instance.Reset();
  prefs::PlayerPrefs::Bind(nullptr);
  engine::Log::Reset();
}

using Repeat = AdsFixture;

// The same seed and the same play give the same ad call log, byte for byte.
TEST_F(Repeat, TwoRunsWithTheSameSeedGiveTheSameAdCallLog) {
  auto run = [&] {
    prefs::PlayerPrefs::DeleteAll();
    Launch({{"admob", Busy(0.5)}, {"max", Busy(0.5)}});
    for (int frame = 0; frame < 1500; ++frame) {
      Frames(1);
      if (frame == 300) ads->ShowBanner();
      if (frame % 90 == 0) ads->ShowInterstitial("interstitial", false);
      if (frame % 240 == 5) ads->ShowRewarded([] {}, "rewarded");
    }
    std::vector<std::string> lines = AdMobLog().Lines();
    for (auto& l : MaxLog().Lines()) lines.push_back(l);
    Quit();
    return lines;
  };
  const auto first = run();
  const auto second = run();
  EXPECT_GT(first.size(), 100u);
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace ads_test
