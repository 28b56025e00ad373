// The main-thread dispatcher: FIFO across threads, same-frame delivery, re-entrancy, throw
// isolation and its two error routes, the idle frame, the lifecycle, and freedom from deadlock
// when an action waits on an SDK thread that enqueues.

#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "MonetizationTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "servicebase/AdConstants.h"
#include "servicebase/DebugAds.h"

namespace monetization::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Tests queue closures through the dispatcher's static calls, step the engine by hand, then
// compare what the closures recorded with the expected order. Nothing queued runs until RunFrames,
// so each check can tell which frame an action ran in. The fixture starts the dispatcher and
// spends one frame before each test body. The closures hold references to test locals, so a queue
// must be drained before those locals go away.
class ThreadDispatcherTest : public MonetizationTest {
 protected:
  void SetUp() override {
    MonetizationTest::SetUp();
    ThreadDispatcher::Initialize();
    engine.RunFrames(1);
  }
  // Counts only root objects of loaded scenes, and leaves out those already marked for destruction
  // because they may still be listed. An object whose component is merely disabled still counts.
  int DispatcherObjects() {
    int n = 0;
    for (engine::Scene* scene : engine.loadedScenes())
      for (engine::GameObject* go : scene->GetRootGameObjects())
        if (go->name() == "Thread Dispatcher" && !go->IsMarkedForDestruction()) ++n;
    return n;
  }
};

TEST_F(ThreadDispatcherTest, AnIdleFrameTakesNoLockAndRunsNothing) {
  // The baseline is taken after the setup frame, so only locks from the idle frames could show. A
  // single lock per frame would raise the count by 1000.
  const std::uint64_t before = ThreadDispatcher::LockCount();
  engine.RunFrames(1000);
  EXPECT_EQ(ThreadDispatcher::LockCount(), before);
  EXPECT_TRUE(ThreadDispatcher::adEventsQueueEmpty());
}

TEST_F(ThreadDispatcherTest, ActionsFromAWorkerRunInOrderAllInTheNextFrame) {
  std::vector<int> ran;
  std::thread([&] {
    // The loop variable is copied into each action, since it is gone by the time the frame runs
    // them. Joining first ensures all three are queued before the frame.
    for (int i = 1; i <= 3; ++i) ThreadDispatcher::Enqueue([&ran, i] { ran.push_back(i); });
  }).join();
  EXPECT_FALSE(ThreadDispatcher::adEventsQueueEmpty());
  EXPECT_TRUE(ran.empty()) << "nothing runs on the worker";
  engine.RunFrames(1);
  EXPECT_THAT(ran, ElementsAre(1, 2, 3));
  EXPECT_TRUE(ThreadDispatcher::adEventsQueueEmpty());
}

TEST_F(ThreadDispatcherTest, AMainThreadEnqueueFromAnActionRunsInTheSameDrainAfterTheRest) {
  std::vector<int> ran;
  // Actions 2 and 3 are already queued when the first one runs, so the nested action lands behind
  // them and records 4 last.
  ThreadDispatcher::Enqueue([&] {
    ran.push_back(1);
    ThreadDispatcher::Enqueue([&] { ran.push_back(4); });
  });
  ThreadDispatcher::Enqueue([&] { ran.push_back(2); });
  ThreadDispatcher::Enqueue([&] { ran.push_back(3); });
  engine.RunFrames(1);
  EXPECT_THAT(ran, ElementsAre(1, 2, 3, 4));
}

TEST_F(ThreadDispatcherTest, AWorkerEnqueueMadeWhileTheBatchRunsIsKeptForTheNextFrame) {
  std::vector<int> ran;
  ThreadDispatcher::Enqueue([&] {
    ran.push_back(1);
    // Joining inside the action puts the worker's enqueue within the running batch, so its absence
    // from the first frame cannot be a matter of timing.
    std::thread([&] { ThreadDispatcher::Enqueue([&] { ran.push_back(2); }); }).join();
  });
  engine.RunFrames(1);
  EXPECT_THAT(ran, ElementsAre(1));
  engine.RunFrames(1);
  EXPECT_THAT(ran, ElementsAre(1, 2));
}

TEST_F(ThreadDispatcherTest, AnActionMayWaitForAnSdkThreadThatEnqueues) {
  std::vector<std::string> ran;
  ThreadDispatcher::Enqueue([&] {
    // As an action that loads an ad and waits for the SDK, whose callback enqueues its answer.
    auto sdk = std::async(std::launch::async, [&] { ThreadDispatcher::Enqueue([&] { ran.push_back("answer"); }); });
    ASSERT_EQ(sdk.wait_for(std::chrono::seconds(2)), std::future_status::ready) << "the SDK thread was blocked";
    ran.push_back("waited");
  });
  // Two frames are needed: the first runs the waiting action, and the answer, queued from another
  // thread during that batch, runs in the second.
  engine.RunFrames(2);
  EXPECT_THAT(ran, ElementsAre("waited", "answer"));
}

