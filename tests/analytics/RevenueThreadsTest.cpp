// Paid impressions from eight SDK-side threads while the main thread keeps loading new ads: the
// Firebase event goes out on the SDK thread, the AppMetrica and Adjust reports on the main
// thread through the dispatcher, each impression exactly once, and nobody reads impression data
// while it is being replaced. Run under the thread sanitizer (the tsan preset) as well.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "AnalyticsTestSupport.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/FirebaseAnalyticsX.h"
#include "analytics/FirebaseInitializer.h"
#include "servicebase/ThreadDispatcher.h"
#include "services/ThreadName.h"

namespace analytics_test {
namespace {

constexpr int kThreads = 8;
constexpr int kBeforeSetUp = 10;  // per thread: held until Firebase is set up (within the bound)
constexpr int kAfterSetUp = 150;

TEST_F(AnalyticsTest, RevenueFromEightSdkThreadsIsReportedOnceOnEachServiceOnTheRightThread) {
  Restart(false);
  ThreadDispatcher::Initialize();
  AdImpressionSlot interstitial;  // the adapter's impression data of one format
  interstitial.Publish("unit-0", AdFormat::Interstitial);

  std::mutex gateMutex;
  std::condition_variable gate;
  bool setUp = false;
  std::atomic<int> waiting{0};
  std::atomic<int> finished{0};

  // What the AdMob adapter's paid callback does on its SDK thread.
  auto paid = [&](std::int64_t micros) {
    sdk::AdValue value;
    value.Value = micros;
    const auto data = interstitial.Current();
    FirebaseAnalyticsX::SendRevenueAdmob(&value, *data);
    ThreadDispatcher::Enqueue(
        [value, &interstitial] { AnalyticsManager::ReportRevenue_Admob(&value, *interstitial.Current()); });
  };
  std::vector<std::thread> sdk;
  for (int t = 0; t < kThreads; ++t) {
    sdk.emplace_back([&, t] {
      services::SetThreadName("sdk-" + std::to_string(t));
      const std::int64_t base = 1000 + t * 1000;  // distinct amounts identify the impressions
      for (int i = 0; i < kBeforeSetUp; ++i) paid(base + i);
      ++waiting;
      {
        std::unique_lock lock(gateMutex);
        gate.wait(lock, [&] { return setUp; });
      }
      for (int i = kBeforeSetUp; i < kBeforeSetUp + kAfterSetUp; ++i) paid(base + i);
      ++finished;
    });
  }

  // The main thread keeps loading new ads and running frames.
  int loads = 0;
  auto frame = [&] {
    interstitial.Publish("unit-" + std::to_string(++loads), AdFormat::Interstitial);
    Frames(1);
  };
  while (waiting.load() < kThreads) frame();
  FirebaseInitializer::Initialize();  // the held revenue goes out here, on the main thread
  {
    std::lock_guard lock(gateMutex);
    setUp = true;
  }
  gate.notify_all();
  while (finished.load() < kThreads) frame();
  for (auto& t : sdk) t.join();
  frame();
  frame();

  // Every impression once per service, keyed by its amount.
  const int total = kThreads * (kBeforeSetUp + kAfterSetUp);
  std::map<double, nlohmann::ordered_json> firebase;
  for (const auto& e : R().firebase().Entries("logEvent")) {
    ASSERT_EQ(e["name"], "ad_impression");
    const double amount = e["parameters"][4]["value"];
    EXPECT_TRUE(firebase.emplace(amount, e).second) << "twice: " << amount;
    // Only the impressions held before the set-up are sent from the main thread.
    const auto index = (std::llround(amount * 1e6) - 1000) % 1000;
    EXPECT_EQ(e["thread"] == "main", index < kBeforeSetUp) << amount << " on " << e["thread"];
  }
  EXPECT_EQ(firebase.size(), static_cast<std::size_t>(total));
  int onSdkThreads = 0;
  for (const auto& [amount, e] : firebase) onSdkThreads += e["thread"].get<std::string>().rfind("sdk-", 0) == 0 ? 1 : 0;
  EXPECT_EQ(onSdkThreads, kThreads * kAfterSetUp);

  for (auto* log : {&R().appmetrica(), &R().adjust()}) {
    SCOPED_TRACE(log->service());
    std::map<double, int> seen;
    for (const auto& e : log->Entries(log == &R().adjust() ? "trackAdRevenue" : "reportAdRevenue")) {
      EXPECT_EQ(e["thread"], "main");
      const double amount = log == &R().adjust() ? e["revenue"].get<double>() : e["amount"].get<double>();
      ++seen[amount];
      auto it = firebase.find(amount);
      ASSERT_NE(it, firebase.end()) << amount;
      if (it->second["thread"] != "main") {  // held ones reach Firebase only at the set-up
        EXPECT_GE(e["frame"].get<std::uint64_t>(), it->second["frame"].get<std::uint64_t>());  // a drain after
      }
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(total));
    for (const auto& [amount, n] : seen) EXPECT_EQ(n, 1) << amount;
  }
}

}  // namespace
}  // namespace analytics_test
