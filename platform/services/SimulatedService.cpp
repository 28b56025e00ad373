/*
 * Turns a simulated service's decisions into logged calls and delayed callbacks. TakeScripted
 * hands out the outcomes queued by Script, the draw helpers go through WithStream, and Post and
 * PostIf give the resulting callback to the worker. One mutex covers the script queues and random
 * streams; logging and posting run without it. Posted jobs hold a plain `this`, so Stop has to run
 * before any member they touch is destroyed.
 */
#include "services/SimulatedService.h"

#include <exception>

#include "services/ThreadName.h"

namespace services {

// Members initialise in the order the class declares them, so `name_` is ready before the log,
// behaviour section and worker are set up with it. The parameter `name` has been moved from by
// then.
SimulatedService::SimulatedService(ServiceHost& host, std::string name)
    : host_(host),
      name_(std::move(name)),
      log_(host.Log(name_)),
      behaviour_(host.Behaviour(name_)),
      worker_(std::make_unique<ServiceWorker>(host, name_)) {}

SimulatedService::~SimulatedService() { Stop(); }

void SimulatedService::Stop() { worker_->Stop(); }

void SimulatedService::Script(std::string_view key, nlohmann::json outcome) {
  std::lock_guard lock(mutex_);
  auto it = scripts_.find(key);
  if (it == scripts_.end()) it = scripts_.emplace(std::string(key), std::deque<nlohmann::json>{}).first;
  it->second.push_back(std::move(outcome));
}

std::size_t SimulatedService::Scripted(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto it = scripts_.find(key);
  return it == scripts_.end() ? 0 : it->second.size();
}

std::optional<nlohmann::json> SimulatedService::TakeScripted(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = scripts_.find(key);
  // A key keeps its map entry after its last outcome is taken, so an empty queue must be checked
  // as well as a missing key.
  if (it == scripts_.end() || it->second.empty()) return std::nullopt;
  nlohmann::json outcome = std::move(it->second.front());
  it->second.pop_front();
  return outcome;
}

template <class F>
auto SimulatedService::WithStream(std::string_view stream, F&& f) {
  // Held while `f` runs, because `f` changes the stream's state. The mutex is not recursive, so
  // `f` must not call Script, TakeScripted or another draw.
  std::lock_guard lock(mutex_);
  auto it = streams_.find(stream);
  // First use creates the stream under a joined name: service "appmetrica" and stream "activate"
  // ask the host for "appmetrica/activate".
  if (it == streams_.end())
    it = streams_.emplace(std::string(stream), host_.Stream(name_ + "/" + std::string(stream))).first;
  return f(it->second);
}

double SimulatedService::Uniform01(std::string_view stream) {
  return WithStream(stream, [](RandomStream& s) { return s.Uniform01(); });
}

bool SimulatedService::Chance(std::string_view stream, double p) {
  return WithStream(stream, [p](RandomStream& s) { return s.Chance(p); });
}

double SimulatedService::DrawLatency(std::string_view stream, const Latency& latency) {
  return WithStream(stream, [&latency](RandomStream& s) { return latency.Draw(s); });
}

std::uint64_t SimulatedService::NextU64(std::string_view stream) {
  return WithStream(stream, [](RandomStream& s) { return s.NextU64(); });
}

void SimulatedService::RecordCall(std::string_view op, nlohmann::ordered_json fields) {
  log_.Record(RecordKind::Call, op, std::move(fields), host_.Now(), host_.frame(), ThreadName());
}

void SimulatedService::RecordNote(std::string_view op, nlohmann::ordered_json fields) {
  log_.Record(RecordKind::Note, op, std::move(fields), host_.Now(), host_.frame(), ThreadName());
}

void SimulatedService::Post(double delaySeconds, std::string op, nlohmann::ordered_json fields,
                            std::function<void()> callback) {
  PostIf(delaySeconds, std::move(op), std::move(fields), nullptr, std::move(callback));
}

void SimulatedService::PostIf(double delaySeconds, std::string op, nlohmann::ordered_json fields,
                              std::function<bool()> due, std::function<void()> callback) {
  // A negative delay counts as zero, making the job due at the current service time.
  worker_->Post(host_.Now() + std::max(0.0, delaySeconds),
                [this, op = std::move(op), fields = std::move(fields), due = std::move(due),
                 callback = std::move(callback)]() mutable {
                  if (due && !due()) return;
                  // `fields` is given up here, but `op` is kept because the handlers below still
                  // name it.
                  log_.Record(RecordKind::Callback, op, std::move(fields), host_.Now(), host_.frame(), ThreadName());
                  try {
                    if (callback) callback();
                  } catch (const std::exception& e) {
                    RecordNote("callbackThrew", {{"callback", op}, {"what", e.what()}});
                  } catch (...) {
                    RecordNote("callbackThrew", {{"callback", op}, {"what", "unknown exception"}});
                  }
                });
}

void SimulatedService::PostStep(double delaySeconds, std::function<void()> step) {
  worker_->Post(host_.Now() + std::max(0.0, delaySeconds), std::move(step));
}

}  // namespace services
