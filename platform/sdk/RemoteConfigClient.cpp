/*
 * Answers fetches from a cache, a throttle check or the backend, and serves values from maps
 * guarded by one mutex. A fetch that reaches the backend runs on the caller's thread or on a new
 * worker, and normally ends in Finish, which stores the answer, records it and then ends the task.
 * Fetched values stay invisible to GetValue until ActivateAsync copies them into the active map.
 * Records are written with the mutex released, so a recorder may read the client from inside its
 * callback.
 */
#include "sdk/RemoteConfigClient.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>

#include "services/ThreadName.h"

namespace sdk {

using nlohmann::ordered_json;

const char* ToString(LastFetchStatus status) {
  switch (status) {
    case LastFetchStatus::Success:
      return "Success";
    case LastFetchStatus::Failure:
      return "Failure";
    case LastFetchStatus::Pending:
      return "Pending";
  }
  return "Unknown";
}

const char* ToString(FetchFailureReason reason) {
  switch (reason) {
    case FetchFailureReason::Invalid:
      return "Invalid";
    case FetchFailureReason::Throttled:
      return "Throttled";
    case FetchFailureReason::Error:
      return "Error";
  }
  return "Unknown";
}

// Formats in UTC as month/day/year: one hour after the epoch gives "01/01/1970 01:00:00". tm_mon
// counts from 0 and tm_year from 1900, hence the additions. gmtime_r fills the caller's own
// buffer, so the main thread and a worker can format at the same time.
std::string FormatDateTime(std::chrono::system_clock::time_point t) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900, tm.tm_hour,
                     tm.tm_min, tm.tm_sec);
}

namespace {

RemoteConfig* installed = nullptr;

// No backend throttles longer than this (the file backend allows 30 days).
constexpr std::chrono::seconds kLongestThrottle{86400 * 30};

}  // namespace

RemoteConfig& RemoteConfig::DefaultInstance() {
  if (installed) return *installed;
  static RemoteConfigClient* builtIn = new RemoteConfigClient(MakeOffBackend(), {});  // no threads; never destroyed
  return *builtIn;
}

// Takes no ownership: the instance must outlive its use here, and passing nullptr brings
// DefaultInstance back to the built-in client.
void RemoteConfig::Install(RemoteConfig* instance) { installed = instance; }

RemoteConfigClient::RemoteConfigClient(std::unique_ptr<RemoteConfigBackend> backend, Options options)
    : backend_(std::move(backend)), options_(std::move(options)) {
  if (!backend_) backend_ = MakeOffBackend();
  if (options_.host) timer_ = std::make_unique<services::ServiceWorker>(*options_.host, "remoteconfig");
}

// The flag goes up first, so that waiting workers see it before the joins; otherwise a delayed
// answer would hold up shutdown for its whole latency. Workers use the backend, the mutex and the
// options through `this`, so they must be joined before the members are destroyed.
RemoteConfigClient::~RemoteConfigClient() {
  stopping_ = true;
  if (timer_) timer_->Stop();  // answers still on their way are dropped
  for (Worker& w : workers_)
    if (w.thread.joinable()) w.thread.join();
}

void RemoteConfigClient::Record(bool isCallback, std::string_view op, const ordered_json& fields) const {
  if (options_.record) options_.record(isCallback, op, fields);
}

Task<Done> RemoteConfigClient::SetDefaultsAsync(std::map<std::string, std::string> defaults) {
  // Collected before the map is moved into defaults_. The record carries the keys only, not the
  // values.
  ordered_json keys = ordered_json::array();
  for (const auto& [k, v] : defaults) keys.push_back(k);
  {
    std::lock_guard lock(mutex_);
    defaults_ = std::move(defaults);
  }
  Record(false, "remoteConfig.setDefaults", {{"keys", keys}});
  TaskCompletionSource<Done> done;
  done.SetResult({});
  return done.task();
}

Task<Done> RemoteConfigClient::FetchAsync(std::chrono::seconds cacheExpiration) {
  TaskCompletionSource<Done> done;
  Record(false, "remoteConfig.fetch", {{"backend", backend_->Name()}, {"cacheExpiration", cacheExpiration.count()}});
  const auto now = options_.now();
  {
    std::unique_lock lock(mutex_);
    // A success 100 s ago is fresh for an expiration of 3600 s, but at exactly 3600 s it no longer
    // is. An expiration of 0 skips the cache, and so does a failed last fetch, however young the
    // stored values are.
    const bool fresh = info_.lastFetchStatus == LastFetchStatus::Success && cacheExpiration.count() > 0 &&
                       now - info_.fetchTime < cacheExpiration;
    if (fresh) {
      lock.unlock();
      Record(true, "remoteConfig.fetched", {{"outcome", "cached"}, {"status", "Success"}});
      done.SetResult({});
      return done.task();
    }
    if (now < info_.throttledEndTime) {
      // Still throttled: refused here, the service is not asked.
      info_.lastFetchStatus = LastFetchStatus::Failure;
      info_.lastFetchFailureReason = FetchFailureReason::Throttled;
      // Turned into text while the lock is held, because info_ may change once it is released. A
      // refusal leaves throttledEndTime alone, so repeated calls do not prolong the throttle.
      const std::string until = FormatDateTime(info_.throttledEndTime);
      lock.unlock();
      Record(true, "remoteConfig.fetched",
             {{"outcome", "throttled"},
              {"status", "Failure"},
              {"reason", "Throttled"},
              {"until", until},
              {"message", "refused by the client: throttled until " + until}});
      done.SetError("fetching is throttled until " + until);
      return done.task();
    }
  }
  FetchRequest request;
  request.installationId = options_.installationId;
  request.timeout = options_.fetchTimeout;
  request.stopping = [this] { return stopping_.load(); };
  ++backendFetches_;
  // The mutex is free by now, which Finish relies on, since it locks it again on this same thread.
  if (backend_->AnswersAtOnce()) {
    Deliver(backend_->Fetch(request), done);
    return done.task();
  }
  // Reaps earlier workers on each new one; otherwise their threads would pile up until the
  // destructor.
  JoinFinishedWorkers();
  auto finished = std::make_shared<std::atomic<bool>>(false);
  // The copy of `done` shares its state with the task returned below, so the worker ends that very
  // task. The finished flag is set last, once nothing but the thread's exit remains.
  std::thread worker([this, request, done, finished] {
    services::SetThreadName("remoteconfig");
    Finish(backend_->Fetch(request), done);
    *finished = true;
  });
  workers_.push_back({std::move(worker), std::move(finished)});
  return done.task();
}

