// The game's events: the fan-out of each level step, the Firebase start-up with its waiting
// callbacks, and the events held until the dependency check completes.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "AnalyticsTestSupport.h"
#include "analytics/Analytics.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/FirebaseAnalyticsManager.h"
#include "analytics/FirebaseAnalyticsX.h"
#include "analytics/FirebaseInitializer.h"
#include "engine/Log.h"
#include "servicebase/ThreadDispatcher.h"

namespace analytics_test {
namespace {

using nlohmann::ordered_json;

// Notes the order in which AppMetrica and GameAnalytics are called, and passes every call on
// to the simulated service so its rules still apply.
class OrderSpy : public sdk::AppMetrica, public sdk::GameAnalytics {
 public:
  // Takes the services that are installed at the moment of construction and holds them for
  // forwarding, so build the spy before installing it.
  OrderSpy(std::shared_ptr<sdk::AppMetrica> m, std::shared_ptr<sdk::GameAnalytics> g)
      : metrica_(std::move(m)), ga_(std::move(g)) {}
  // Both interfaces append to this one list, which is what makes the order between the two
  // services visible. Only events, progression, design and ad calls leave a note; initialization,
  // revenue, error, business and resource calls are passed on silently, so they cannot upset an
  // exact comparison of the list.
  std::vector<std::string> calls;

  void ReportEvent(const std::string& name, const std::string& value) override {
    calls.push_back("appmetrica " + name + " " + value);
    metrica_->ReportEvent(name, value);
  }
  void ReportAdRevenue(const sdk::AppMetricaAdRevenue& r) override { metrica_->ReportAdRevenue(r); }
  void ReportError(const std::string& m, const std::string& t, const std::string& e) override {
    metrica_->ReportError(m, t, e);
  }
  void Initialize() override { ga_->Initialize(); }
  // The note leaves out the second progression part, so a comparison of calls says nothing about
  // it; it is still forwarded.
  void NewProgressionEvent(sdk::GAProgressionStatus s, const std::string& p1,
                           const std::optional<std::string>& p2) override {
    calls.push_back(std::string("gameanalytics progression ") + sdk::ToString(s) + " " + p1);
    ga_->NewProgressionEvent(s, p1, p2);
  }
  void NewDesignEvent(const std::string& id, std::optional<float> v) override {
    calls.push_back("gameanalytics design " + id);
    ga_->NewDesignEvent(id, v);
  }
  void NewAdEvent(sdk::GAAdAction a, sdk::GAAdType t, const std::string& n, const std::string& p) override {
    calls.push_back(std::string("gameanalytics ad ") + sdk::ToString(a) + " " + sdk::ToString(t) + " " + n + " " + p);
    ga_->NewAdEvent(a, t, n, p);
  }
  void NewBusinessEvent(const std::string& c, int a, const std::string& t, const std::string& i,
                        const std::string& k) override {
    ga_->NewBusinessEvent(c, a, t, i, k);
  }
  void NewResourceEvent(sdk::GAResourceFlowType f, const std::string& c, float a, const std::string& t,
                        const std::string& i) override {
    ga_->NewResourceEvent(f, c, a, t, i);
  }
  void NewErrorEvent(sdk::GAErrorSeverity s, const std::string& m) override { ga_->NewErrorEvent(s, m); }

