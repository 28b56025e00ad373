#pragma once
// The base of every simulated SDK service (an ad network, an analytics service, the remote
// configuration client). It owns one worker thread and gives a service, in a few calls, what the
// real SDK's behaviour needs: callbacks at a service time, its own seeded random streams, scripted
// outcomes for precise tests, its section of the behaviour file, and the call log.
//
// How to plug in a simulated service:
//
//   class SimAppMetrica : public services::SimulatedService {
//    public:
//     explicit SimAppMetrica(services::ServiceHost& host) : SimulatedService(host, "appmetrica") {}
//     ~SimAppMetrica() override { Stop(); }                 // join before members go
//     void ReportEvent(const std::string& name, const std::string& value) {
//       RecordCall("reportEvent", {{"name", name}, {"value", value}});     // any thread
//     }
//     void Activate(std::function<void(bool)> done) {
//       RecordCall("activate");
//       const auto scripted = TakeScripted("activate");    // a test's {"ok": false} comes first
//       const bool ok = scripted ? scripted->value("ok", true) : Chance("activate", behaviour().Number("success", 1.0,
//       0, 1)); const double delay = DrawLatency("activate", behaviour().LatencyOf("latency_ms",
//       services::Latency::Fixed(0.2))); Post(delay, "activated", {{"ok", ok}}, [done, ok] { done(ok); });   // runs on
//       the worker
//     }
//   };
//   auto& metrica = services::ServiceHost::Current().Emplace<SimAppMetrica>();
//
// The program makes the host (seed, clock, behaviour file, log folder) and attaches it to the
// engine; a test makes its own host, scripts outcomes with Script("activate", {...}), steps frames,
// and reads log().Entries("activated"). Callbacks that touch the game hand their work to
// ThreadDispatcher::Enqueue, as the real SDK callbacks do. A callback never waits for the main
// thread: under the deterministic clock the main thread is waiting for the callback.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "services/Behaviour.h"
#include "services/CallLog.h"
#include "services/RandomStream.h"
#include "services/ServiceHost.h"
#include "services/ServiceWorker.h"

namespace services {

class SimulatedService {
 public:
  // `name` names the call log, the behaviour section, the random streams and the worker.
  SimulatedService(ServiceHost& host, std::string name);
  virtual ~SimulatedService();
  SimulatedService(const SimulatedService&) = delete;
  SimulatedService& operator=(const SimulatedService&) = delete;

  const std::string& name() const { return name_; }
  ServiceHost& host() const { return host_; }
  CallLog& log() const { return log_; }

  // Queues an outcome for the next decision made under `key`, ahead of the random draws. What an
  // outcome holds is the service's own affair (documented with each service).
  void Script(std::string_view key, nlohmann::json outcome);
  // Scripted outcomes still waiting under `key`.
  std::size_t Scripted(std::string_view key) const;

  // Stops and joins the worker; queued callbacks are dropped. A derived destructor calls it first.
  void Stop();

 protected:
  // Records a call into the service, from whichever thread made it.
  void RecordCall(std::string_view op, nlohmann::ordered_json fields = nlohmann::ordered_json::object());
  // Records something the service noticed (a time-out, a dropped request).
  void RecordNote(std::string_view op, nlohmann::ordered_json fields = nlohmann::ordered_json::object());
  // Delivers `callback` on the worker `delaySeconds` of service time from now, recording it as a
  // callback (op, fields) just before it runs. An exception from it is caught and recorded.
  void Post(double delaySeconds, std::string op, nlohmann::ordered_json fields, std::function<void()> callback);
  // As Post, but only when `due()` still holds as the callback falls due; otherwise nothing runs
  // and nothing is recorded (an event that a later one called off).
  void PostIf(double delaySeconds, std::string op, nlohmann::ordered_json fields, std::function<bool()> due,
              std::function<void()> callback);
  // An unrecorded step on the worker (e.g. an auto-refresh that decides what to call back).
  void PostStep(double delaySeconds, std::function<void()> step);

  // The next scripted outcome under `key`, if a test queued one.
  std::optional<nlohmann::json> TakeScripted(std::string_view key);
  // Draws from the stream `stream` of this service (thread-safe; each stream has its own state).
  double Uniform01(std::string_view stream);
  bool Chance(std::string_view stream, double p);
  double DrawLatency(std::string_view stream, const Latency& latency);
  std::uint64_t NextU64(std::string_view stream);

  // This service's section of the behaviour file.
  const BehaviourSection& behaviour() const { return behaviour_; }
  // Service time now (see ServiceHost::Now).
  double Now() const { return host_.Now(); }
  // Whether the calling thread is this service's worker.
  bool OnWorkerThread() const { return worker_->IsCurrentThread(); }

 private:
  template <class F>
  auto WithStream(std::string_view stream, F&& f);

  ServiceHost& host_;
  const std::string name_;
  CallLog& log_;
  const BehaviourSection behaviour_;
  mutable std::mutex mutex_;  // guards streams_ and scripts_
  std::map<std::string, RandomStream, std::less<>> streams_;
  std::map<std::string, std::deque<nlohmann::json>, std::less<>> scripts_;
  std::unique_ptr<ServiceWorker> worker_;
};

}  // namespace services