TEST_F(ThreadDispatcherTest, NullActionsAreSkipped) {
  std::vector<int> ran;
  ThreadDispatcher::Enqueue(nullptr);
  ThreadDispatcher::Enqueue([&] { ran.push_back(1); });
  ThreadDispatcher::Enqueue(ThreadDispatcher::Action{});
  engine.RunFrames(1);
  EXPECT_THAT(ran, ElementsAre(1));
  // An empty action must be passed over quietly, not called and then reported as a failure.
  EXPECT_FALSE(engine::Log::Contains("Dispatcher"));
}

struct ThrowCase {
  // Becomes the suffix of the generated test name, so it may hold only letters and digits.
  const char* name;
  bool useLogs;
  bool standard;  // a std::exception, or some other thrown value
};

class DispatcherFailures : public ThreadDispatcherTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(DispatcherFailures, TheRestStillRunAndOneDispatcherErrorGoesToTheLogsOrTheErrorReport) {
  const ThrowCase c = GetParam();
  prefs::PlayerPrefs::SetInt(AdConstants::UseLogsKey, c.useLogs ? 1 : 0);
  std::vector<std::pair<std::string, std::string>> reports;
  // The exception is reduced to its message here, because exception pointers cannot be compared by
  // content.
  ThreadDispatcher::SetErrorReport(
      [&](const std::string& text, std::exception_ptr e) { reports.emplace_back(text, DebugAds::MessageOf(e)); });
  std::vector<int> ran;
  ThreadDispatcher::Enqueue([&] { ran.push_back(1); });
  ThreadDispatcher::Enqueue([&] {
    if (c.standard) throw std::runtime_error("no fill");
    // An int carries no message, so the expected text becomes "unknown exception".
    throw 42;
  });
  ThreadDispatcher::Enqueue([&] { ran.push_back(3); });
  engine.RunFrames(1);
  EXPECT_THAT(ran, ElementsAre(1, 3));
  const std::string message = c.standard ? "no fill" : "unknown exception";
  const auto logged = host.Log("android.logger").Entries("logError");
  // The routes exclude each other: each branch expects exactly one entry on its own route and none
  // on the other.
  if (c.useLogs) {
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0]["text"], "[Dispatcher] Exception > Message : " + message + ", StackTrace : ");
    EXPECT_TRUE(reports.empty());
  } else {
    EXPECT_TRUE(logged.empty());
    EXPECT_THAT(reports, ElementsAre(std::pair<std::string, std::string>("Dispatcher", message)));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DispatcherFailures,
                         ::testing::Values(ThrowCase{"LogsOnStd", true, true}, ThrowCase{"LogsOnOther", true, false},
                                           ThrowCase{"ReportStd", false, true}, ThrowCase{"ReportOther", false, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ThreadDispatcherTest, AFailingErrorRouteDoesNotStopTheDrain) {
  ThreadDispatcher::SetErrorReport(
      [](const std::string&, std::exception_ptr) { throw std::runtime_error("sink down"); });
  std::vector<int> ran;
  ThreadDispatcher::Enqueue([] { throw std::runtime_error("boom"); });
  ThreadDispatcher::Enqueue([&] { ran.push_back(2); });
  EXPECT_NO_THROW(engine.RunFrames(1));
  EXPECT_THAT(ran, ElementsAre(2));
  // The logged text carries the action's own "boom", not the "sink down" thrown by the report.
  EXPECT_TRUE(engine::Log::Contains("Dispatcher: an action failed and its report failed too: boom"));
}

TEST_F(ThreadDispatcherTest, OneObjectForTwoInitializesAndAFreshOneAfterADisableWithTheQueueKept) {
  ThreadDispatcher::Initialize();
  engine.RunFrames(1);
  EXPECT_EQ(DispatcherObjects(), 1);
  engine::GameObject* go = engine::GameObject::Find("Thread Dispatcher");
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->hideFlags, engine::HideFlags::HideAndDontSave);

  // Disabling clears the initialized state, which is what lets the later Initialize create a
  // second object.
  go->GetComponent<ThreadDispatcher>()->SetEnabled(false);
  EXPECT_FALSE(ThreadDispatcher::isInitialized());
  std::vector<int> ran;
  ThreadDispatcher::Enqueue([&] { ran.push_back(1); });
  engine.RunFrames(3);
  EXPECT_TRUE(ran.empty()) << "no drain while the component is disabled";

  ThreadDispatcher::Initialize();
  engine.RunFrames(1);
  EXPECT_THAT(ran, ElementsAre(1));
  EXPECT_EQ(DispatcherObjects(), 2) << "the disabled one stays; a new one drains";
}

// Uses a bare engine instead of the fixture, whose setup would already have started the
// dispatcher.
TEST(ThreadDispatcherStart, ActionsQueuedBeforeTheDispatcherExistsWaitForIt) {
  engine::Engine engine;
  std::vector<int> ran;
  ThreadDispatcher::Enqueue([&] { ran.push_back(1); });
  engine.RunFrames(5);
  EXPECT_TRUE(ran.empty());
  ThreadDispatcher::Initialize();
  engine.RunFrames(1);
  EXPECT_THAT(ran, ElementsAre(1));
}

}  // namespace
}  // namespace monetization::testing
