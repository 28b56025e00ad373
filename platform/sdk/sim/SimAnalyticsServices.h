#pragma once
// The simulated analytics services of one run: AppMetrica, Adjust, the Firebase application and
// Firebase Analytics, and GameAnalytics, each with its record, installed into the SDK slots.
// The program makes one at start-up; tests make their own. While it lives, its Pump runs at the
// services' frame point (ServicePump), before the continuation queue drains.

#include <filesystem>
#include <memory>

#include "sdk/ServiceRecord.h"
#include "sdk/sim/SimAdjust.h"
#include "sdk/sim/SimAppMetrica.h"
#include "sdk/sim/SimFirebaseAnalytics.h"
#include "sdk/sim/SimFirebaseApp.h"
#include "sdk/sim/SimGameAnalytics.h"

namespace sdk::sim {

class SimAnalyticsServices {
 public:
  // `folder` receives one <service>.jsonl per service (empty: memory only); `now` is the clock of
  // the dependency check (engine real time by default).
  explicit SimAnalyticsServices(const std::filesystem::path& folder = {}, FirebaseAppBehaviour firebase = {},
                                SimFirebaseApp::Clock now = {});
  // Empties the SDK slots again.
  ~SimAnalyticsServices();
  SimAnalyticsServices(const SimAnalyticsServices&) = delete;
  SimAnalyticsServices& operator=(const SimAnalyticsServices&) = delete;

  void Pump();
  // Violations across every service since the start (or the last Clear).
  int Violations() const;
  void Clear();

  ServiceRecord& appmetrica() { return *appmetrica_; }
  ServiceRecord& adjust() { return *adjust_; }
  ServiceRecord& firebase() { return *firebase_; }
  ServiceRecord& gameanalytics() { return *gameanalytics_; }
  SimFirebaseApp& firebaseApp() { return *firebaseApp_; }

 private:
  std::shared_ptr<ServiceRecord> appmetrica_, adjust_, firebase_, gameanalytics_;
  std::shared_ptr<SimFirebaseApp> firebaseApp_;
  std::uint64_t pumpId_ = 0;
};

}  // namespace sdk::sim
