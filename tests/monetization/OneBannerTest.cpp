// At most one banner on screen, judged by the ad screen after every frame of every sequence of
// shows, hides, hand-overs and the collapsible phase; the phase ends on every way out of it; and
// each AdMob banner impression is reported, to every analytics service, as the view that earned
// it (the collapsible one as collapsible, its refreshes as ordinary banners).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "state/PrefKeys.h"

namespace ads_test {
namespace {

class OneBanner : public AdsFixture {
 protected:
  // Runs `seconds` frame by frame and keeps the most banners seen on screen in any frame.
  void Watch(float seconds) {
    const double until = E().clock().unscaledTime + static_cast<double>(seconds);
    while (E().clock().unscaledTime < until) {
      Frames(1);
      most_ = std::max(most_, BannersOnScreen());
    }
  }
  int most_ = 0;
};

struct Step {
  enum class Op { Show, Hide, Destroy, HideAll, ResumeAll, Wait } op;
  float seconds = 0.0f;  // Wait
};

struct SequenceCase {
  const char* name;
  bool secondLaunch;  // the store holds an earlier run's settings (collapsible on)
  std::vector<Step> steps;
  int finallyOnScreen;
};

void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class OneBannerSequence : public OneBanner, public ::testing::WithParamInterface<SequenceCase> {};

Step Show() { return {Step::Op::Show}; }
Step Hide() { return {Step::Op::Hide}; }
Step Destroy() { return {Step::Op::Destroy}; }
Step HideAll() { return {Step::Op::HideAll}; }
Step ResumeAll() { return {Step::Op::ResumeAll}; }
Step Wait(float s) { return {Step::Op::Wait, s}; }

TEST_P(OneBannerSequence, NeverShowsTwoBannersInAnyFrame) {
  const SequenceCase& c = GetParam();
  if (c.secondLaunch) {
    prefs::PlayerPrefs::SetString(PrefKeys::Remote_AdSettings, AdsRemoteSettings{}.ToJson());
    prefs::PlayerPrefs::SetInt(PrefKeys::FirstLaunch, 1);
  }
  // MAX refreshes every 10 s, AdMob every 20 s; no app-open ad covers the banners.
  Launch({{"admob", {{"banner", {{"refresh_s", 20}}}}}}, [](AdsManager& m) { m.ShowAppopenOnLoad = false; });
  for (const Step& s : c.steps) {
    switch (s.op) {
      case Step::Op::Show:
        ads->ShowBanner();
        break;
      case Step::Op::Hide:
        ads->HideBanner();
        break;
      case Step::Op::Destroy:
        ads->DestroyBanner();
        break;
      case Step::Op::HideAll:
        ads->HideAllBanners();
        break;
      case Step::Op::ResumeAll:
        ads->ResumeAllBanners();
        break;
      case Step::Op::Wait:
        break;
    }
    most_ = std::max(most_, BannersOnScreen());
    Watch(s.op == Step::Op::Wait ? s.seconds : 0.0f);
  }
  EXPECT_LE(most_, 1);
  EXPECT_EQ(BannersOnScreen(), c.finallyOnScreen);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, OneBannerSequence,
    ::testing::Values(
        // The level's banner before either network has started, then the next level's: MAX's
        // banner was on screen when AdMob's collapsible one came.
        SequenceCase{"FreshInstallThenTheNextLevel", false, {Show(), Wait(5.0f), Show(), Wait(70.0f)}, 1},
        SequenceCase{"SecondLaunchThenTheNextLevel", true, {Show(), Wait(5.0f), Show(), Wait(70.0f)}, 1},
        // A scene reload during the collapsible phase asks for the banner again.
        SequenceCase{
            "ReloadDuringTheCollapsiblePhase", false, {Wait(2.5f), Show(), Wait(1.0f), Show(), Wait(40.0f)}, 1},
        SequenceCase{"AFullScreenAdDuringThePhase",
                     false,
                     {Wait(2.5f), Show(), Wait(1.0f), HideAll(), Wait(3.0f), ResumeAll(), Wait(40.0f)},
                     1},
        SequenceCase{"HiddenBeforeTheCollapsibleLoads",
                     false,
                     {Wait(2.5f), Show(), HideAll(), Wait(1.0f), ResumeAll(), Wait(40.0f)},
                     1},
        SequenceCase{
            "DestroyedDuringThePhase", false, {Wait(2.5f), Show(), Wait(1.0f), Destroy(), Show(), Wait(40.0f)}, 1},
        SequenceCase{"HiddenForGood", false, {Show(), Wait(5.0f), Show(), Wait(1.0f), Hide(), Wait(40.0f)}, 0}),
    [](const auto& p) { return std::string(p.param.name); });

// Every way out of the collapsible phase ends it, so the manager's hand-over works again: when
// MAX's banner then fails, AdMob's stands in.
TEST_F(OneBanner, EveryWayOutOfTheCollapsiblePhaseEndsItAndAdMobStandsInAgain) {
  struct Case {
    const char* name;
    std::function<void(AdsManager&)> leave;
  };
  const Case cases[] = {
      {"hidden before its first load", [](AdsManager& m) { m.HideAllBanners(); }},
      {"destroyed during the phase", [](AdsManager& m) { m.DestroyBanner(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Launch({}, [](AdsManager& m) { m.ShowAppopenOnLoad = false; });
    Watch(2.5f);  // both networks started, MAX's banner loaded (hidden)
    ads->ShowBanner();
    ASSERT_TRUE(ads->IsLoadingCollapsible());
    if (std::string(c.name).starts_with("destroyed")) Watch(1.0f);
    c.leave(*ads);
    EXPECT_FALSE(ads->IsLoadingCollapsible());
    // Every MAX refresh from now on fails; the game wants its banner.
    for (int i = 0; i < 10; ++i) MaxSim().Script("banner.load", {{"fill", false}});
    ads->ShowBanner();
    Watch(12.0f);  // past MAX's next refresh
    EXPECT_EQ(sdk::AdScreen::Visible("max", "banner"), 0);
    EXPECT_EQ(sdk::AdScreen::Visible("admob", "banner"), 1);
    EXPECT_LE(most_, 1);
    Quit();
  }
}

// The label each AdMob banner revenue report carries, in order, as one service recorded it.
std::vector<std::string> AdmobBannerLabels(services::CallLog& log, const std::string& op,
                                           const std::function<std::string(const nlohmann::ordered_json&)>& label) {
  std::vector<std::string> out;
  for (const auto& e : log.Entries(op)) {
    const std::string l = label(e);
    if (!l.empty()) out.push_back(l);
  }
  return out;
}

TEST_F(OneBanner, EachImpressionIsReportedAsTheViewThatEarnedIt) {
  Launch({{"admob", {{"banner", {{"refresh_s", 5}}}}}}, [](AdsManager& m) { m.ShowAppopenOnLoad = false; });
  Watch(2.5f);
  ads->ShowBanner();
  Watch(12.0f);  // the collapsible load, its first refresh (the phase ends), MAX takes over
  // What the network did: each paid banner load, collapsible or not.
  std::vector<std::string> expected;
  std::map<int, bool> collapsibleView;
  for (const auto& e : AdMobLog().Entries()) {
    if (e["op"] == "bannerLoaded") collapsibleView[e["view"].get<int>()] = e["collapsible"].get<bool>();
    if (e["op"] == "bannerPaid")
      expected.push_back(collapsibleView[e["view"].get<int>()] ? "CollapsibleBanner" : "Banner");
  }
  ASSERT_GE(expected.size(), 2u);
  EXPECT_EQ(expected[0], "CollapsibleBanner");
  EXPECT_EQ(expected[1], "Banner");
  Frames(2);  // the main-thread reports of the last impression
  const auto adjust = AdmobBannerLabels(R().adjust(), "trackAdRevenue", [](const nlohmann::ordered_json& e) {
    const std::string unit = e.value("adRevenueUnit", "");
    if (e.value("source", "") != "admob_sdk") return std::string();
    if (unit.starts_with("CollapsibleBanner_")) return std::string("CollapsibleBanner");
    return unit.starts_with("Banner_") ? std::string("Banner") : std::string();
  });
  const auto metrica = AdmobBannerLabels(R().appmetrica(), "reportAdRevenue", [](const nlohmann::ordered_json& e) {
    if (e.value("adNetwork", "") != "Admob_Native" || e.value("adType", "") != "banner") return std::string();
    return e.value("adPlacementName", "") == "collapsible" ? std::string("CollapsibleBanner") : std::string("Banner");
  });
  const auto firebase = AdmobBannerLabels(R().firebase(), "logEvent", [](const nlohmann::ordered_json& e) {
    const std::string text = e.dump();
    if (e.value("name", "") != "ad_impression") return std::string();
    if (text.find("Admob_CollapsibleBanner") != std::string::npos) return std::string("CollapsibleBanner");
    return text.find("Admob_Banner") != std::string::npos ? std::string("Banner") : std::string();
  });
  EXPECT_EQ(adjust, expected);
  EXPECT_EQ(metrica, expected);
  EXPECT_EQ(firebase, expected);
}

}  // namespace
}  // namespace ads_test
