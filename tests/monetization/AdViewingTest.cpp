// Who ends a full-screen ad. Before a viewer: it stays until its close control is pressed, which
// works only once it is up; a rewarded video pays only when watched to its reward; clicks on an
// ad, a banner or an MREC reach the game from the network's thread; the consent form's answer
// becomes MAX's purposes. Instant: every show pays and closes at once, one reward per show.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "AdsFixture.h"
#include "engine/Application.h"
#include "monetization/ConsentManager.h"
#include "monetization/ConsentSettings.h"
#include "state/PrefKeys.h"

namespace ads_test {
namespace {

using sdk::AdControl;
using sdk::AdScreen;
using sdk::AdViewing;

// Shows end as soon as they start.
nlohmann::json QuickUnwatched(nlohmann::json formats = nlohmann::json::object()) {
  return Quick(std::move(formats), 0);
}

class Viewing : public AdsFixture {
 protected:
  void TearDown() override { AdScreen::ResetStatics(); }

  // Starts both networks with `viewing` set, and waits until each holds the full-screen ads. No
  // app-open ad shows by itself on load: each case shows only the ad it asks for.
  void Start(AdViewing viewing, nlohmann::json behaviour = {{"admob", QuickUnwatched()}, {"max", QuickUnwatched()}}) {
    AdScreen::SetViewing(viewing);
    Launch(std::move(behaviour), [](AdsManager& m) { m.ShowAppopenOnLoad = false; });
    ASSERT_TRUE(WarmUp(E(), *ads));
    ASSERT_TRUE(RunUntil([&] { return ads->Admob->HasInterstitial(false); }));
  }
  // Shows one full-screen ad of `kind` on `network`.
  void ShowOn(
      const std::string& network, const std::string& kind, std::function<void()> reward = [] {}) {
    if (kind == "interstitial") ads->ShowInterstitial("interstitial", network == "admob");
    if (kind == "rewarded") {
      if (network == "admob") ads->Applovin->RewardedID.clear();  // MAX has nothing to offer
      ASSERT_TRUE(ads->ShowRewarded(std::move(reward), "rewarded"));
    }
    if (kind == "app_open") ads->ShowAppOpen();
  }
  std::string Up() {
    const auto ad = AdScreen::FullScreen();
    return ad ? ad->key : "";
  }
  services::CallLog& LogOf(const std::string& network) { return network == "max" ? MaxLog() : AdMobLog(); }
};

// Every full-screen format on each network stays up until its close control is pressed, and
// that control works only from its own moment on.
TEST_F(Viewing, AFullScreenAdClosesOnlyWhenItsCloseControlIsPressedOnceUp) {
  struct Case {
    const char* network;
    const char* kind;
    double closeAfter;
    const char* closeOp;
  };
  const Case cases[] = {
      {"max", "interstitial", 5.0, "hidden"}, {"admob", "interstitial", 5.0, "closed"},
      {"max", "rewarded", 15.0, "hidden"},    {"admob", "rewarded", 15.0, "closed"},
      {"admob", "app_open", 3.0, "closed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.network) + " " + c.kind);
    Start(AdViewing::Viewer);
    ShowOn(c.network, c.kind);
    const auto ad = AdScreen::FullScreen();
    ASSERT_TRUE(ad.has_value());
    EXPECT_EQ(ad->network, c.network);
    EXPECT_EQ(ad->kind, c.kind);
    EXPECT_DOUBLE_EQ(ad->closeAfter, c.closeAfter);
    EXPECT_FALSE(ad->closable);
    EXPECT_FALSE(AdScreen::Press(ad->key, AdControl::Close));
    Seconds(static_cast<float>(c.closeAfter) - 0.2f);
    EXPECT_FALSE(AdScreen::Press(ad->key, AdControl::Close)) << "refused before its moment";
    EXPECT_EQ(Up(), ad->key) << "a viewer's ad does not close by itself";
    Seconds(0.3f);
    EXPECT_TRUE(AdScreen::FullScreen()->closable);
    EXPECT_TRUE(AdScreen::Press(ad->key, AdControl::Close));
    EXPECT_TRUE(AdScreen::Press(ad->key, AdControl::Close)) << "still on screen until the network closes it";
    Frames(2);
    EXPECT_EQ(Up(), "");
    EXPECT_EQ(LogOf(c.network).Entries(c.closeOp).size(), 1u) << "a second press posts no second close";
    Quit();
  }
}

// A rewarded video pays once it has been watched to its reward, and never when closed earlier.
TEST_F(Viewing, ARewardedVideoPaysOnlyWhenWatchedToItsReward) {
  struct Case {
    const char* network;
    double closeAfterMs;  // the reward stays at 15 s
    float closeAt;        // seconds after the show
    int rewards;
  };
  const Case cases[] = {
      {"max", 15000, 15.2f, 1}, {"admob", 15000, 15.2f, 1}, {"max", 5000, 6.0f, 0}, {"admob", 5000, 6.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.network) + " closed at " + std::to_string(c.closeAt));
    const nlohmann::json rewarded = {{"rewarded", {{"close_after_ms", c.closeAfterMs}, {"reward_after_ms", 15000}}}};
    Start(AdViewing::Viewer, {{"admob", QuickUnwatched(rewarded)}, {"max", QuickUnwatched(rewarded)}});
    int rewards = 0;
    ShowOn(c.network, "rewarded", [&] { ++rewards; });
    const std::string key = Up();
    ASSERT_FALSE(key.empty());
    EXPECT_DOUBLE_EQ(AdScreen::FullScreen()->rewardAfter, 15.0);
    Seconds(c.closeAt);
    EXPECT_EQ(AdScreen::Find(key)->rewardEarned, c.rewards == 1);
    ASSERT_TRUE(AdScreen::Press(key, AdControl::Close));
    Seconds(12.0f);  // past the reward's moment for the one closed early
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_EQ(Up(), "");
    // The network records a reward only when one was earned.
    EXPECT_EQ(LogOf(c.network).Entries(std::string(c.network) == "max" ? "receivedReward" : "userEarnedReward").size(),
              static_cast<std::size_t>(c.rewards));
    Quit();
  }
}

// The reward is the first step after the video has gone, in both viewing modes: nothing of the
// game runs under the ad (a skip reward reloads the scene), and the network's next request comes
// after it.
TEST_F(Viewing, TheRewardRunsOnlyOnceTheVideoHasGone) {
  for (const AdViewing viewing : {AdViewing::Timed, AdViewing::Viewer}) {
    for (const char* network : {"max", "admob"}) {
      SCOPED_TRACE(std::string(network) + " " + sdk::ToString(viewing));
      const nlohmann::json rewarded = {
          {"rewarded", {{"watch_ms", 2000}, {"close_after_ms", 3000}, {"reward_after_ms", 2000}}}};
      Start(viewing, {{"admob", QuickUnwatched(rewarded)}, {"max", QuickUnwatched(rewarded)}});
      const std::string loadOp = std::string(network) == "max" ? "loadAd" : "load";
      const int loadsBefore = Count(LogOf(network), loadOp, "format", "rewarded");
      int rewards = 0;
      bool underTheAd = false;
      int loadsAtReward = -1;
      ShowOn(network, "rewarded", [&] {
        ++rewards;
        underTheAd = AdScreen::FullScreenShowing();
        loadsAtReward = Count(LogOf(network), loadOp, "format", "rewarded");
      });
      const std::string key = Up();
      ASSERT_FALSE(key.empty());
      if (viewing == AdViewing::Viewer) {
        Seconds(3.2f);  // earned at 2 s, closable at 3 s: the video is still up
        EXPECT_EQ(rewards, 0) << "earned, but not delivered while the video is on screen";
        ASSERT_TRUE(AdScreen::Press(key, AdControl::Close));
      }
      ASSERT_TRUE(RunUntil([&] { return rewards == 1; }, 5.0f));
      EXPECT_FALSE(underTheAd);
      EXPECT_EQ(loadsAtReward, loadsBefore) << "the reward comes before the next request";
      Quit();
    }
  }
}

// The simulated networks keep the documented contracts: with the device offline every load fails
// with a network error, and a full-screen ad cannot open over another one (on either network).
TEST_F(Viewing, TheSimulatedNetworksFailOfflineLoadsAndASecondFullScreenShow) {
  Start(AdViewing::Timed, {{"admob", QuickUnwatched({{"interstitial", {{"watch_ms", 2000}}}})},
                           {"max", QuickUnwatched({{"interstitial", {{"watch_ms", 2000}}}})}});
  // A second show while one is up fails, and the first stays on screen.
  ads->Applovin->ShowInterstitial();
  const std::string first = Up();
  ASSERT_FALSE(first.empty());
  ads->Admob->ShowInterstitial();
  Frames(2);
  EXPECT_EQ(Up(), first);
  EXPECT_EQ(Count(AdMobLog(), "failedToShow", "format", "interstitial"), 1);
  EXPECT_EQ(Count(AdMobLog(), "opened", "format", "interstitial"), 0);
  Seconds(2.5f);
  ASSERT_EQ(Up(), "");
  ads->Admob->ShowInterstitial();
  const std::string second = Up();
  ASSERT_FALSE(second.empty());
  ads->Applovin->ShowInterstitial();
  Frames(2);
  EXPECT_EQ(Up(), second);
  EXPECT_EQ(Count(MaxLog(), "displayFailed", "format", "interstitial"), 1);
  Seconds(2.5f);

  // Offline: loads on both networks fail as network errors, none fills.
  engine::Application::info().internetReachability = engine::NetworkReachability::NotReachable;
  Frames(1);  // the device's state reaches the networks with the frame
  const int admobLoaded = Count(AdMobLog(), "loaded"), maxLoaded = Count(MaxLog(), "loaded");
  AdMobSim().Load(sdk::AdMobFormat::Rewarded, "offline-unit", {}, {});
  MaxSim().LoadAd(sdk::MaxAdKind::Rewarded, "offline-unit");
  Seconds(1.0f);
  engine::Application::info().internetReachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
  EXPECT_EQ(Count(AdMobLog(), "loaded"), admobLoaded);
  EXPECT_EQ(Count(MaxLog(), "loaded"), maxLoaded);
  EXPECT_EQ(Count(AdMobLog(), "loadFailed", "message", "Network error."), 1);
  EXPECT_EQ(Count(MaxLog(), "loadFailed", "adUnit", "offline-unit"), 1);
}

// A click on the ad's body is the network's clicked event, once per click.
TEST_F(Viewing, AClickOnAFullScreenAdRaisesClickedOnce) {
  for (const char* network : {"max", "admob"}) {
    SCOPED_TRACE(network);
    Start(AdViewing::Viewer);
    ShowOn(network, "interstitial");
    ASSERT_TRUE(AdScreen::Press(Up(), AdControl::Click));
    Frames(1);
    const auto clicks = LogOf(network).Entries("clicked");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0]["thread"], network);
    Quit();
  }
}

