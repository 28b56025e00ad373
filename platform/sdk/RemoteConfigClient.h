#pragma once
// The remote-configuration client of the program: Firebase Remote Config's client behaviour over
// one backend. It keeps three sets of values (in-app defaults, fetched, active); setting defaults
// replaces all of them; a fetch asks the backend on a worker thread of its own (the main thread
// never waits), honours the time-out, and after a throttled answer refuses further fetches until
// the throttle ends without asking again, as the service's clients do. Every call and outcome
// goes to the call recorder, if one is given: "remoteConfig.setDefaults", ".fetch", ".activate"
// as calls and ".fetched" (outcome, status, reason, parameters) as the fetch's callback.

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "sdk/RemoteConfig.h"
#include "sdk/RemoteConfigBackend.h"
#include "services/ServiceHost.h"
#include "services/ServiceWorker.h"

namespace sdk {

class RemoteConfigClient final : public RemoteConfig {
 public:
  // Receives one record per call or outcome; called on the main thread or the worker.
  using CallRecorder = std::function<void(bool isCallback, std::string_view op, const nlohmann::ordered_json& fields)>;

  struct Options {
    std::chrono::milliseconds fetchTimeout{10000};
    std::string installationId;
    CallRecorder record;
    // The wall clock of fetch and throttle times; tests may fix it.
    std::function<std::chrono::system_clock::time_point()> now = [] { return std::chrono::system_clock::now(); };
    // The service host whose clock times the answers a source makes at once (a file's latency),
    // so a deterministic run delivers them at the same frame every time. Without one they wait
    // on a thread of their own, in real time.
    services::ServiceHost* host = nullptr;
  };

  RemoteConfigClient(std::unique_ptr<RemoteConfigBackend> backend, Options options);
  // Makes fetches in flight give up and joins their workers; their tasks end faulted.
  ~RemoteConfigClient() override;
  RemoteConfigClient(const RemoteConfigClient&) = delete;
  RemoteConfigClient& operator=(const RemoteConfigClient&) = delete;

  Task<Done> SetDefaultsAsync(std::map<std::string, std::string> defaults) override;
  Task<Done> FetchAsync(std::chrono::seconds cacheExpiration) override;
  Task<bool> ActivateAsync() override;
  ConfigInfo Info() const override;
  ConfigValue GetValue(const std::string& key) const override;

  // Fetches that reached the backend so far (throttled and cached ones do not).
  int BackendFetches() const { return backendFetches_.load(); }

 private:
  void Finish(const FetchAnswer& answer, TaskCompletionSource<Done> done);
  void Record(bool isCallback, std::string_view op, const nlohmann::ordered_json& fields) const;
  void JoinFinishedWorkers();
  // Delivers an answer made at once, `answer.after` from now.
  void Deliver(FetchAnswer answer, const TaskCompletionSource<Done>& done);

  std::unique_ptr<RemoteConfigBackend> backend_;
  Options options_;

  mutable std::mutex mutex_;
  std::map<std::string, std::string> defaults_;  // guarded by mutex_
  std::map<std::string, std::string> fetched_;   // guarded by mutex_
  std::map<std::string, std::string> active_;    // guarded by mutex_
  bool fetchedIsNew_ = false;                    // guarded by mutex_: fetched values not yet activated
  ConfigInfo info_;                              // guarded by mutex_

  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
  };
  std::vector<Worker> workers_;                     // main thread only
  std::unique_ptr<services::ServiceWorker> timer_;  // on the host's clock, when there is a host
  std::atomic<bool> stopping_{false};
  std::atomic<int> backendFetches_{0};
};

}  // namespace sdk