 private:
  std::shared_ptr<sdk::AppMetrica> metrica_;
  std::shared_ptr<sdk::GameAnalytics> ga_;
};

// Adds no state; it gives these cases a test suite name of their own while keeping the restart
// helpers.
class GameEventTest : public AnalyticsTest {};

TEST_F(GameEventTest, EachLevelStepGoesToAppMetricaFirstThenGameAnalytics) {
  Restart(true);
  // Both Get calls run before the Install calls below. With the order reversed the spy would wrap
  // itself, and the first forwarded call would recurse without end.
  auto spy = std::make_shared<OrderSpy>(sdk::AppMetrica::Get(), sdk::GameAnalytics::Get());
  sdk::AppMetrica::Install(spy);
  sdk::GameAnalytics::Install(spy);
  struct Step {
    void (*call)(int);
    const char* word;
    const char* gameAnalytics;  // {0}: the level
  };
  const std::vector<Step> steps = {
      {Analytics::LogAppMatricStart, "Start", "progression Start Level_{0}"},
      {Analytics::LogAppMatricOutlineComplete, "Outline_Complete", "design Level_{0}_Outline_Completed"},
      {Analytics::LogAppMatricColorSelection, "Color_Selected", "design Level_{0}_Color_Selected"},
      {Analytics::LogAppMatricComplete, "Complete", "progression Complete Level_{0}"},
      {Analytics::LogAppMatricSkip, "Skip", "design Level_{0}_Skip"},
      {Analytics::LogAppMatricNext, "Next", "design Level_{0}_Next"},
  };
  // One, two and three digits, to show that these two services get the number without padding:
  // level 5 gives Level_5, not Level_05.
  for (int level : {5, 12, 123}) {
    for (const Step& s : steps) {
      spy->calls.clear();
      s.call(level);
      // Comparing the whole list checks content, count and order together. For level 5 and the
      // first step it must be exactly appmetrica GameData {"Level_5":"Start"} followed by
      // gameanalytics progression Start Level_5. The doubled braces are fmt's escape for single
      // ones, and fmt::runtime is needed because the pattern comes from the table, not from a
      // literal.
      EXPECT_EQ(spy->calls,
                (std::vector<std::string>{fmt::format("appmetrica GameData {{\"Level_{}\":\"{}\"}}", level, s.word),
                                          "gameanalytics " + fmt::format(fmt::runtime(s.gameAnalytics), level)}));
    }
  }
  EXPECT_TRUE(engine::Log::Contains("$Level_Start_5"));
  EXPECT_TRUE(engine::Log::Contains("$Level_Start_123"));

  spy->calls.clear();
  // An ad event takes a different route from the level steps: GameAnalytics and Firebase get it,
  // AppMetrica does not. The frame that follows lets the 0 ms dependency check complete so that
  // Firebase's held events go out. The Firebase list then has this one name, so the level steps
  // above sent nothing there.
  Analytics::AdEvent(sdk::GAAdAction::Show, sdk::GAAdType::RewardedVideo, "admob", "unit-1");
  EXPECT_EQ(spy->calls, std::vector<std::string>{"gameanalytics ad Show RewardedVideo admob unit-1"});
  Frames(1);
  EXPECT_EQ(R().FirebaseNames(), std::vector<std::string>{"admob_RewardedVideo_Show"});
  // These pointers share ownership with the spy but point at the simulated services. Later calls
  // therefore bypass the spy, while the spy, and with it the service pointers it holds, stays
  // alive as long as they are installed.
  sdk::AppMetrica::Install(std::shared_ptr<sdk::AppMetrica>(spy, &R().services().appmetrica()));
  sdk::GameAnalytics::Install(std::shared_ptr<sdk::GameAnalytics>(spy, &R().services().gameanalytics()));
}

TEST_F(GameEventTest, NamesLoseTheirSpacesAndAnEmptyListUsesTheParameterlessCall) {
  Restart(true);
  // Completes the 0 ms check first, so both events below are sent directly instead of being held.
  Frames(1);
  Analytics::LogEvent("Pen Selection_");
  Analytics::LogEvent("rate_us_stars", {{"starscount", "3"}});
  EXPECT_EQ(
      Bodies(R().firebase(), "logEvent"),
      (std::vector<ordered_json>{{{"name", "Pen_Selection_"}, {"parameters", nullptr}},
                                 {{"name", "rate_us_stars"},
                                  {"parameters", {{{"name", "starscount"}, {"type", "string"}, {"value", "3"}}}}}}));
}

TEST_F(GameEventTest, EventsBeforeTheCheckAreHeldAndSentInOrderWhenItCompletes) {
  Restart(true, {{"firebase", {{"dependency_check_ms", 600}}}});
  EXPECT_EQ(R().gameanalytics().Count("initialize"), 1u);  // at once
  Seconds(0.3f);
  // Two more than the 100 that are kept: Held_101 and Held_102 are dropped, and the earlier ones
  // survive.
  for (int i = 1; i <= 102; ++i) Analytics::LogEvent(fmt::format("Held_{:03}", i));
  sdk::AdValue paid;
  paid.Value = 2000;
  // Held revenue waits for a later point than named events do. It is absent from the names sent
  // when the check completes and appears only after the Firebase set-up.
  FirebaseAnalyticsX::SendRevenueAdmob(&paid, AdImpressionData("U", AdFormat::Banner));
  EXPECT_TRUE(R().firebase().Entries("logEvent").empty());

  Seconds(0.32f);  // the check is done at 0.6 s
  ASSERT_TRUE(FirebaseAnalyticsManager::initialized());
  std::vector<std::string> expected;
  for (int i = 1; i <= 100; ++i) expected.push_back(fmt::format("Held_{:03}", i));  // the bound keeps the first
  EXPECT_EQ(R().FirebaseNames(), expected);
  Analytics::LogEvent("Level_Started_01");
  EXPECT_EQ(R().FirebaseNames().back(), "Level_Started_01");  // sent at once now
  // Two separate stages: the manager's flag turns true with the check, this one only with the
  // delayed set-up. Consent is not sent before that second stage.
  EXPECT_FALSE(FirebaseInitializer::hasInitialized.load());
  EXPECT_TRUE(R().firebase().Entries("setConsent").empty());

  // One second later Firebase is set up: the held revenue goes out, after the consent.
  const std::size_t before = R().firebase().Entries().size();
  // The clock goes from 0.62 s to 1.57 s, just short of one second after the check at 0.6 s; the
  // next 0.1 s crosses that mark.
  Seconds(0.95f);
  EXPECT_FALSE(FirebaseInitializer::hasInitialized.load());
  Seconds(0.1f);
  ASSERT_TRUE(FirebaseInitializer::hasInitialized.load());
  // Reads only the entries added since the count taken above, so the earlier held events do not
  // blur the order. The revenue's logEvent must come last, after consent and the enabling of
  // collection.
  const auto lines = R().firebase().Entries();
  std::vector<std::string> ops;
  for (std::size_t i = before; i < lines.size(); ++i) ops.push_back(lines[i]["op"]);
  EXPECT_EQ(ops, (std::vector<std::string>{"setLogLevel", "setConsent", "setAnalyticsCollectionEnabled", "logEvent"}));
  EXPECT_EQ(R().FirebaseNames().back(), "ad_impression");
  EXPECT_EQ(R().host().Log("android.logger").Entries("logMessage").at(0)["text"], "[SDK] Initializing Firebase...");
  EXPECT_TRUE(engine::Log::Contains("Enabling firebase Analytics"));

  // The device information, 2 s after start-up.
  EXPECT_TRUE(R().appmetrica().Entries("reportEvent").empty());
  // The waits so far add up to 1.67 s, when nothing had been reported; this brings the clock to
  // 2.07 s, past the two-second mark.
  Seconds(0.4f);
  EXPECT_EQ(Bodies(R().appmetrica(), "reportEvent"),
            (std::vector<ordered_json>{{{"name", "Extras"},
                                        {"value", fmt::format("{{\"DeviceInfo\":{{\"ProcessorCount\":\"{}\"}}}}",
                                                              engine::SystemInfo::processorCount())}}}));
}

TEST_F(GameEventTest, ACheckThatFaultsStillRunsTheWaitingCallbacksOnceAndSetsUpFirebase) {
  Restart(false);
  // The fault has to be scripted, and the subscriber added, before Initialize starts the check;
  // that is why the services are restarted without starting.
  R().services().firebase().Script("checkDependencies", {{"fault", "play services missing"}});
  int ready = 0;
  FirebaseAnalyticsManager::firebaseReady().Add([&] { ++ready; });
  Analytics::Initialize();
  // Logged while the check is still pending, so it is held. It must go out even though the check
  // fails.
  Analytics::LogEvent("Level_Started_01");
  Frames(1);
  EXPECT_TRUE(FirebaseAnalyticsManager::initialized());
  // A fault counts as a finished check with this status, so the manager is initialized all the
  // same and events are not held forever.
  EXPECT_EQ(FirebaseAnalyticsManager::dependencyStatus(), sdk::DependencyStatus::UnavailableOther);
  EXPECT_EQ(R().FirebaseNames(), std::vector<std::string>{"Level_Started_01"});
  EXPECT_EQ(R().host().Log("android.logger").Entries("logError").at(0)["text"],
            "[SDK] Firebase dependency check failed: play services missing");
  Seconds(1.05f);
  EXPECT_TRUE(FirebaseInitializer::hasInitialized.load());
  EXPECT_EQ(ready, 1);
}

TEST_F(GameEventTest, AThrowingCallbackDoesNotStopTheOthersAndNoneRunsTwice) {
  Restart(false);
  std::vector<std::string> ran;
  FirebaseAnalyticsManager::Initialize([&](sdk::DependencyStatus) {
    ran.push_back("first");
    // Thrown after the note is made, so the list shows that the callback ran and the second entry
    // shows that the exception did not stop the next one.
    throw std::runtime_error("boom");
  });
  FirebaseAnalyticsManager::Initialize(
      [&](sdk::DependencyStatus s) { ran.push_back(std::string("second ") + sdk::ToString(s)); });
  EXPECT_EQ(R().firebase().Count("checkDependencies"), 2u);  // each waiting call starts its own check
  Frames(2);                                                 // both checks complete
  EXPECT_EQ(R().firebase().Count("checkDependenciesCompleted"), 2u);
  // Two checks completed, yet each callback appears once: the waiting list is not run again by the
  // other completion.
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second Available"}));
  EXPECT_EQ(R().host().Log("android.logger").Entries("logError").at(0)["text"],
            "[SDK] Exception > Message : boom, StackTrace : ");

  // After the check, a new callback runs at once, and the delayed set-up runs again.
  int ready = 0;
  FirebaseAnalyticsManager::firebaseReady().Add([&] { ++ready; });
  FirebaseAnalyticsManager::Initialize();
  Seconds(1.05f);
  EXPECT_EQ(ready, 1);
  // Initialize has been called three times by now, but only one set-up took place: calls made
  // within the delay end in a single run. A call after that run, as below, brings another one.
  EXPECT_EQ(R().firebase().Count("setLogLevel"), 1u);
  FirebaseAnalyticsManager::Initialize();
  Seconds(1.05f);
  EXPECT_EQ(ready, 2);
  EXPECT_EQ(R().firebase().Count("setLogLevel"), 2u);
  // The later Initialize calls did not bring back the callbacks from before the check.
  EXPECT_EQ(ran.size(), 2u);
}

}  // namespace
}  // namespace analytics_test