// A banner or MREC click arrives on the network's thread and moves the app-open timer there; the
// collapsible banner's collapse control ends its phase as its expanded form closing does.
TEST_F(Viewing, BannerAndMrecClicksComeFromTheNetworkThreadAndCollapseEndsThePhase) {
  Start(AdViewing::Viewer);
  ads->ShowBanner();
  ads->ShowMREC();
  ASSERT_TRUE(RunUntil([] { return AdScreen::Visible("admob", "banner") == 1 && AdScreen::Visible("max", "mrec"); }));
  std::string banner, mrec;
  for (const auto& item : AdScreen::Current()) (item.kind == "banner" ? banner : mrec) = item.key;
  Seconds(3.0f);
  const float before = ads->AppOpenTimer();
  ASSERT_TRUE(AdScreen::Press(banner, AdControl::Click));
  Frames(1);
  const auto bannerClicks = AdMobLog().Entries("bannerClicked");
  ASSERT_EQ(bannerClicks.size(), 1u);
  EXPECT_EQ(bannerClicks[0]["thread"], "admob");
  EXPECT_GT(ads->AppOpenTimer(), before + 2.5f);
  ASSERT_TRUE(AdScreen::Press(mrec, AdControl::Click));
  Frames(1);
  const auto mrecClicks = MaxLog().Entries("adViewClicked");
  ASSERT_EQ(mrecClicks.size(), 1u);
  EXPECT_EQ(mrecClicks[0]["thread"], "max");
  EXPECT_EQ(mrecClicks[0]["format"], "mrec");

  ASSERT_TRUE(ads->IsLoadingCollapsible());
  ASSERT_TRUE(AdScreen::Find(banner)->collapsible);
  ASSERT_TRUE(AdScreen::Press(banner, AdControl::Collapse));
  Frames(2);
  EXPECT_FALSE(ads->IsLoadingCollapsible());
  Seconds(3.1f);
  EXPECT_EQ(AdScreen::Visible("admob", "banner"), 0);
  EXPECT_EQ(AdScreen::Visible("max", "banner"), 1);
}

