// The service monitor's view of the simulated services, read from their records while the ads
// manager runs on them (each unit's state through a load, a show and its close; a failed load;
// consent as told; the timeline and its filter), and the monitor's switches acting on the
// networks (no fill for a format, one network only, the consent geography) and noting
// themselves in the call logs.

#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "sdk/sim/ServiceMonitorModel.h"
#include "services/RecordFeed.h"

namespace ads_test {
namespace {

nlohmann::json Fast() {
  nlohmann::json n = {{"initialize_ms", 10}};
  for (const char* f : {"interstitial", "rewarded", "app_open", "banner", "mrec"})
    n[f] = {{"latency_ms", 250}, {"watch_ms", 500}};
  return n;
}

class ServiceMonitorTest : public AdsFixture {
 protected:
  void Start(nlohmann::json behaviour = {{"max", Fast()}, {"admob", Fast()}}) {
    feed = std::make_shared<services::RecordFeed>();
    Launch(std::move(behaviour), [this](AdsManager&) { R().host().SetFeed(feed); });
    view = std::make_unique<sdk::sim::ServiceMonitorModel>(
        feed, std::map<std::pair<std::string, std::string>, double>{{{"max", "interstitial"}, 60.0}});
  }
  sdk::sim::AdUnitState Unit(const std::string& network, const std::string& format) {
    view->Update();
    for (const auto& u : view->Units())
      if (u.network == network && u.format == format) return u;
    return {};
  }
  std::shared_ptr<services::RecordFeed> feed;
  std::unique_ptr<sdk::sim::ServiceMonitorModel> view;
};

TEST_F(ServiceMonitorTest, FollowsAnInterstitialFromItsLoadThroughItsShowToItsClose) {
  Start();
  ASSERT_TRUE(RunUntil([&] { return Unit("max", "interstitial").state == "loading"; }));
  ASSERT_TRUE(RunUntil([&] { return Unit("max", "interstitial").state == "loaded"; }));
  sdk::sim::AdUnitState u = Unit("max", "interstitial");
  EXPECT_NEAR(u.lastLatency, 0.25, 0.02);
  EXPECT_EQ(u.adUnit, "max-interstitial");
  EXPECT_NEAR(u.expiresAt - u.since, 60.0, 1e-9);
  EXPECT_EQ(sdk::sim::ServiceMonitorModel::StateAt(u, u.since + 61.0), "expired");

  ads->ShowInterstitial("test", false);
  ASSERT_TRUE(RunUntil([&] { return Unit("max", "interstitial").state == "showing"; }));
  EXPECT_GT(Unit("max", "interstitial").lastRevenue, 0.0);
  ASSERT_TRUE(RunUntil([&] { return Unit("max", "interstitial").state != "showing"; }));

  // The banner the manager shows is on screen, and the timeline holds every service's records
  // with a filter per service.
  ads->ShowBanner();
  EXPECT_TRUE(RunUntil([&] { return Unit("max", "banner").onScreen || Unit("admob", "banner").onScreen; }, 30.0f));
  const auto maxOnly = view->Timeline(200, "max");
  ASSERT_FALSE(maxOnly.empty());
  for (const auto& t : maxOnly) EXPECT_EQ(t.service, "max");
  EXPECT_GT(view->Timeline(200).size(), maxOnly.size());
  EXPECT_EQ(view->consentTold().count("max"), 1u);
}

TEST_F(ServiceMonitorTest, SwitchesFailTheLoadsTheyNameAndNoteThemselves) {
  // No fill for rewarded on both networks: their rewarded loads fail, interstitials still fill.
  Start();
  MaxSim().SetNoFill("rewarded", true);
  AdMobSim().SetNoFill("rewarded", true);
  ASSERT_TRUE(RunUntil([&] { return Unit("max", "rewarded").state == "failed"; }));
  EXPECT_EQ(Unit("max", "rewarded").error, "no fill");
  ASSERT_TRUE(RunUntil([&] { return Unit("admob", "rewarded").state == "failed"; }));
  ASSERT_TRUE(RunUntil([&] { return Unit("max", "interstitial").state == "loaded"; }));
  EXPECT_EQ(Count(MaxLog(), "monitorSwitch", "noFill", "rewarded"), 1);

  // MAX switched off: its loads fail, AdMob's fill.
  Start();
  MaxSim().SetSwitchedOff(true);
  ASSERT_TRUE(RunUntil([&] { return Unit("max", "interstitial").state == "failed"; }));
  ASSERT_TRUE(RunUntil([&] { return Unit("admob", "interstitial").state == "loaded"; }));
  ASSERT_FALSE(MaxLog().Entries("monitorSwitch").empty());
  EXPECT_EQ(MaxLog().Entries("monitorSwitch").back()["switchedOff"], true);

  // The geography the consent flow reports.
  MaxSim().SetGeographyOverride("Gdpr");
  EXPECT_EQ(MaxSim().ConsentFlowUserGeography(), sdk::ConsentGeography::Gdpr);
  MaxSim().SetGeographyOverride("");
  EXPECT_EQ(MaxSim().ConsentFlowUserGeography(), sdk::ConsentGeography::Other);
  EXPECT_EQ(Count(MaxLog(), "monitorSwitch", "geography", "Gdpr"), 1);
  view->Update();
  EXPECT_EQ(view->geography(), "Other");
}

// Records the networks write in other words: AdMob names its paid impressions by ad, a failed
// load carries its message, and a rule violation is marked.
TEST(ServiceMonitorModelTest, ReadsAdMobsAdIdsFailuresAndViolations) {
  sdk::sim::ServiceMonitorModel view(nullptr);
  view.Consume("admob", R"({"time":1,"kind":"call","op":"load","format":"rewarded","adUnit":"u"})");
  view.Consume("admob", R"({"time":1.5,"kind":"callback","op":"loaded","format":"rewarded","adUnit":"u","ad":7})");
  view.Consume("admob", R"({"time":2,"kind":"callback","op":"opened","format":"rewarded","adUnit":"u","ad":7})");
  view.Consume("admob", R"({"time":2,"kind":"callback","op":"paid","ad":7,"valueMicros":25000})");
  view.Consume("admob", R"({"time":3,"kind":"call","op":"load","format":"interstitial","adUnit":"i"})");
  view.Consume("admob",
               R"({"time":4,"kind":"callback","op":"loadFailed","format":"interstitial","message":"Network error."})");
  view.Consume("firebase", R"({"time":5,"kind":"note","op":"violation","call":"logEvent","rule":"bad name"})");
  view.Consume("firebase", "not a record");
  const auto units = view.Units();
  ASSERT_EQ(units.size(), 2u);
  EXPECT_EQ(units[0].format, "interstitial");
  EXPECT_EQ(units[0].state, "failed");
  EXPECT_EQ(units[0].error, "Network error.");
  EXPECT_EQ(units[1].state, "showing");
  EXPECT_DOUBLE_EQ(units[1].lastLatency, 0.5);
  EXPECT_DOUBLE_EQ(units[1].lastRevenue, 0.025);
  EXPECT_EQ(view.violations(), 1);
  const auto timeline = view.Timeline(10);
  ASSERT_EQ(timeline.size(), 7u);
  EXPECT_TRUE(timeline.back().violation);
  EXPECT_FALSE(timeline.front().violation);
}

}  // namespace
}  // namespace ads_test
