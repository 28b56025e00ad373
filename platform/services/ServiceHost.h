#pragma once
// The home of the simulated SDK services of one run: their clock, the run's seed, the behaviour
// file, the call logs and every worker thread. The program makes one at start-up, before any
// service starts; each test makes its own. Constructing a host makes it the current one (the
// static facades of the service layer find their service through it); destroying it stops and
// joins every worker first, then destroys the services it owns.
//
// Frame hook: Attach(engine) has the engine call AdvanceTo after every frame's late updates, just
// before the dispatcher drain. Under the deterministic clock that delivers every callback due by
// the frame's real time, so their enqueued work runs in that same frame's drain.
//
// Plugging in a simulated service: see SimulatedService.h.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "services/Behaviour.h"
#include "services/CallLog.h"
#include "services/ClockMode.h"
#include "services/RandomStream.h"

namespace engine {
class Engine;
}

namespace services {

class ServiceWorker;
class SimulatedService;

struct ServiceHostSettings {
  ClockMode clock = ClockMode::Deterministic;
  std::uint64_t seed = 1;
  // Where the call logs are written (<dir>/<service>.jsonl); empty keeps them in memory only.
  std::filesystem::path logDirectory;
  std::size_t logRotateBytes = 4u * 1024u * 1024u;
  std::size_t logMemoryRecords = 20000;
  // The behaviour document (see Behaviour.h); an empty object runs every service on defaults.
  nlohmann::json behaviour = nlohmann::json::object();
  // Where behaviour problems are reported besides Problems(); default: standard error.
  BehaviourProblemSink problems;
};

class ServiceHost {
 public:
  explicit ServiceHost(ServiceHostSettings settings = {});
  ~ServiceHost();
  ServiceHost(const ServiceHost&) = delete;
  ServiceHost& operator=(const ServiceHost&) = delete;

  // The current host; Current() throws std::logic_error when there is none.
  static ServiceHost& Current();
  static ServiceHost* CurrentOrNull();

  ClockMode clockMode() const { return settings_.clock; }
  std::uint64_t seed() const { return settings_.seed; }
  // Service time in seconds: virtual (deterministic) or steady-clock since the host started.
  double Now() const;
  // The engine frame of the last AdvanceTo (0 before the first).
  std::uint64_t frame() const { return frame_.load(std::memory_order_acquire); }

  // A fresh stream for a key under the run's seed (services keep theirs; see SimulatedService).
  RandomStream Stream(std::string_view key) const { return RandomStream(settings_.seed, key); }
  // A service's section of the behaviour document.
  BehaviourSection Behaviour(std::string_view service) const;
  // Problems found in the behaviour document so far (thread-safe).
  std::vector<std::string> Problems() const;

  // The call log of a name ("admob", "android.toast"), made on first use; the reference stays
  // valid for the host's life.
  CallLog& Log(std::string_view name);
  // From now on every log (those made already and those to come) also appends to `feed`.
  void SetFeed(const std::shared_ptr<RecordFeed>& feed);
  // Appends to a log with the current time, frame and thread filled in.
  void Record(std::string_view log, RecordKind kind, std::string_view op,
              nlohmann::ordered_json fields = nlohmann::ordered_json::object());

  // Main thread, once per frame: moves service time to `seconds` (deterministic: delivers, in
  // order, everything due by then and returns when it has run) and flushes the call logs.
  void AdvanceTo(double seconds, std::uint64_t frame);
  // Has the engine call AdvanceTo with its real time after every frame's late updates, and
  // samples the simulated device's reachability for DeviceOnline() each frame before it.
  void Attach(engine::Engine& engine);
  // Whether the simulated device has a network, as last sampled (any thread). A simulated
  // service fails what needs the network while it is false.
  bool DeviceOnline() const { return deviceOnline_.load(std::memory_order_acquire); }
  void SetDeviceOnline(bool online) { deviceOnline_.store(online, std::memory_order_release); }
  // A main-thread step run at the end of every AdvanceTo, after the deliveries and before the
  // dispatcher drain, in the order added (e.g. a service's queue of continuations that must not
  // share the dispatcher's log-and-carry-on policy). Main thread.
  void AddFrameStep(std::function<void()> step);

  // Makes a service the host owns: T(ServiceHost&, args...). Destroyed after every worker stopped.
  template <class T, class... A>
  T& Emplace(A&&... args) {
    auto service = std::make_unique<T>(*this, std::forward<A>(args)...);
    T& ref = *service;
    owned_.push_back(std::move(service));
    return ref;
  }
  // The first owned service of type T, or nullptr.
  template <class T>
  T* Find() const {
    for (const auto& s : owned_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // Stops and joins every worker (owned services or not). Safe to call twice.
  void Shutdown();

  // Plumbing for ServiceWorker.
  void AddWorker(ServiceWorker& worker);
  void RemoveWorker(ServiceWorker& worker);
  std::uint64_t NextOrder() { return order_.fetch_add(1, std::memory_order_relaxed); }
  std::chrono::steady_clock::time_point TimePointOf(double seconds) const;

 private:
  void Problem(const std::string& text) const;

  ServiceHostSettings settings_;
  std::shared_ptr<const nlohmann::json> behaviour_;
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::atomic<double> virtualNow_{0.0};
  std::atomic<std::uint64_t> frame_{0};
  std::atomic<bool> deviceOnline_{true};
  std::atomic<std::uint64_t> order_{0};

  mutable std::mutex mutex_;          // guards logs_, feed_, workers_
  mutable std::mutex problemsMutex_;  // guards problems_ (a log reports while mutex_ is held)
  std::map<std::string, std::unique_ptr<CallLog>, std::less<>> logs_;
  std::shared_ptr<RecordFeed> feed_;
  std::vector<ServiceWorker*> workers_;
  mutable std::vector<std::string> problems_;

  std::vector<std::function<void()>> frameSteps_;  // main thread
  std::vector<std::unique_ptr<SimulatedService>> owned_;
  engine::Engine* attached_ = nullptr;
  ServiceHost* previous_ = nullptr;
};

}  // namespace services