// The consent form (at the privacy button, and at SDK start when the flow asks for it) asks
// about purposes 1 to 11; its answer is what MAX then reports, so it decides the stored flags.
// One form at a time: a second flow while one waits fails.
TEST_F(Viewing, TheConsentFormsAnswerBecomesMaxsPurposes) {
  const std::map<int, bool> seven = {{1, true}, {2, true}, {3, true}, {4, true}, {7, true}, {9, true}, {10, true}};
  std::map<int, bool> allButTen = seven;
  allButTen[10] = false;
  struct Case {
    const char* name;
    std::map<int, bool> answer;
    bool personalized;
  };
  const Case cases[] = {{"the seven granted", seven, true}, {"purpose 10 denied", allButTen, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdScreen::SetViewing(AdViewing::Viewer);
    Launch({{"max", {{"initialize_ms", 10}, {"consent", {{"geography", "Gdpr"}, {"purposes", "11111111111"}}}}}});
    auto& settings = engine::GameObject::Create("Privacy").AddComponent<ConsentSettings>();
    Seconds(2.5f);
    ASSERT_TRUE(ConsentManager::isPersonalized());
    settings.OpenSettings();
    Seconds(1.0f);
    ASSERT_TRUE(AdScreen::ConsentForm().has_value()) << "the form waits for its answer";
    EXPECT_EQ(AdScreen::ConsentForm()->purposes, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_TRUE(settings.isLoading);
    ASSERT_TRUE(AdScreen::AnswerConsentForm(c.answer));
    Frames(2);
    EXPECT_FALSE(settings.isLoading);
    EXPECT_EQ(ConsentManager::isPersonalized(), c.personalized);
    const auto done = MaxLog().Entries("consentFlowCompleted");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0]["thread"], "max");
    EXPECT_EQ(done[0]["result"], "custom");
    Quit();
  }

  // At SDK start the flow comes first: MAX reports its start only once the form is answered.
  prefs::PlayerPrefs::DeleteAll();
  AdScreen::SetViewing(AdViewing::Viewer);
  Launch({{"max",
           {{"initialize_ms", 10},
            {"consent", {{"geography", "Gdpr"}, {"purposes", "11111111111"}, {"flow_at_start", true}}}}}});
  auto& privacy = engine::GameObject::Create("Privacy").AddComponent<ConsentSettings>();
  Seconds(4.0f);
  ASSERT_TRUE(AdScreen::ConsentForm().has_value());
  EXPECT_TRUE(MaxLog().Entries("sdkInitialized").empty());
  // The privacy button meanwhile: its flow fails at once and leaves the waiting form alone.
  privacy.OpenSettings();
  Frames(2);
  EXPECT_FALSE(privacy.isLoading);
  EXPECT_EQ(MaxLog().Entries("consentFlowCompleted").at(0)["result"], "error");
  ASSERT_TRUE(AdScreen::AnswerConsentForm({}));  // nothing granted
  Seconds(0.5f);
  EXPECT_EQ(MaxLog().Entries("sdkInitialized").size(), 1u);
  EXPECT_EQ(MaxLog().Entries("consentFlowCompleted").at(1)["result"], "reject_all");
  EXPECT_TRUE(ConsentManager::isEurArea());
  EXPECT_FALSE(ConsentManager::isPersonalized());
}