namespace analytics_test {
namespace {

TEST_F(GameEventTest, ADispatcherFailureReachesAppMetricaOnceReportingHasStarted) {
  Restart(true);
  ThreadDispatcher::Initialize();
  // The exception is thrown when the queue is run in the next frame, not here, so the frame is
  // needed before the log is read.
  ThreadDispatcher::Enqueue([] { throw std::out_of_range("slot 9"); });
  Frames(1);
  EXPECT_EQ(Bodies(R().appmetrica(), "reportError"),
            (std::vector<ordered_json>{
                {{"message", "Dispatcher"}, {"exceptionType", "std::out_of_range"}, {"exceptionMessage", "slot 9"}}}));
  // The report hook is set through a static function and would outlive this case, so it is taken
  // off for the tests that follow.
  ThreadDispatcher::SetErrorReport(nullptr);
}

}  // namespace
}  // namespace analytics_test

namespace analytics_test {
namespace {

TEST_F(GameEventTest, EnablingTheComponentActivatesItsAndroidObjectsAndSkipsGoneOnes) {
  auto& first = engine::GameObject::Create("First");
  auto& second = engine::GameObject::Create("Second");
  auto& gone = engine::GameObject::Create("Gone");
  for (auto* o : {&first, &second, &gone}) o->SetActive(false);
  auto& holder = engine::GameObject::Create("Analytics");
  // The holder is inactive while the component is added and its list filled; otherwise enabling
  // could happen with an empty list.
  holder.SetActive(false);
  auto& analytics = holder.AddComponent<Analytics>();
  // The object to be destroyed sits in the middle, so the second one becoming active proves that
  // the loop goes on past a gone entry instead of stopping there.
  analytics.androidObj = {&first, &gone, &second};
  engine::Destroy(gone);
  Frames(1);
  holder.SetActive(true);
  EXPECT_TRUE(first.activeSelf());
  EXPECT_TRUE(second.activeSelf());
}

}  // namespace
}  // namespace analytics_test
