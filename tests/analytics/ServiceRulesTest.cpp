// The input rules the simulated services hold the game to, as each real service documents them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnalyticsTestSupport.h"
#include "sdk/sim/SimFirebase.h"
#include "sdk/sim/SimGameAnalytics.h"

namespace analytics_test {
namespace {

class ServiceRulesTest : public AnalyticsTest {
 protected:
  ServiceRulesTest() { Restart(false); }
  // Violations a call provokes, on purpose.
  template <class F>
  int ViolationsOf(F&& call) {
    // The count is cleared first, so violations left by an earlier call are not blamed on this
    // one. The second acknowledgement returns what `call` added and leaves the counter at zero
    // again.
    R().AcknowledgeViolations();
    call();
    return R().AcknowledgeViolations();
  }
};

TEST_F(ServiceRulesTest, FirebaseNamesFollowTheDocumentedLimits) {
  struct Case {
    std::string name;
    bool valid;
  };
  // The rows sit on the edges of the rules: 40 characters pass and 41 fail, and a leading digit or
  // underscore, a space, a hyphen and the empty name are refused. "ga_session" fails while "gax"
  // passes, so the reserved prefix includes its underscore.
  const std::vector<Case> cases = {
      {"Level_Started_05", true},
      {"Skip_Tapped123", true},
      {"a", true},
      {std::string(40, 'x'), true},
      {std::string(41, 'x'), false},
      {"", false},
      {"5_Level", false},
      {"_hidden", false},
      {"Pen Selection", false},
      {"Level-5", false},
      {"firebase_x", false},
      {"google_x", false},
      {"ga_session", false},
      {"gax", true},
  };
  auto& firebase = R().services().firebase();
  for (const auto& c : cases) {
    EXPECT_EQ(sdk::sim::FirebaseNameProblem(c.name).empty(), c.valid) << c.name;
    EXPECT_EQ(ViolationsOf([&] { firebase.LogEvent(c.name); }), c.valid ? 0 : 1) << c.name;
    // The event name "ok" is valid here, so the single violation expected can come from nothing
    // but the parameter name, which follows the same rules as an event name.
    EXPECT_EQ(ViolationsOf([&] {
                firebase.LogEvent("ok", {{c.name, "v"}});
              }),
              c.valid ? 0 : 1)
        << "parameter " << c.name;
  }
  // Builds p0 to p25, which is 26 parameters and one too many; pop_back leaves 25, which is
  // accepted.
  std::vector<sdk::FirebaseParameter> many;
  for (int i = 0; i < 26; ++i) many.emplace_back("p" + std::to_string(i), 1.0);
  EXPECT_EQ(ViolationsOf([&] { firebase.LogEvent("many", many); }), 1);
  many.pop_back();
  EXPECT_EQ(ViolationsOf([&] { firebase.LogEvent("many", many); }), 0);
  EXPECT_EQ(ViolationsOf([&] { firebase.LogEvent("long", {{"text", std::string(101, 'v')}}); }), 1);
  EXPECT_EQ(ViolationsOf([&] { firebase.LogEvent("long", {{"text", std::string(100, 'v')}}); }), 0);
  // Acknowledging resets the count but keeps the log entries, so entry 0 is the first violation of
  // the whole test. That is the 41-character event name, the first invalid row in the table;
  // putting another invalid row above it changes this expectation.
  EXPECT_EQ(firebase.log().Entries("violation").at(0)["rule"],
            "event name \"" + std::string(41, 'x') + "\" is not 1 to 40 characters long");
}

TEST_F(ServiceRulesTest, AppMetricaAdjustAndGameAnalyticsRefuseWhatTheirSdksRefuse) {
  auto& metrica = R().services().appmetrica();
  EXPECT_EQ(ViolationsOf([&] { metrica.ReportEvent("GameData", R"({"Level_1":"Start"})"); }), 0);
  EXPECT_EQ(ViolationsOf([&] { metrica.ReportEvent("GameData", R"({"Say "hi"":"x"})"); }), 1);  // unescaped quote
  EXPECT_EQ(ViolationsOf([&] { metrica.ReportAdRevenue({0.5, "usd", {}, {}, {}, {}}); }), 1);

  auto& adjust = R().services().adjust();
  sdk::AdjustAdRevenue revenue("admob_sdk");
  revenue.setRevenue(0.5, "USD");
  EXPECT_EQ(ViolationsOf([&] { adjust.TrackAdRevenue(revenue); }), 0);
  EXPECT_EQ(ViolationsOf([&] { adjust.TrackAdRevenue(sdk::AdjustAdRevenue("admob")); }), 1);

  auto& ga = R().services().gameanalytics();
  // The identical call is made again after Initialize and expected to pass, so initialisation is
  // the one difference. The GameAnalytics checks further down rely on it too, since an
  // uninitialised service would add a violation of its own.
  EXPECT_EQ(ViolationsOf([&] { ga.NewDesignEvent("Level_1_Skip", std::nullopt); }), 1);  // before initialise
  ga.Initialize();
  EXPECT_EQ(ViolationsOf([&] { ga.NewDesignEvent("Level_1_Skip", std::nullopt); }), 0);
  // Five parts separated by colons are accepted and a sixth is refused. "Level::Skip" has just
  // three parts, but the middle one is empty.
  EXPECT_EQ(ViolationsOf([&] { ga.NewDesignEvent("a:b:c:d:e", std::nullopt); }), 0);
  EXPECT_EQ(ViolationsOf([&] { ga.NewDesignEvent("a:b:c:d:e:f", std::nullopt); }), 1);
  EXPECT_EQ(ViolationsOf([&] { ga.NewDesignEvent("Level::Skip", std::nullopt); }), 1);
  EXPECT_EQ(ViolationsOf(
                [&] { ga.NewProgressionEvent(sdk::GAProgressionStatus::Start, std::string(65, 'L'), std::nullopt); }),
            1);
  EXPECT_EQ(ViolationsOf([&] { ga.NewProgressionEvent(sdk::GAProgressionStatus::Start, "Level_123", std::nullopt); }),
            0);
}

}  // namespace
}  // namespace analytics_test
