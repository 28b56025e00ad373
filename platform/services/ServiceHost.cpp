#include "services/ServiceHost.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/JsonText.h"
#include "services/ServiceWorker.h"
#include "services/SimulatedService.h"
#include "services/ThreadName.h"

namespace services {
namespace {
std::atomic<ServiceHost*>& CurrentHost() {
  static std::atomic<ServiceHost*> host{nullptr};
  return host;
}
}  // namespace

const char* ToString(ClockMode mode) { return mode == ClockMode::Deterministic ? "deterministic" : "free-running"; }

// A behaviour document that is not an object is replaced by an empty one. The host that was
// current is remembered, so that the destructor can put it back.
ServiceHost::ServiceHost(ServiceHostSettings settings)
    : settings_(std::move(settings)),
      behaviour_(std::make_shared<const nlohmann::json>(settings_.behaviour.is_object() ? settings_.behaviour
                                                                                        : nlohmann::json::object())) {
  previous_ = CurrentHost().exchange(this);
}

ServiceHost::~ServiceHost() {
  // Workers are joined before the owned services go, so no callback can still be running inside a
  // service while it is destroyed.
  Shutdown();
  owned_.clear();
  // The engine's hook captures this host and must not outlive it. attached_ is dereferenced only
  // if it is still the current engine, since it may point to one that is gone.
  if (attached_ && engine::Engine::HasCurrent() && &engine::Engine::Current() == attached_)
    attached_->servicesStep = nullptr;
  std::lock_guard lock(mutex_);
  for (auto& [name, log] : logs_) log->Flush();
  ServiceHost* self = this;
  // The previous host returns only if this one is still current; a host made later keeps its
  // place.
  CurrentHost().compare_exchange_strong(self, previous_);
}

ServiceHost& ServiceHost::Current() {
  ServiceHost* host = CurrentHost().load();
  if (!host) throw std::logic_error("no service host: the program or the test makes one before any service");
  return *host;
}

ServiceHost* ServiceHost::CurrentOrNull() { return CurrentHost().load(); }

double ServiceHost::Now() const {
  if (settings_.clock == ClockMode::Deterministic) return virtualNow_.load(std::memory_order_acquire);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

std::chrono::steady_clock::time_point ServiceHost::TimePointOf(double seconds) const {
  return start_ +
         std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

void ServiceHost::Problem(const std::string& text) const {
  {
    // Said once: a value read at every use would otherwise repeat its problem each time.
    std::lock_guard lock(problemsMutex_);
    if (std::find(problems_.begin(), problems_.end(), text) != problems_.end()) return;
    problems_.push_back(text);
  }
  if (settings_.problems)
    settings_.problems(text);
  else
    std::fprintf(stderr, "tracepaint: %s\n", text.c_str());
}

BehaviourSection ServiceHost::Behaviour(std::string_view service) const {
  const nlohmann::json* section = nullptr;
  auto it = behaviour_->find(service);
  if (it != behaviour_->end()) {
    if (it->is_object())
      section = &*it;
    else
      Problem("service behaviour " + std::string(service) + ": expected an object, found " + engine::JsonExcerpt(*it) +
              "; using the defaults");
  }
  return BehaviourSection(behaviour_, section, std::string(service), [this](const std::string& p) { Problem(p); });
}

std::vector<std::string> ServiceHost::Problems() const {
  std::lock_guard lock(problemsMutex_);
  return problems_;
}

CallLog& ServiceHost::Log(std::string_view name) {
  std::lock_guard lock(mutex_);
  auto it = logs_.find(name);
  if (it != logs_.end()) return *it->second;
  CallLogSettings s;
  if (!settings_.logDirectory.empty()) s.file = settings_.logDirectory / (std::string(name) + ".jsonl");
  s.rotateBytes = settings_.logRotateBytes;
  s.memoryRecords = settings_.logMemoryRecords;
  s.problems = [this](const std::string& p) { Problem(p); };
  auto log = std::make_unique<CallLog>(std::string(name), std::move(s));
  if (feed_) log->SetFeed(feed_);
  CallLog& ref = *log;
  logs_.emplace(std::string(name), std::move(log));
  return ref;
}

void ServiceHost::SetFeed(const std::shared_ptr<RecordFeed>& feed) {
  std::lock_guard lock(mutex_);
  feed_ = feed;
  for (auto& [name, log] : logs_) log->SetFeed(feed);
}

void ServiceHost::Record(std::string_view log, RecordKind kind, std::string_view op, nlohmann::ordered_json fields) {
  Log(log).Record(kind, op, std::move(fields), Now(), frame(), ThreadName());
}

void ServiceHost::AdvanceTo(double seconds, std::uint64_t frameNumber) {
  // Stored before the deliveries, so records made by this step's callbacks carry the new frame
  // number.
  frame_.store(frameNumber, std::memory_order_release);
  if (settings_.clock == ClockMode::Deterministic) {
    // One callback at a time, earliest first across every service, so each run repeats exactly.
    for (;;) {
      std::vector<ServiceWorker*> workers;
      {
        std::lock_guard lock(mutex_);
        // Copied afresh each round, so a worker added or removed by the last callback is taken
        // into account.
        workers = workers_;
      }
      ServiceWorker* next = nullptr;
      ServiceWorker::Key best{};
      for (ServiceWorker* w : workers) {
        auto head = w->Head();
        if (!head || head->due > seconds) continue;
        // Post order breaks ties: of two heads due at 1.5 with orders 4 and 7, order 4 runs first.
        if (!next || head->due < best.due || (head->due == best.due && head->order < best.order)) {
          next = w;
          best = *head;
        }
      }
      if (!next) break;
      // Time moves to the task's due time before it runs. In AdvanceTo(2.0), a task due at 1.5
      // sees Now() as 1.5; if it posts with a delay of 0.3, that task is due at 1.8 and runs in
      // this same call, while a delay of 0.6 gives 2.1 and waits. The max keeps time from going
      // back for a task whose due time has already passed.
      virtualNow_.store(std::max(best.due, virtualNow_.load()), std::memory_order_release);
      next->RunHead();
    }
    virtualNow_.store(std::max(seconds, virtualNow_.load()), std::memory_order_release);
  }
  for (std::size_t i = 0; i < frameSteps_.size(); ++i) frameSteps_[i]();
  std::lock_guard lock(mutex_);
  for (auto& [name, log] : logs_) log->Flush();
}

void ServiceHost::AddFrameStep(std::function<void()> step) {
  if (step) frameSteps_.push_back(std::move(step));
}

void ServiceHost::Attach(engine::Engine& engine) {
  attached_ = &engine;
  engine.servicesStep = [this, &engine] {
    SetDeviceOnline(engine::Application::internetReachability() != engine::NetworkReachability::NotReachable);
    AdvanceTo(engine.clock().unscaledTime, engine.clock().frameCount);
  };
}

void ServiceHost::Shutdown() {
  std::vector<ServiceWorker*> workers;
  {
    std::lock_guard lock(mutex_);
    workers = workers_;
  }
  // Works on a copy because Stop calls RemoveWorker, which locks mutex_ and erases from workers_.
  for (ServiceWorker* w : workers) w->Stop();
}

void ServiceHost::AddWorker(ServiceWorker& worker) {
  std::lock_guard lock(mutex_);
  workers_.push_back(&worker);
}

void ServiceHost::RemoveWorker(ServiceWorker& worker) {
  std::lock_guard lock(mutex_);
  std::erase(workers_, &worker);
}

}  // namespace services