// May run on a worker, so info_ and fetched_ are touched under the lock only. A failure changes
// the status but keeps the earlier fetched values and their fetch time.
void RemoteConfigClient::Finish(const FetchAnswer& answer, TaskCompletionSource<Done> done) {
  const bool ok = answer.outcome == FetchAnswer::Outcome::Success;
  ordered_json record{{"outcome", ToString(answer.outcome)}, {"status", ok ? "Success" : "Failure"}};
  {
    std::lock_guard lock(mutex_);
    const auto now = options_.now();
    switch (answer.outcome) {
      case FetchAnswer::Outcome::Success:
        info_.lastFetchStatus = LastFetchStatus::Success;
        info_.lastFetchFailureReason = FetchFailureReason::Invalid;
        info_.fetchTime = now;
        fetched_ = answer.parameters;
        fetchedIsNew_ = true;
        break;
      // The throttle counts from the answer's delivery, not from the request. A negative length
      // becomes 0, which refuses nothing, as FetchAsync tests now < throttledEndTime.
      case FetchAnswer::Outcome::Throttled:
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = FetchFailureReason::Throttled;
        // Bounded before adding, whatever the backend said, so the end cannot overflow.
        info_.throttledEndTime = now + std::clamp(answer.throttle, std::chrono::seconds(0), kLongestThrottle);
        break;
      case FetchAnswer::Outcome::Error:
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = FetchFailureReason::Error;
        break;
    }
    if (!ok) record["reason"] = ToString(info_.lastFetchFailureReason);
    if (answer.outcome == FetchAnswer::Outcome::Throttled) record["until"] = FormatDateTime(info_.throttledEndTime);
  }
  if (ok) record["parameters"] = answer.parameters;
  if (!answer.message.empty()) record["message"] = answer.message;
  Record(true, "remoteConfig.fetched", record);
  // The information is updated before the task ends, so a continuation reads this fetch's.
  if (ok) {
    done.SetResult({});
  } else {
    done.SetError(answer.message.empty() ? std::string(ToString(answer.outcome)) : answer.message);
  }
}

// Replaces the active map whole, so a key absent from the latest fetch falls back to its default.
// The result is true only when the values differ: activating a fetch equal to the active map, or
// activating twice, gives false.
Task<bool> RemoteConfigClient::ActivateAsync() {
  bool changed = false;
  {
    std::lock_guard lock(mutex_);
    if (fetchedIsNew_) {
      changed = active_ != fetched_;
      active_ = fetched_;
      fetchedIsNew_ = false;
    }
  }
  Record(false, "remoteConfig.activate", {{"changed", changed}});
  TaskCompletionSource<bool> done;
  done.SetResult(changed);
  return done.task();
}

ConfigInfo RemoteConfigClient::Info() const {
  std::lock_guard lock(mutex_);
  return info_;
}

// An active value wins even when it is an empty text; the source tells that apart from a key found
// nowhere.
ConfigValue RemoteConfigClient::GetValue(const std::string& key) const {
  std::lock_guard lock(mutex_);
  if (auto it = active_.find(key); it != active_.end()) return {it->second, ValueSource::RemoteValue};
  if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second, ValueSource::DefaultValue};
  return {"", ValueSource::StaticValue};
}

void RemoteConfigClient::Deliver(FetchAnswer answer, const TaskCompletionSource<Done>& done) {
  if (answer.after.count() <= 0) {
    Finish(answer, done);
    return;
  }
  if (timer_) {
    // The host's clock counts in seconds, so a latency of 300 ms is due at Now() + 0.3.
    const double due = options_.host->Now() + std::chrono::duration<double>(answer.after).count();
    timer_->Post(due, [this, answer, done] { Finish(answer, done); });
    return;
  }
  JoinFinishedWorkers();
  auto finished = std::make_shared<std::atomic<bool>>(false);
  std::thread worker([this, answer, done, finished]() mutable {
    services::SetThreadName("remoteconfig");
    const auto until = std::chrono::steady_clock::now() + answer.after;
    // Sleeps in 2 ms steps rather than once, so a shutdown is noticed quickly. The steady clock
    // keeps the delay right when the wall clock is changed.
    while (std::chrono::steady_clock::now() < until && !stopping_)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (stopping_) answer = FetchAnswer{FetchAnswer::Outcome::Error, {}, {}, "the client shut down", {}};
    Finish(answer, done);
    *finished = true;
  });
  workers_.push_back({std::move(worker), std::move(finished)});
}

void RemoteConfigClient::JoinFinishedWorkers() {
  // The join must come before the erase, as destroying a joinable std::thread ends the program. It
  // is brief, because the flag is set as the worker's last step.
  std::erase_if(workers_, [](Worker& w) {
    if (!*w.finished) return false;
    w.thread.join();
    return true;
  });
}

}  // namespace sdk
