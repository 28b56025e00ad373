// The two adapters against the simulated networks: a reward exactly once per show and only on
// the main thread, the banner hand-over judged by what is on screen, the collapsible phase,
// "npa" by the stored consent, and MAX's single retry.

#include <gtest/gtest.h>

#include <thread>

#include "AdsFixture.h"
#include "engine/MainThread.h"
#include "engine/Time.h"
#include "state/PrefKeys.h"

namespace ads_test {
namespace {

nlohmann::json Network(nlohmann::json formats) {
  nlohmann::json n = {{"initialize_ms", 10}};
  for (const char* f : {"interstitial", "rewarded", "app_open", "banner", "mrec"})
    n[f] = {{"latency_ms", 20}, {"watch_ms", 0}};
  for (auto& [k, v] : formats.items()) n[k].update(v);
  return n;
}

using Rewards = AdsFixture;

TEST_F(Rewards, EachShowGrantsItsRewardAtMostOnceOnTheMainThread) {
  struct Case {
    const char* name;
    bool maxFills;        // else MAX has nothing and AdMob serves
    nlohmann::json show;  // the scripted show
    int rewards;
  };
  const Case cases[] = {
      {"MAX reward", true, nlohmann::json::object(), 1},     {"MAX display failure", true, {{"fail", true}}, 1},
      {"MAX closed early", true, {{"reward", false}}, 0},    {"AdMob reward", false, nlohmann::json::object(), 1},
      {"AdMob closed early", false, {{"reward", false}}, 0}, {"AdMob show failure", false, {{"fail", true}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Launch({{"max", Network({{"rewarded", {{"fill", c.maxFills ? 1.0 : 0.0}}}})}});
    // Once nothing covers the game (a later launch's app-open ad shows itself on load): the
    // player cannot ask for a video under another full-screen ad.
    ASSERT_TRUE(RunUntil(
        [&] {
          return ads->HasRewarded() && (!c.maxFills || ads->Applovin->HasRewarded(false)) &&
                 !sdk::AdScreen::FullScreenShowing();
        },
        10.0f));
    (c.maxFills ? static_cast<services::SimulatedService&>(MaxSim()) : AdMobSim()).Script("rewarded.show", c.show);
    int rewards = 0;
    bool onMain = true;
    ASSERT_TRUE(ads->ShowRewarded(
        [&] {
          ++rewards;
          onMain = onMain && engine::MainThread::IsCurrent();
        },
        "rewarded"));
    Seconds(2.0f);
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_TRUE(onMain);
    EXPECT_EQ(Shows("rewarded", c.maxFills ? "max" : "admob"), 1);
  }
}

// A reward still due from video A is A's, even when B is asked for before it arrives. B's video
// cannot open over A's (one full-screen ad at a time), so B earns nothing; C, asked for once A has
// gone, earns C's.
TEST_F(Rewards, ALaterRequestCannotTakeOverAPendingReward) {
  Launch({{"max", Network({{"rewarded", {{"watch_ms", 2000}}}})},
          {"admob", Network({{"rewarded", {{"watch_ms", 2000}}}})}});
  ASSERT_TRUE(RunUntil([&] { return ads->Applovin->HasRewarded(false) && ads->Admob->HasRewarded(false); }, 10.0f));
  std::vector<std::string> granted;
  ASSERT_TRUE(ads->ShowRewarded([&] { granted.push_back("A"); }, "rewarded"));
  Seconds(1.6f);
  ASSERT_TRUE(ads->ShowRewarded([&] { granted.push_back("B"); }, "rewarded"));  // MAX is busy: AdMob
  Seconds(3.0f);
  EXPECT_EQ(granted, (std::vector<std::string>{"A"}));
  EXPECT_EQ(Count(AdMobLog(), "failedToShow", "format", "rewarded"), 1);
  ASSERT_TRUE(RunUntil([&] { return ads->HasRewarded(); }, 10.0f));
  ASSERT_TRUE(ads->ShowRewarded([&] { granted.push_back("C"); }, "rewarded"));
  ASSERT_TRUE(RunUntil([&] { return granted.size() == 2; }, 10.0f));
  EXPECT_EQ(granted, (std::vector<std::string>{"A", "C"}));
}

// The game's reward checks its own scene objects: a reload during the video leaves it nothing to
// touch, and it still runs once (the stored part of a reward is kept).
TEST_F(Rewards, ARewardArrivingAfterASceneReloadFindsItsObjectsGone) {
  Launch({{"max", Network({{"rewarded", {{"watch_ms", 500}}}})}});
  ASSERT_TRUE(WarmUp(E(), *ads));
  auto& panel = engine::GameObject::Create("Panel");
  engine::Ref<engine::GameObject> target(&panel);
  int ran = 0, touched = 0;
  ASSERT_TRUE(ads->ShowRewarded(
      [&, target] {
        ++ran;
        if (target) ++touched;
      },
      "rewarded"));
  engine::Destroy(panel);
  Seconds(1.0f);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(touched, 0);
}

using Banners = AdsFixture;

// Which network's banner is on screen after each MAX banner load or failure, with the banner
// wanted and not wanted. Collapsible off, so the first banner takes the MAX path.
TEST_F(Banners, TheSlotFollowsEveryMaxBannerLoadAndFailure) {
  AdsRemoteSettings remote;
  remote.UseAdmobCollapsible = false;
  remote.BannerRefreshRate = 2;
  prefs::PlayerPrefs::SetString(PrefKeys::Remote_AdSettings, remote.ToJson());
  Launch();
  for (const bool fill : {false, true, false, true}) MaxSim().Script("banner.load", {{"fill", fill}});
  ads->ShowBanner();  // before MAX has started: AdMob waits too, the wish is kept
  EXPECT_TRUE(ads->BannerStatus());
  struct Step {
    bool wanted;
    int admob, max;
  };
  // MAX's first load comes at its start (~2.05 s), then every 2 s.
  const Step steps[] = {{true, 1, 0}, {true, 0, 1}, {true, 1, 0}, {false, 0, 0}};
  float at = 2.3f;
  for (const Step& s : steps) {
    if (!s.wanted) ads->HideBanner();
    ASSERT_TRUE(RunUntil([&] { return engine::Time::unscaledTime() >= at; }));
    if (s.admob == 1 && sdk::AdScreen::Visible("admob", "banner") == 0)  // AdMob's own load takes a moment
      Seconds(0.1f);
    EXPECT_EQ(sdk::AdScreen::Visible("admob", "banner"), s.admob) << "at " << at;
    EXPECT_EQ(sdk::AdScreen::Visible("max", "banner"), s.max) << "at " << at;
    at += 2.0f;
  }
}

// The first banner is AdMob's collapsible one; its first refresh ends the phase and 3 s later the
// MAX banner takes the slot.
TEST_F(Banners, TheCollapsibleBannerHandsOverToMaxAfterItsFirstRefresh) {
  Launch({{"admob", Network({{"banner", {{"refresh_s", 5}}}})}});
  Seconds(2.5f);  // both networks started, the MAX banner loaded (hidden)
  ads->ShowBanner();
  Seconds(0.2f);
  const auto created = AdMobLog().Entries("bannerLoad");
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0]["extras"]["collapsible"], "bottom");  // BottomCenter is AdMob's Bottom
  EXPECT_EQ(created[0]["extras"]["npa"], "0");               // MAX's start stored personalised consent (region "Other")
  EXPECT_TRUE(ads->IsLoadingCollapsible());
  EXPECT_EQ(sdk::AdScreen::Visible("admob", "banner"), 1);
  EXPECT_EQ(sdk::AdScreen::Visible("max", "banner"), 0);
  Seconds(5.0f);  // the refresh: the phase ends
  EXPECT_FALSE(ads->IsLoadingCollapsible());
  EXPECT_EQ(sdk::AdScreen::Visible("admob", "banner"), 1);
  Seconds(3.1f);
  EXPECT_EQ(sdk::AdScreen::Visible("admob", "banner"), 0);
  EXPECT_EQ(sdk::AdScreen::Visible("max", "banner"), 1);
}

TEST_F(Banners, APositionMapsToAdMobsAndAnUnchangedOneMovesNothing) {
  const sdk::AdMobPosition expected[] = {
      sdk::AdMobPosition::TopLeft,    sdk::AdMobPosition::Top,    sdk::AdMobPosition::TopRight,
      sdk::AdMobPosition::Center,     sdk::AdMobPosition::Center, sdk::AdMobPosition::Center,
      sdk::AdMobPosition::BottomLeft, sdk::AdMobPosition::Bottom, sdk::AdMobPosition::BottomRight};
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(AdsManager::ToAdmobPosition(static_cast<sdk::MaxPosition>(i)), expected[i]) << i;
  EXPECT_EQ(AdsManager::ToAdmobPosition(static_cast<sdk::MaxPosition>(42)), sdk::AdMobPosition::Center);
  Launch();
  Seconds(2.5f);
  ads->RepositionBanner(ads->BannerPos);
  EXPECT_EQ(Count(MaxLog(), "updateAdViewPosition"), 0);
  ads->RepositionBanner(sdk::MaxPosition::TopRight);
  EXPECT_EQ(Count(MaxLog(), "updateAdViewPosition", "position", "TopRight"), 1);
}

TEST_F(Banners, HidingTwiceBeforeAResumeRemembersNothingVisible) {
  Launch();
  Seconds(2.5f);
  ads->ShowBanner();
  ads->HideAllBanners();
  EXPECT_TRUE(ads->BannerWasActive);
  ads->HideAllBanners();
  EXPECT_FALSE(ads->BannerWasActive);
  ads->ResumeAllBanners();
  EXPECT_FALSE(ads->BannerStatus());
}

// An app-open ad shown by itself on load is marked as showing at once: a resume's request before
// the SDK reports it open does not show it again, and the banner comes back when it closes.
TEST_F(Banners, AnAppOpenAdShowsOnceAndTheBannerReturnsWhenItCloses) {
  prefs::PlayerPrefs::SetInt(PrefKeys::FirstLaunch, 1);  // a second launch: the auto-show acts
  Launch({{"admob", Network({{"app_open", {{"watch_ms", 300}}}})}});
  Frames(1);
  ads->ShowBanner();
  ASSERT_TRUE(RunUntil([&] { return Shows("app_open") == 1; }));
  ads->Admob->ShowAppOpen();  // before the opened event
  EXPECT_EQ(Shows("app_open"), 1);
  EXPECT_TRUE(sdk::AdScreen::FullScreenShowing());
  EXPECT_FALSE(ads->BannerStatus());
  Seconds(0.6f);
  EXPECT_FALSE(sdk::AdScreen::FullScreenShowing());
  EXPECT_TRUE(ads->BannerStatus());
  EXPECT_EQ(Shows("app_open"), 1);
  Seconds(0.5f);
  EXPECT_EQ(sdk::AdScreen::Visible("admob", "banner") + sdk::AdScreen::Visible("max", "banner"), 1);
}

// An MREC whose load fails while it is shown hides, stays hidden through the next good refresh,
// and shows again only when the game asks.
TEST_F(Banners, AnMrecThatFailsWhileShownWaitsForTheGameToAskAgain) {
  AdsRemoteSettings remote;
  remote.MRecRefreshRate = 2;
  prefs::PlayerPrefs::SetString(PrefKeys::Remote_AdSettings, remote.ToJson());
  Launch();
  for (const bool fill : {true, false, true}) MaxSim().Script("mrec.load", {{"fill", fill}});
  Seconds(2.3f);
  ads->ShowMREC();
  EXPECT_EQ(sdk::AdScreen::Visible("max", "mrec"), 1);
  const auto created = MaxLog().Entries("setAdViewExtraParameter");
  bool refresh = false;
  for (const auto& e : created)
    refresh = refresh || (e["format"] == "mrec" && e["key"] == "ad_refresh_seconds" && e["value"] == "2");
  EXPECT_TRUE(refresh);
  Seconds(2.0f);
  EXPECT_EQ(sdk::AdScreen::Visible("max", "mrec"), 0);
  EXPECT_FALSE(ads->Applovin->MrecStatus);
  Seconds(2.0f);
  EXPECT_EQ(sdk::AdScreen::Visible("max", "mrec"), 0);
  ads->ShowMREC();
  EXPECT_EQ(sdk::AdScreen::Visible("max", "mrec"), 1);
}

using Requests = AdsFixture;

// Every AdMob request carries "npa" from the stored consent, read before MAX starts this run.
TEST_F(Requests, NpaFollowsTheStoredConsent) {
  struct Case {
    int stored;  // -1: absent
    const char* npa;
  };
  for (const Case c : {Case{-1, "1"}, Case{0, "1"}, Case{1, "0"}, Case{2, "1"}}) {
    SCOPED_TRACE(c.stored);
    prefs::PlayerPrefs::DeleteKey(PrefKeys::Consent_isPersonalized);
    if (c.stored >= 0) prefs::PlayerPrefs::SetInt(PrefKeys::Consent_isPersonalized, c.stored);
    Launch();
    Seconds(1.5f);  // AdMob has started and loaded; MAX not yet
    const auto loads = AdMobLog().Entries("load");
    ASSERT_GE(loads.size(), 3u);  // rewarded, interstitial, app-open (and what followed a shown app-open)
    for (const auto& l : loads) EXPECT_EQ(l["extras"]["npa"], c.npa) << l["format"];
    Quit();
  }
}

// MAX retries a failed interstitial load once, 2 s later, until a ready test finds an ad again.
TEST_F(Requests, MaxRetriesAFailedInterstitialLoadOnce) {
  Launch({{"max", Network({{"interstitial", {{"fill", 0.0}}}})}});
  Seconds(30.0f);
  const auto loads = MaxLog().Entries("loadAd");
  std::vector<double> times;
  for (const auto& l : loads)
    if (l["format"] == "interstitial") times.push_back(l["time"]);
  ASSERT_EQ(times.size(), 2u);
  EXPECT_NEAR(times[1] - times[0], 2.0 + 0.02, 0.02);  // the load's latency, then 2 s

  // Found ready, then a later load fails: the retry is armed again and happens once.
  Launch({{"max", Network({{"interstitial", {{"fill", 0.0}}}})}});
  MaxSim().Script("interstitial.load", {{"fill", true}});
  ASSERT_TRUE(RunUntil([&] { return ads->Applovin->HasInterstitial(false); }));
  ads->ShowInterstitial("interstitial", false);
  Seconds(20.0f);
  EXPECT_EQ(Count(MaxLog(), "loadAd", "format", "interstitial"), 3);  // first, after the show, one retry
}

TEST_F(Requests, WithAdMobServingAppOpenMaxLoadsNoneAndIsAskedForATabletOnce) {
  Launch();
  Seconds(3.0f);
  EXPECT_EQ(Count(MaxLog(), "loadAd", "format", "app_open"), 0);
  EXPECT_EQ(MaxSim().Subscriptions(sdk::MaxEvent::Loaded, sdk::MaxAdKind::AppOpen), 0);
  EXPECT_EQ(ads->GetBannerHeight(), 100);
  EXPECT_FALSE(ads->isTablet());
  EXPECT_EQ(Count(MaxLog(), "isTablet"), 1);
}

}  // namespace
}  // namespace ads_test