// The privacy button reopens the form on the answers saved last time, not with every purpose
// off; the first form, at the SDK's start, still starts with nothing granted.
TEST_F(Viewing, AReopenedConsentFormShowsTheSavedChoices) {
  AdScreen::SetViewing(AdViewing::Viewer);
  Launch({{"max",
           {{"initialize_ms", 10},
            {"consent", {{"geography", "Gdpr"}, {"purposes", "11111111111"}, {"flow_at_start", true}}}}}});
  auto& settings = engine::GameObject::Create("Privacy").AddComponent<ConsentSettings>();
  Seconds(4.0f);
  ASSERT_TRUE(AdScreen::ConsentForm().has_value());
  EXPECT_TRUE(AdScreen::ConsentForm()->saved.empty()) << "the first form assumes nothing";
  const std::map<int, bool> answer = {{1, true}, {2, false}, {3, true}, {7, true}, {10, true}};
  ASSERT_TRUE(AdScreen::AnswerConsentForm(answer));
  Seconds(1.0f);
  settings.OpenSettings();
  Seconds(1.0f);
  ASSERT_TRUE(AdScreen::ConsentForm().has_value());
  std::map<int, bool> expected;
  for (int p = 1; p <= 11; ++p) expected[p] = answer.count(p) && answer.at(p);
  EXPECT_EQ(AdScreen::ConsentForm()->saved, expected);
  ASSERT_TRUE(AdScreen::AnswerConsentForm(expected));
  Frames(2);
}

