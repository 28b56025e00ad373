// The small ad components scenes carry: the app-open cancellation on the player's first touch
// after a second, the rewarded button adapter, and the developer's test panel with its reward
// count; a reward that arrives after its component's scene went touches nothing.

#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "engine/Graphic.h"
#include "engine/SceneManager.h"
#include "monetization/AvoidAppOpen.h"
#include "monetization/RewardedAdAdapter.h"
#include "monetization/TestAds.h"
#include "state/PrefKeys.h"

namespace ads_test {
namespace {

class AdComponents : public AdsFixture {
 protected:
  AdComponents() { AvoidAppOpen::ResetStatics(); }
  ~AdComponents() override { AvoidAppOpen::ResetStatics(); }

  void Tap() {
    E().input().PointerDown(0, {100.0f, 100.0f});
    Frames(1);
    E().input().PointerUp(0);
    Frames(1);
  }
  bool AutoShowOn() { return ads->Admob->ShowAppOpenOnLoad && ads->Applovin->ShowAppOpenOnLoad(); }
  bool AutoShowOff() { return !ads->Admob->ShowAppOpenOnLoad && !ads->Applovin->ShowAppOpenOnLoad(); }
};

// A touch in the component's first second of real time cancels nothing; one after it switches the
// auto-show off on both networks, so the app-open ad that loads later is not shown by itself.
TEST_F(AdComponents, OnlyATouchAfterTheFirstSecondCancelsTheAppOpenAutoShow) {
  struct Case {
    float tapAt;
    bool cancels;
  };
  for (const Case c : {Case{0.9f, false}, Case{1.1f, true}}) {
    SCOPED_TRACE(c.tapAt);
    AvoidAppOpen::ResetStatics();
    prefs::PlayerPrefs::DeleteAll();
    prefs::PlayerPrefs::SetInt(PrefKeys::FirstLaunch, 1);  // a later launch: the auto-show is on
    Launch({{"admob", Quick({{"app_open", {{"latency_ms", 3000}}}})}});
    engine::GameObject& guard = engine::GameObject::Create("AvoidAppOpen");
    guard.AddComponent<AvoidAppOpen>();
    Seconds(c.tapAt - 2.0f * kStep);
    ASSERT_TRUE(AutoShowOn());
    Tap();
    EXPECT_EQ(AvoidAppOpen::flag, !c.cancels);
    EXPECT_EQ(guard.activeSelf(), !c.cancels);
    EXPECT_EQ(AutoShowOff(), c.cancels);
    Seconds(5.0f);  // AdMob's app-open ad loads about 4 s in
    EXPECT_EQ(Count(AdMobLog(), "loaded", "format", "app_open"), 1);
    EXPECT_EQ(Shows("app_open"), c.cancels ? 0 : 1);
    Quit();
  }
}

// Once cancelled, a later instance (the next scene's) switches itself off on its first frame and
// never calls the manager again, whatever the player touches.
TEST_F(AdComponents, AfterTheCancellationALaterInstanceSwitchesItselfOff) {
  prefs::PlayerPrefs::SetInt(PrefKeys::FirstLaunch, 1);
  Launch();
  engine::GameObject::Create("First").AddComponent<AvoidAppOpen>();
  Seconds(1.2f);
  Tap();
  ASSERT_FALSE(AvoidAppOpen::flag);
  ASSERT_TRUE(AutoShowOff());

  ads->SetAppOpenAutoShow(true);  // so a second cancellation would show
  engine::GameObject& later = engine::GameObject::Create("Later");
  later.AddComponent<AvoidAppOpen>();
  Frames(1);
  EXPECT_FALSE(later.activeSelf());
  Seconds(1.5f);
  Tap();
  EXPECT_TRUE(AutoShowOn());
}

// The adapter's listeners run once each, in order, when the reward is earned; with none wired the
// reward is spent without a word.
TEST_F(AdComponents, TheRewardedAdapterRunsItsListenersOrSpendsTheRewardSilently) {
  for (const int listeners : {2, 0}) {
    SCOPED_TRACE(listeners);
    Launch({{"max", Quick()}, {"admob", Quick()}});
    ASSERT_TRUE(WarmUp(E(), *ads));
    auto& adapter = engine::GameObject::Create("RewardButton").AddComponent<RewardedAdAdapter>();
    adapter.PlacementName = "pen_unlock";
    std::vector<int> ran;
    for (int i = 0; i < listeners; ++i) adapter.OnRewardComplete.Add([&ran, i] { ran.push_back(i); });
    adapter.CallRewardedAd();
    Seconds(1.0f);
    EXPECT_EQ(Shows("rewarded"), 1);
    EXPECT_EQ(Count(MaxLog(), "receivedReward"), 1);
    EXPECT_EQ(ran, (listeners == 2 ? std::vector<int>{0, 1} : std::vector<int>{}));
    EXPECT_EQ(AnalyticsManager::PlacementName, std::optional<std::string>("pen_unlock"));
    EXPECT_TRUE(Toasts().empty());
    EXPECT_FALSE(ads->OnRewardComplete);
    Quit();
  }
}

// Every panel button reaches its manager operation; three earned rewards read "Reward Count : 3".
TEST_F(AdComponents, TheTestPanelDrivesTheManagerAndCountsItsRewards) {
  Launch({{"max", Quick()}, {"admob", Quick()}});
  ASSERT_TRUE(WarmUp(E(), *ads));
  engine::GameObject& panelObject = engine::GameObject::Create("TestAds");
  auto& panel = panelObject.AddComponent<TestAds>();
  panel.RewardCounter =
      &engine::GameObject::Create("RewardCounter", &panelObject.transform()).AddComponent<engine::Text>();
  for (int i = 0; i < 3; ++i) {
    panel.ShowRewarded();
    Seconds(1.6f);  // watched, and past the manager's 1.5 s between rewarded requests
  }
  EXPECT_EQ(panel.rewardCount, 3);
  EXPECT_EQ(panel.RewardCounter->text, "Reward Count : 3");
  EXPECT_EQ(AnalyticsManager::PlacementName, std::optional<std::string>("TestAds_Count"));

  Seconds(9.0f);  // past the interstitial delay the last video put in place
  panel.ShowInterstitial();
  EXPECT_EQ(Shows("interstitial"), 1);
  EXPECT_EQ(AnalyticsManager::PlacementName, std::optional<std::string>("test_ads"));
  Seconds(1.0f);
  panel.BannerShow();
  EXPECT_TRUE(ads->BannerStatus());
  panel.BannerHide();
  EXPECT_FALSE(ads->BannerStatus());
  panel.MrecShow();
  EXPECT_TRUE(ads->Applovin->MrecStatus);
  panel.MrecHide();
  EXPECT_FALSE(ads->Applovin->MrecStatus);
  panel.MrecShow();
  panel.MrecDestroy();
  EXPECT_FALSE(ads->Applovin->mrecCreated);
  panel.BannerShow();
  panel.BannerDestroy();
  EXPECT_FALSE(ads->Applovin->bannerCreated);
  EXPECT_FALSE(ads->Admob->HasBannerView());
  const float before = ads->AppOpenTimer();
  panel.ShowPrivacyPolicy();  // no address configured here: the toast says so
  EXPECT_GT(ads->AppOpenTimer(), before);
  EXPECT_EQ(Toasts().back(), "PrivacyPolicy is missing!");
}

// A rewarded video that spans a reload of the panel's scene: its reward finds the panel gone and
// counts nowhere, neither on the old panel nor on the new scene's; the rewarded adapter's listener
// does not run either.
TEST_F(AdComponents, ARewardAfterTheComponentsSceneUnloadedDoesNothing) {
  Launch({{"max", Quick({{"rewarded", {{"watch_ms", 1000}}}})}, {"admob", Quick()}});
  int builds = 0;
  engine::SceneManager::Register("AdsPanelScene", [&builds](engine::Scene&) {
    ++builds;
    engine::GameObject& go = engine::GameObject::Create("TestAds");
    go.AddComponent<TestAds>().RewardCounter = &go.AddComponent<engine::Text>();
    go.AddComponent<RewardedAdAdapter>();
  });
  engine::SceneManager::LoadScene("AdsPanelScene");
  ASSERT_TRUE(WarmUp(E(), *ads));
  ASSERT_EQ(builds, 1);

  auto* panel = engine::GameObject::Find("TestAds")->GetComponent<TestAds>();
  panel->ShowRewarded();
  Frames(1);
  panel->ReloadScene();
  Frames(2);
  ASSERT_EQ(builds, 2);
  Seconds(1.5f);
  EXPECT_EQ(Count(MaxLog(), "receivedReward"), 1);
  auto* fresh = engine::GameObject::Find("TestAds")->GetComponent<TestAds>();
  EXPECT_EQ(fresh->rewardCount, 0);
  EXPECT_EQ(fresh->RewardCounter->text, "");

  int listened = 0;
  auto* adapter = fresh->gameObject().GetComponent<RewardedAdAdapter>();
  adapter->OnRewardComplete.Add([&listened] { ++listened; });
  adapter->CallRewardedAd();
  Frames(1);
  engine::SceneManager::LoadScene("AdsPanelScene");
  Seconds(1.5f);
  EXPECT_EQ(Count(MaxLog(), "receivedReward"), 2);
  EXPECT_EQ(listened, 0);
}

}  // namespace
}  // namespace ads_test
