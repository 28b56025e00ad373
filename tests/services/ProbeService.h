#pragma once
// A small simulated service for the machinery's tests, shaped like the real ones: a request is
// recorded, its outcome comes from a scripted entry or its random stream and the behaviour file,
// and its answer is posted to the worker after a drawn latency.

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "services/SimulatedService.h"

namespace services::testing {

class ProbeService final : public SimulatedService {
 public:
  explicit ProbeService(ServiceHost& host, std::string name = "probe") : SimulatedService(host, std::move(name)) {}
  ~ProbeService() override { Stop(); }

  // Asks for something of kind `key`; `done(filled)` runs on the worker when it is answered.
  void Request(const std::string& key, std::function<void(bool)> done) {
    RecordCall("request", {{"key", key}});
    const BehaviourSection section = behaviour().Section(key);
    bool filled;
    double delay;
    if (auto scripted = TakeScripted(key)) {
      filled = scripted->value("fill", true);
      delay = scripted->value("after", 0.0);
    } else {
      filled = Chance(key, section.Number("fill", 0.8, 0.0, 1.0));
      delay = DrawLatency(key, section.LatencyOf("latency_ms", Latency::Between(0.05, 0.5)));
    }
    Post(delay, filled ? "filled" : "failed", {{"key", key}}, [this, filled, done = std::move(done)] {
      workerThread = std::this_thread::get_id();
      if (done) done(filled);
    });
  }

  std::atomic<std::thread::id> workerThread{};
};

}  // namespace services::testing