// Without a viewer, the flow at start answers from the behaviour file before the SDK starts.
TEST_F(Viewing, WithoutAViewerTheFlowAtStartAnswersFromTheBehaviour) {
  for (const AdViewing viewing : {AdViewing::Timed, AdViewing::Instant}) {
    SCOPED_TRACE(sdk::ToString(viewing));
    prefs::PlayerPrefs::DeleteAll();
    AdScreen::SetViewing(viewing);
    Launch(
        {{"max",
          {{"initialize_ms", 10},
           {"consent",
            {{"geography", "Gdpr"}, {"purposes", "11111111111"}, {"flow_at_start", true}, {"flow", "reject_all"}}}}}});
    Seconds(4.0f);
    EXPECT_FALSE(AdScreen::ConsentForm().has_value());
    EXPECT_LT(MaxLog().Entries("consentFlowCompleted").at(0)["seq"], MaxLog().Entries("sdkInitialized").at(0)["seq"]);
    EXPECT_FALSE(ConsentManager::isPersonalized());
    Quit();
  }
}

// Instant: loads fill whatever the fill rate, and each show opens, pays, rewards and closes in
// the same frame, in the network's order, with one reward per show.
TEST_F(Viewing, InstantShowsPayAndCloseAtOnceWithOneRewardEach) {
  struct Case {
    const char* network;
    std::vector<std::string> order;
  };
  const Case cases[] = {{"max", {"displayed", "revenuePaid", "receivedReward", "hidden"}},
                        {"admob", {"opened", "paid", "userEarnedReward", "closed"}}};
  const nlohmann::json empty = {{"rewarded", {{"fill", 0.0}, {"show_fail", 1.0}}}, {"interstitial", {{"fill", 0.0}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.network);
    Start(AdViewing::Instant, {{"admob", QuickUnwatched(empty)}, {"max", QuickUnwatched(empty)}});
    int rewards = 0;
    for (int show = 1; show <= 2; ++show) {
      ShowOn(c.network, "rewarded", [&] { ++rewards; });
      Frames(1);
      EXPECT_EQ(Up(), "");
      Frames(1);
      EXPECT_EQ(rewards, show);
      Seconds(2.0f);  // the next video loads; the manager's debounce passes
    }
    std::vector<std::string> seen;
    for (const auto& e : LogOf(c.network).Lines()) {
      const auto line = nlohmann::json::parse(e);
      const std::string op = line.value("op", "");
      if (std::find(c.order.begin(), c.order.end(), op) != c.order.end() && seen.size() < c.order.size())
        seen.push_back(op);
    }
    EXPECT_EQ(seen, c.order);
    EXPECT_EQ((c.network == std::string("max") ? static_cast<sdk::sim::SimAdNetwork&>(MaxSim()) : AdMobSim())
                  .Shown("rewarded"),
              2);
    Quit();
  }
}

}  // namespace
}  // namespace ads_test
