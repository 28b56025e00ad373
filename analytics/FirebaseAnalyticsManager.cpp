/*
 * Gates Firebase events behind the dependency check. Initialize queues a callback and starts the
 * check; OnCheckCompleted records the status, opens the gate, sends the held events and runs the
 * callbacks. The default callback then waits a second before setting Firebase up and raising
 * firebaseReady. One lock guards the waiting state, while the atomic flag lets LogEvent bypass
 * that lock once the gate is open.
 */
#include "analytics/FirebaseAnalyticsManager.h"

#include <algorithm>
#include <exception>
#include <mutex>

#include "analytics/FirebaseInitializer.h"
#include "servicebase/DebugAds.h"
#include "tween/TweenEngine.h"

std::atomic<bool> FirebaseAnalyticsManager::initialized_{false};

namespace {

struct HeldEvent {
  std::string name;
  std::vector<sdk::FirebaseParameter> parameters;
};

struct StartUp {
  // Recursive because OnCheckCompleted still holds it when CallInitializedCallbacks locks again,
  // and a callback may itself call Initialize; a plain mutex would deadlock.
  std::recursive_mutex lock;  // guards the status, the callbacks and the held events
  sdk::DependencyStatus dependencyStatus = sdk::DependencyStatus::Available;
  std::vector<FirebaseAnalyticsManager::Callback> initializedCallbacks;
  std::vector<HeldEvent> held;
  engine::Event<> firebaseReady;
};
// Built on first use, so callers don't depend on the order in which static objects are
// constructed.
StartUp& S() {
  static StartUp s;
  return s;
}

}  // namespace

void FirebaseAnalyticsManager::Initialize() { Initialize(OnInitialization); }

void FirebaseAnalyticsManager::Initialize(Callback callback) {
  StartUp& s = S();
  std::lock_guard lock(s.lock);
  if (initialized_.load()) {
    if (callback) callback(s.dependencyStatus);
    return;
  }
  // Queued before the check starts, so a check that completes at once still finds it.
  s.initializedCallbacks.push_back(std::move(callback));
  if (auto app = sdk::FirebaseApp::Get()) app->CheckAndFixDependenciesAsync(OnCheckCompleted);
}

void FirebaseAnalyticsManager::OnCheckCompleted(const sdk::DependencyTask& task) {
  StartUp& s = S();
  std::lock_guard lock(s.lock);
  // This value stands if Result throws, so a failed check is never recorded as available.
  sdk::DependencyStatus status = sdk::DependencyStatus::UnavailableOther;
  try {
    status = task.Result();
  } catch (const std::exception& e) {
    // Set up all the same: the check only orders the steps.
    DebugAds::LogError(DebugTag::SDK, std::string("Firebase dependency check failed: ") + e.what());
  }
  s.dependencyStatus = status;
  initialized_.store(true);
  std::vector<HeldEvent> held;
  // Emptied by the swap, so a second check that completes later does not send the same events
  // again.
  held.swap(s.held);
  for (const auto& e : held) Send(e.name, e.parameters);
  CallInitializedCallbacks();
}

void FirebaseAnalyticsManager::CallInitializedCallbacks() {
  StartUp& s = S();
  std::lock_guard lock(s.lock);
  // Taken out first: each callback runs once even if one throws or a later check completes.
  std::vector<Callback> callbacks;
  callbacks.swap(s.initializedCallbacks);
  for (auto& cb : callbacks) {
    if (!cb) continue;
    try {
      cb(s.dependencyStatus);
    } catch (...) {
      DebugAds::LogException(DebugTag::SDK, std::current_exception());
    }
  }
}

void FirebaseAnalyticsManager::OnInitialization(sdk::DependencyStatus /*dependencyStatus*/) {
  tween::TweenEngine::Main().DelayedCall(
      1.0f,
      [] {
        // Set-up comes before the event, so listeners find hasInitialized already true.
        FirebaseInitializer::Initialize();
        S().firebaseReady.Invoke();
      },
      true);
}

void FirebaseAnalyticsManager::LogEvent(const std::string& eventname,
                                        const std::vector<sdk::FirebaseParameter>& parameters) {
  std::string name = eventname;
  // Done before the event is held, so "Level Start" is stored and later sent as "Level_Start".
  std::replace(name.begin(), name.end(), ' ', '_');
  if (initialized_.load()) return Send(name, parameters);
  StartUp& s = S();
  std::lock_guard lock(s.lock);
  // Checked again under the lock: the check may have completed while this thread waited, and an
  // event held after the flush would miss it.
  if (initialized_.load()) return Send(name, parameters);
  // The earliest events win: with 100 held, the next one is dropped.
  if (s.held.size() < kMaxHeldEvents) s.held.push_back({std::move(name), parameters});
}

void FirebaseAnalyticsManager::Send(const std::string& eventname,
                                    const std::vector<sdk::FirebaseParameter>& parameters) {
  auto firebase = sdk::FirebaseAnalytics::Get();
  if (!firebase) return;
  if (parameters.empty())
    firebase->LogEvent(eventname);
  else
    firebase->LogEvent(eventname, parameters);
}

// Reads Available before any check has completed; only initialized() tells the two cases apart.
sdk::DependencyStatus FirebaseAnalyticsManager::dependencyStatus() {
  std::lock_guard lock(S().lock);
  return S().dependencyStatus;
}

engine::Event<>& FirebaseAnalyticsManager::firebaseReady() { return S().firebaseReady; }

// Held events are discarded unsent and firebaseReady loses its listeners, which must subscribe
// again.
void FirebaseAnalyticsManager::Reset() {
  StartUp& s = S();
  std::lock_guard lock(s.lock);
  initialized_.store(false);
  s.dependencyStatus = sdk::DependencyStatus::Available;
  s.initializedCallbacks.clear();
  s.held.clear();
  s.firebaseReady.Clear();
}
