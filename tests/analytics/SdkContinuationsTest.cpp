// The SDK continuation queue: what a finished task does next, run on the main thread in order.

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "AnalyticsTestSupport.h"
#include "analytics/FirebaseAnalyticsManager.h"
#include "engine/Log.h"
#include "sdk/Continuations.h"

namespace analytics_test {
namespace {

// Posting from a second thread runs nothing by itself: `ran` is still empty after the join, and
// Frames(1) then does the whole drain. The join also orders the accesses to `ran`, so the vector
// needs no lock.
TEST_F(AnalyticsTest, ContinuationsRunInOrderOnTheMainThreadAndAFailingOneIsReported) {
  std::vector<int> ran;
  std::thread sdk([&] {
    sdk::Continuations::Post([&] { ran.push_back(1); });
    // The drain has to catch this, log its what() text and carry on; otherwise 3 and 4 would be
    // lost along with it.
    sdk::Continuations::Post([] { throw std::runtime_error("parse failed"); });
    sdk::Continuations::Post([&] {
      ran.push_back(3);
      sdk::Continuations::Post([&] { ran.push_back(4); });  // posted while draining: same drain
    });
  });
  sdk.join();
  EXPECT_TRUE(ran.empty());
  Frames(1);
  EXPECT_EQ(ran, (std::vector<int>{1, 3, 4}));
  EXPECT_TRUE(engine::Log::Contains("An SDK continuation failed: parse failed"));
  EXPECT_TRUE(sdk::Continuations::Empty());
}

TEST_F(AnalyticsTest, TheBehaviourFileChoosesTheDependencyStatusAndTheCheckLatency) {
  Restart(true, {{"firebase", {{"dependency_check_ms", 300}, {"dependency_status", "UnavailableUpdating"}}}});
  // With a 300 ms check, 0.25 s is still too early, and the next 0.1 s brings the total to 0.35 s,
  // just past it.
  Seconds(0.25f);
  EXPECT_FALSE(FirebaseAnalyticsManager::initialized());
  Seconds(0.1f);
  EXPECT_TRUE(FirebaseAnalyticsManager::initialized());
  EXPECT_EQ(FirebaseAnalyticsManager::dependencyStatus(), sdk::DependencyStatus::UnavailableUpdating);
  EXPECT_EQ(R().firebase().Entries("checkDependenciesCompleted").at(0)["thread"], "firebase");
}

}  // namespace
}  // namespace analytics_test
