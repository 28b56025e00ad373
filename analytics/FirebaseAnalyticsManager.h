#pragma once
// The Firebase start-up and the game's Firebase events.
//
// Initialize starts the dependency check; callbacks that wait for it are kept under their own
// lock and run once, in registration order, when a check completes (a check that ends in a
// fault counts as completed with an unavailable status). Events logged before then are held,
// up to kMaxHeldEvents in order, and sent when the check completes. One second (real time)
// after that, Firebase is set up (FirebaseInitializer) and firebaseReady() is raised for the
// A/B variant request. Main thread, except that the check's callbacks lock.

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "sdk/FirebaseAnalytics.h"
#include "sdk/FirebaseApp.h"

class FirebaseAnalyticsManager {
 public:
  using Callback = std::function<void(sdk::DependencyStatus)>;

  static void Initialize();
  // Spaces in the name become "_"; an empty list uses the parameterless call.
  static void LogEvent(const std::string& eventname, const std::vector<sdk::FirebaseParameter>& parameters);

  // Runs `callback` at once when the check has completed; otherwise keeps it for the check and
  // starts a check of its own.
  static void Initialize(Callback callback);

  static bool initialized() { return initialized_.load(); }
  static sdk::DependencyStatus dependencyStatus();
  // Raised on the main thread after each delayed Firebase set-up.
  static engine::Event<>& firebaseReady();

  static constexpr std::size_t kMaxHeldEvents = 100;
  // Back to the state of a fresh process.
  static void Reset();

 private:
  static void OnInitialization(sdk::DependencyStatus dependencyStatus);
  static void OnCheckCompleted(const sdk::DependencyTask& task);
  static void CallInitializedCallbacks();
  static void Send(const std::string& eventname, const std::vector<sdk::FirebaseParameter>& parameters);

  static std::atomic<bool> initialized_;
};
