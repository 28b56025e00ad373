// Many SDK threads at once: 16 producers × 50,000 actions while the main loop drains, every
// thousandth action enqueueing a follow-up from the main thread. Every action runs exactly once,
// each producer's actions in its order. Run under the thread sanitizer too (preset tsan).

#include <atomic>
#include <thread>
#include <vector>

#include "MonetizationTestSupport.h"

namespace monetization::testing {
namespace {

using DispatcherStressTest = MonetizationTest;

TEST_F(DispatcherStressTest, EveryActionRunsOnceAndEachProducerKeepsItsOrder) {
  constexpr int kProducers = 16;
  constexpr int kActions = 50'000;
  constexpr int kFollowUpEvery = 1'000;
  ThreadDispatcher::Initialize();

  // Written only by actions, which all run on the main thread.
  std::vector<int> next(kProducers, 0);
  std::vector<int> followUps(kProducers, 0);
  int outOfOrder = 0;
  const auto mainThread = std::this_thread::get_id();
  int offMain = 0;

  std::atomic<int> running{kProducers};
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p) {
    producers.emplace_back([&, p] {
      for (int i = 0; i < kActions; ++i) {
        ThreadDispatcher::Enqueue([&, p, i] {
          if (std::this_thread::get_id() != mainThread) ++offMain;
          if (next[p] != i) ++outOfOrder;
          next[p] = i + 1;
          if (i % kFollowUpEvery == 0) ThreadDispatcher::Enqueue([&, p] { ++followUps[p]; });
        });
        if (i % 4096 == 0) std::this_thread::yield();
      }
      running.fetch_sub(1);
    });
  }
  while (running.load() > 0) engine.RunFrames(1);
  for (auto& t : producers) t.join();
  engine.RunFrames(2);

  EXPECT_EQ(outOfOrder, 0);
  EXPECT_EQ(offMain, 0);
  for (int p = 0; p < kProducers; ++p) {
    EXPECT_EQ(next[p], kActions) << "producer " << p;
    EXPECT_EQ(followUps[p], kActions / kFollowUpEvery) << "producer " << p;
  }
  EXPECT_TRUE(ThreadDispatcher::adEventsQueueEmpty());
}

}  // namespace
}  // namespace monetization::testing
