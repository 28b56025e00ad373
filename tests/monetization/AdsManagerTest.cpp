// The ads manager against the simulated networks: the start-up order and timing, the network
// assignment from the remote flags, pacing on the two clocks, and the first-launch rules.

#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "engine/Application.h"
#include "engine/Time.h"
#include "state/PrefKeys.h"

namespace ads_test {
namespace {

using Startup = AdsFixture;

TEST_F(Startup, AdMobMaxAndTheVersionReportFollowOneSecondApartOnceOnline) {
  struct Case {
    float offlineUntil;
    double admob, max, version;
  };
  for (const Case c : {Case{0.0f, 1.0, 2.0, 3.0}, Case{3.5f, 5.0, 6.0, 7.0}}) {
    SCOPED_TRACE(c.offlineUntil);
    prefs::PlayerPrefs::DeleteAll();  // a fresh install: the version is reported again
    Launch();
    if (c.offlineUntil > 0.0f) {
      E().app().internetReachability = engine::NetworkReachability::NotReachable;
      ASSERT_TRUE(RunUntil([] { return engine::Time::unscaledTime() >= 3.5f; }));
      E().app().internetReachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    auto versionTime = [&] {
      for (const auto& e : R().appmetrica().Entries("reportEvent"))
        if (e["name"] == "Monetization" && e["value"].get<std::string>().find("Version") != std::string::npos)
          return e["time"].get<double>();
      return -1.0;
    };
    ASSERT_TRUE(RunUntil([&] { return versionTime() >= 0.0; }, 12.0f));
    EXPECT_NEAR(FirstTime(AdMobLog(), "initialize"), c.admob + 0.02, 0.03);
    EXPECT_NEAR(FirstTime(MaxLog(), "initializeSdk"), c.max + 0.02, 0.03);
    EXPECT_NEAR(versionTime(), c.version + 0.02, 0.03);
  }
}

TEST_F(Startup, TheVersionIsReportedOncePerApplicationVersionAndASecondStartIsRefused) {
  auto versions = [&] {
    int n = 0;
    for (const auto& e : R().appmetrica().Entries("reportEvent"))
      n += e["name"] == "Monetization" && e["value"].get<std::string>().find("4.2.0") != std::string::npos ? 1 : 0;
    return n;
  };
  Launch();
  Seconds(3.2f);
  EXPECT_EQ(versions(), 1);
  Launch();  // the same version again
  Seconds(3.2f);
  EXPECT_EQ(versions(), 0);
  Launch();
  E().app().version = "0.2.0";
  Seconds(3.2f);
  EXPECT_EQ(versions(), 1);
  EXPECT_EQ(prefs::PlayerPrefs::GetString(PrefKeys::AppVersion, ""), "0.2.0");
}

// The three remote flags decide which AdMob units are cleared, whether AdMob starts at all and
// which network serves app-open ads; judged from what each network was asked.
TEST_F(Startup, TheRemoteFlagsAssignTheFormatsToTheNetworks) {
  for (int bits = 0; bits < 8; ++bits) {
    const bool sdkFlag = bits & 1, collapsible = bits & 2, appOpen = bits & 4;
    SCOPED_TRACE(testing::Message() << "UseAdmobSDK " << sdkFlag << " UseAdmobCollapsible " << collapsible
                                    << " UseAdmobAppopen " << appOpen);
    AdsRemoteSettings remote;
    remote.UseAdmobSDK = sdkFlag;
    remote.UseAdmobCollapsible = collapsible;
    remote.UseAdmobAppopen = appOpen;
    prefs::PlayerPrefs::SetString(PrefKeys::Remote_AdSettings, remote.ToJson());
    // MAX has no banner to give, so AdMob stands in whenever it kept its banner unit.
    Launch({{"max", {{"initialize_ms", 10}, {"banner", {{"fill", 0.0}}}}}});
    Seconds(3.0f);
    ads->ShowBanner();
    Seconds(0.2f);
    const bool admobStarts = sdkFlag || collapsible || appOpen;
    EXPECT_EQ(Count(AdMobLog(), "initialize"), admobStarts ? 1 : 0);
    EXPECT_EQ(Count(AdMobLog(), "load", "format", "interstitial") > 0, sdkFlag);
    EXPECT_EQ(Count(AdMobLog(), "load", "format", "rewarded") > 0, sdkFlag);
    EXPECT_EQ(Count(AdMobLog(), "load", "format", "app_open") > 0, appOpen);
    EXPECT_EQ(Count(AdMobLog(), "createBannerView") > 0, sdkFlag || collapsible);
    EXPECT_EQ(Count(MaxLog(), "loadAd", "format", "app_open") > 0, !appOpen);
    EXPECT_GT(Count(MaxLog(), "loadAd", "format", "interstitial"), 0);  // MAX serves every run
    EXPECT_EQ(ads->UseAdmobAppopen, appOpen);
  }
}

using Pacing = AdsFixture;

// A rewarded video shown at t holds interstitials until t + NextInterstitialDelay (10) and
// app-open ads until t + NextAppOpenDelay (5), on the game clock; "past" is strict.
TEST_F(Pacing, ARewardedVideoHoldsInterstitialsAndAppOpenAdsOnTheGameClock) {
  struct Case {
    float dt;
    bool interstitial, appOpen;
  };
  for (const Case c :
       {Case{4.99f, false, false}, Case{5.01f, false, true}, Case{9.99f, false, true}, Case{10.01f, true, true}}) {
    SCOPED_TRACE(c.dt);
    prefs::PlayerPrefs::DeleteAll();  // first launches: no app-open ad shows by itself
    Launch();
    ASSERT_TRUE(WarmUp(E(), *ads));
    const float t = engine::Time::time();
    ASSERT_TRUE(ads->ShowRewarded([] {}, "rewarded"));
    ASSERT_TRUE(RunUntil([&] { return engine::Time::time() >= t + c.dt; }, 12.0f));
    // The app-open test first: an interstitial shown now would itself hold app-open ads.
    const float before = ads->AppOpenTimer();
    ads->ShowAppOpen();
    EXPECT_EQ(ads->AppOpenTimer() != before, c.appOpen);
    const int interstitials = Shows("interstitial");
    ads->ShowInterstitial("interstitial", false);
    EXPECT_EQ(Shows("interstitial") - interstitials, c.interstitial ? 1 : 0);
  }
}

TEST_F(Pacing, ASecondRewardedPressWithinOneAndAHalfRealSecondsIsRefusedSilently) {
  Launch();
  ASSERT_TRUE(WarmUp(E(), *ads));
  int rewards = 0;
  EXPECT_TRUE(ads->ShowRewarded([&] { ++rewards; }, "rewarded"));
  Seconds(1.4f);
  EXPECT_FALSE(ads->ShowRewarded([&] { ++rewards; }, "rewarded"));
  EXPECT_TRUE(Toasts().empty());
  EXPECT_EQ(Shows("rewarded"), 1);
  // The debounce runs on real time: a frozen game clock does not hold it.
  engine::Time::SetTimeScale(0.0f);
  Seconds(0.2f);
  EXPECT_TRUE(ads->ShowRewarded([&] { ++rewards; }, "rewarded"));
  Frames(5);
  EXPECT_EQ(rewards, 2);
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(Pacing, OfflineOrWithNothingReadyARewardedRequestTellsThePlayer) {
  Launch({{"max", {{"initialize_ms", 10}, {"rewarded", {{"fill", 0.0}, {"latency_ms", 20}}}}},
          {"admob", {{"initialize_ms", 10}, {"rewarded", {{"fill", 0.0}, {"latency_ms", 20}}}}}});
  Seconds(8.0f);
  EXPECT_FALSE(ads->ShowRewarded([] { ADD_FAILURE() << "no video was watched"; }, "rewarded"));
  EXPECT_EQ(Toasts(), std::vector<std::string>{"Video Ad not Available!"});
  Seconds(1.6f);
  E().app().internetReachability = engine::NetworkReachability::NotReachable;
  EXPECT_FALSE(ads->ShowRewarded([] {}, "rewarded"));
  EXPECT_EQ(Toasts().back(), "Sorry, No Internet Connection!");
  Seconds(2.0f);
}

// The first launch on a device shows no app-open ad on load and makes the hidden log switch; the
// second launch on the same store shows the first loaded app-open ad at once, and only that one.
TEST_F(Startup, TheFirstLaunchSkipsTheAppOpenAutoShowAndTheSecondShowsIt) {
  Launch();
  Frames(1);
  EXPECT_TRUE(engine::GameObject::Find("MonetizationDebugger"));
  Seconds(4.0f);
  EXPECT_EQ(Shows("app_open"), 0);
  EXPECT_TRUE(prefs::PlayerPrefs::HasKey(PrefKeys::FirstLaunch));
  EXPECT_EQ(prefs::PlayerPrefs::GetInt("PrivacyPolicy", 0), 1);

  Launch();
  Frames(1);
  EXPECT_FALSE(engine::GameObject::Find("MonetizationDebugger"));
  Seconds(4.0f);
  EXPECT_EQ(Shows("app_open", "admob"), 1);
  EXPECT_EQ(Shows("app_open", "max"), 0);
  Seconds(2.0f);  // the next app-open ad loads and is not shown by itself
  EXPECT_EQ(Shows("app_open"), 1);
  EXPECT_GE(Count(AdMobLog(), "load", "format", "app_open"), 2);
}

// The resume shows (or requests) an app-open ad through the dispatcher, paced after an
// interstitial by NextAppOpenDelay on the game clock.
TEST_F(Pacing, AResumeAfterAnInterstitialShowsAnAppOpenAdOnlyPastItsDelay) {
  for (const float gap : {2.0f, 6.0f}) {
    SCOPED_TRACE(gap);
    prefs::PlayerPrefs::DeleteAll();
    Launch();
    ASSERT_TRUE(WarmUp(E(), *ads));
    Seconds(1.0f);
    ads->ShowInterstitial("interstitial", false);
    ASSERT_EQ(Shows("interstitial"), 1);
    Seconds(gap);
    E().SetApplicationPaused(true);
    E().SetApplicationPaused(false);
    EXPECT_EQ(Shows("app_open"), 0);  // not yet: it waits for the frame's drain
    Frames(2);
    EXPECT_EQ(Shows("app_open"), gap > 5.0f ? 1 : 0);
  }
}

}  // namespace
}  // namespace ads_test
