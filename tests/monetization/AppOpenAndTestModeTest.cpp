// The ads layer's test mode (this device registered with MAX, AdMob's published test units), the
// app-open ad's failures (a show that fails, a load that times out), a banner or MREC click
// holding app-open ads off, and MAX's tablet answer asked of the SDK once.

#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "android/DeviceClasses.h"
#include "engine/Time.h"
#include "servicebase/AdConstants.h"
#include "state/PrefKeys.h"

namespace ads_test {
namespace {

void StoreRemote(const AdsRemoteSettings& remote) {
  prefs::PlayerPrefs::SetString(PrefKeys::Remote_AdSettings, remote.ToJson());
}

std::vector<std::string> LoadedUnits(services::CallLog& log, const std::string& format) {
  std::vector<std::string> units;
  for (const auto& e : log.Entries("load"))
    if (e["format"] == format) units.push_back(e["adUnit"]);
  return units;
}

using TestMode = AdsFixture;

// MAX registers this device's advertising id as its only test device before it starts (none when
// the id cannot be read); AdMob loads the published test units, also for formats the remote flags
// took from it; only its app-open test unit follows UseAdmobAppopen.
TEST_F(TestMode, RegistersThisDeviceWithMaxAndLoadsAdMobsTestUnits) {
  struct Case {
    const char* name;
    bool testAds;
    bool activity;  // without one the advertising id cannot be read
    bool admobAppOpen;
  };
  const Case cases[] = {
      {"test mode off", false, true, true},
      {"test mode", true, true, true},
      {"test mode, no activity to ask", true, false, true},
      {"test mode, MAX serves app-open", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsRemoteSettings remote;
    remote.UseAdmobSDK = false;  // clears AdMob's interstitial and rewarded units
    remote.UseAdmobAppopen = c.admobAppOpen;
    StoreRemote(remote);
    if (c.activity)
      android::Android::StartActivity();
    else
      android::Android::StopActivity();
    Launch({{"max", Quick()}, {"admob", Quick()}}, [&](AdsManager& m) { m.TestAds = c.testAds; });
    Seconds(3.0f);

    const auto registered = MaxLog().Entries("setTestDeviceAdvertisingIdentifiers");
    if (c.testAds && c.activity) {
      ASSERT_EQ(registered.size(), 1u);
      EXPECT_EQ(registered[0]["ids"], nlohmann::json::array({android::AdvertisingIdOf(android::Android::Profile())}));
      ASSERT_EQ(MaxLog().Entries("initializeSdk").size(), 1u);
      EXPECT_LT(registered[0]["seq"], MaxLog().Entries("initializeSdk")[0]["seq"]);
    } else {
      EXPECT_TRUE(registered.empty());
    }
    EXPECT_EQ(Count(MaxLog(), "initializeSdk"), 1);  // MAX starts either way

    const std::string interstitialTest = AdConstants::GetAdmobTestID(AdFormat::Interstitial);
    const std::string rewardedTest = AdConstants::GetAdmobTestID(AdFormat::Rewarded);
    EXPECT_EQ(LoadedUnits(AdMobLog(), "interstitial"),
              c.testAds ? std::vector<std::string>{interstitialTest} : std::vector<std::string>{});
    EXPECT_EQ(LoadedUnits(AdMobLog(), "rewarded"),
              c.testAds ? std::vector<std::string>{rewardedTest} : std::vector<std::string>{});
    const auto appOpen = LoadedUnits(AdMobLog(), "app_open");
    if (!c.admobAppOpen) {
      EXPECT_TRUE(appOpen.empty());
    } else {
      ASSERT_FALSE(appOpen.empty());
      EXPECT_EQ(appOpen[0], c.testAds ? "ca-app-pub-3940256099942544/9257395921" : "admob-app-open");
    }
    Quit();
  }
  android::Android::StopActivity();
}

using Device = AdsFixture;

// Whether the device is a tablet is asked of MAX once; every later answer (and the banner height
// built on it) comes from the cache.
TEST_F(Device, MaxIsAskedWhetherTheDeviceIsATabletOnce) {
  for (const bool tablet : {true, false}) {
    SCOPED_TRACE(tablet);
    nlohmann::json max = Quick();
    max["tablet"] = tablet;
    Launch({{"max", max}});
    Seconds(2.5f);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(ads->isTablet(), tablet);
      EXPECT_EQ(ads->GetBannerHeight(), tablet ? 140 : 100);
    }
    EXPECT_EQ(Count(MaxLog(), "isTablet"), 1);
    Quit();
  }
}

using AppOpen = AdsFixture;

// An app-open ad that fails to show is dropped on either network: nothing is on screen, no new ad
// is requested by the failure and the banners hidden for it stay hidden; the next ShowAppOpen
// past its delay loads a new ad, and the one after shows it.
TEST_F(AppOpen, AFailedShowDropsTheAdAndTheNextAttemptLoadsAgain) {
  struct Case {
    const char* network;
    bool admobServes;
  };
  for (const Case c : {Case{"admob", true}, Case{"max", false}}) {
    SCOPED_TRACE(c.network);
    prefs::PlayerPrefs::DeleteAll();  // a first launch: no app-open ad shows by itself
    AdsRemoteSettings remote;
    remote.UseAdmobAppopen = c.admobServes;
    StoreRemote(remote);
    Launch({{"max", Quick()}, {"admob", Quick()}});
    services::SimulatedService& sim = c.admobServes ? static_cast<services::SimulatedService&>(AdMobSim()) : MaxSim();
    services::CallLog& log = c.admobServes ? AdMobLog() : MaxLog();
    const std::string loadOp = c.admobServes ? "load" : "loadAd";
    ASSERT_TRUE(RunUntil([&] { return Count(log, "loaded", "format", "app_open") == 1; }));
    ads->ShowBanner();
    Seconds(0.5f);
    ASSERT_TRUE(ads->BannerStatus());

    sim.Script("app_open.show", {{"fail", true}});
    const int loads = Count(log, loadOp, "format", "app_open");
    ads->ShowAppOpen();
    Seconds(0.5f);
    EXPECT_EQ(Shows("app_open", c.network), 1);
    EXPECT_FALSE(sdk::AdScreen::FullScreenShowing());
    EXPECT_EQ(Count(log, loadOp, "format", "app_open"), loads);
    EXPECT_FALSE(ads->BannerStatus());
    EXPECT_EQ(sdk::AdScreen::Visible("admob", "banner") + sdk::AdScreen::Visible("max", "banner"), 0);

    Seconds(5.0f);  // past the delay the attempt put before the next app-open ad
    ads->ShowAppOpen();
    EXPECT_EQ(Count(log, loadOp, "format", "app_open"), loads + 1);
    EXPECT_EQ(Shows("app_open", c.network), 1);
    Seconds(5.1f);
    ads->ShowAppOpen();
    Frames(2);
    EXPECT_EQ(Shows("app_open", c.network), 2);
    EXPECT_TRUE(sdk::AdScreen::FullScreenShowing());
    Seconds(1.0f);
    Quit();
  }
}

// An expired app-open ad is not available, on either network: the banners stay on screen, no
// show is attempted, and a fresh ad is loaded instead (with expiry this is the common path).
TEST_F(AppOpen, AnExpiredAdLeavesTheBannersAndLoadsAFreshOne) {
  struct Case {
    const char* network;
    bool admobServes;
  };
  for (const Case c : {Case{"admob", true}, Case{"max", false}}) {
    SCOPED_TRACE(c.network);
    prefs::PlayerPrefs::DeleteAll();  // a first launch: no app-open ad shows by itself
    AdsRemoteSettings remote;
    remote.UseAdmobAppopen = c.admobServes;
    StoreRemote(remote);
    const nlohmann::json expiring = {{"app_open", {{"expiry_s", 1}}}};
    Launch({{"max", Quick(expiring)}, {"admob", Quick(expiring)}});
    services::CallLog& log = c.admobServes ? AdMobLog() : MaxLog();
    const std::string loadOp = c.admobServes ? "load" : "loadAd";
    ASSERT_TRUE(RunUntil([&] { return Count(log, "loaded", "format", "app_open") == 1; }));
    ads->ShowBanner();
    ASSERT_TRUE(RunUntil([&] { return BannersOnScreen() == 1; }));
    Seconds(1.5f);  // the loaded ad has expired
    const int loads = Count(log, loadOp, "format", "app_open");
    ads->ShowAppOpen();
    Seconds(0.5f);
    EXPECT_EQ(Shows("app_open", c.network), 0);
    EXPECT_TRUE(ads->BannerStatus());
    EXPECT_EQ(BannersOnScreen(), 1);
    EXPECT_EQ(Count(log, loadOp, "format", "app_open"), loads + 1);
    Quit();
  }
}

// An AdMob app-open load that never fills ends with its time-out: while it is in flight no second
// load starts; once the time-out is reported the next ShowAppOpen requests again.
TEST_F(AppOpen, ALoadTimeOutClearsLoadingAppOpen) {
  Launch({{"admob", Quick({{"app_open", {{"timeout_ms", 2000}}}})}});
  AdMobSim().Script("app_open.load", {{"fill", false}, {"error", "timeout"}});
  ASSERT_TRUE(RunUntil([&] { return Count(AdMobLog(), "load", "format", "app_open") == 1; }));
  Frames(1);
  EXPECT_TRUE(ads->Admob->LoadingAppOpen);
  ads->ShowAppOpen();
  EXPECT_EQ(Count(AdMobLog(), "load", "format", "app_open"), 1);

  ASSERT_TRUE(RunUntil([&] { return Count(AdMobLog(), "loadFailed", "format", "app_open") == 1; }, 3.0f));
  Frames(1);
  EXPECT_EQ(AdMobLog().Entries("loadFailed")[0]["message"], "Request timed out.");
  EXPECT_FALSE(ads->Admob->LoadingAppOpen);
  Seconds(3.5f);  // past the delay the first attempt put before the next one
  ads->ShowAppOpen();
  EXPECT_EQ(Count(AdMobLog(), "load", "format", "app_open"), 2);
  EXPECT_TRUE(ads->Admob->LoadingAppOpen);
}

// A click on a banner or an MREC arrives on the network's thread and holds app-open ads off for
// NextAppOpenDelay of game time from the click.
TEST_F(AppOpen, ABannerOrMrecClickHoldsAppOpenAdsOff) {
  struct Case {
    const char* name;
    bool admobBanner;  // else MAX's view
    bool mrec;
  };
  for (const Case c :
       {Case{"AdMob banner", true, false}, Case{"MAX banner", false, false}, Case{"MAX MREC", false, true}}) {
    SCOPED_TRACE(c.name);
    AdsRemoteSettings remote;
    remote.UseAdmobCollapsible = c.admobBanner;  // the first banner is AdMob's collapsible one
    StoreRemote(remote);
    Launch({{"max", Quick()}, {"admob", Quick()}});
    Seconds(2.5f);  // both networks started, MAX's views loaded
    if (c.mrec)
      ads->ShowMREC();
    else
      ads->ShowBanner();
    Seconds(0.5f);
    ASSERT_EQ(sdk::AdScreen::Visible(c.admobBanner ? "admob" : "max", c.mrec ? "mrec" : "banner"), 1);
    ASSERT_LT(ads->AppOpenTimer(), engine::Time::time());

    if (c.admobBanner)
      AdMobSim().ClickBanners();
    else
      MaxSim().ClickAdViews();
    Frames(2);
    const float clickedAt = engine::Time::time();
    EXPECT_NEAR(ads->AppOpenTimer(), clickedAt + 5.0f, 0.05f);
    const float held = ads->AppOpenTimer();
    Seconds(4.8f);
    ads->ShowAppOpen();  // still within the delay: refused
    EXPECT_EQ(ads->AppOpenTimer(), held);
    Seconds(0.3f);
    ads->ShowAppOpen();
    EXPECT_GT(ads->AppOpenTimer(), held);
    Quit();
  }
}

}  // namespace
}  // namespace ads_test
