#pragma once
// The simulated analytics services of one run (AppMetrica, Adjust, Firebase, GameAnalytics) on
// a service host, installed into the SDK slots the analytics layer calls. The program makes one
// at start-up, after its service host; tests make their own. Destroy it before its host.

#include <memory>

#include "sdk/sim/SimAdjust.h"
#include "sdk/sim/SimAppMetrica.h"
#include "sdk/sim/SimFirebase.h"
#include "sdk/sim/SimGameAnalytics.h"
#include "services/ServiceHost.h"

namespace engine {
class Engine;
}

namespace sdk::sim {

class SimAnalyticsServices {
 public:
  explicit SimAnalyticsServices(services::ServiceHost& host);
  // Empties the SDK slots again and stops the services' workers.
  ~SimAnalyticsServices();
  SimAnalyticsServices(const SimAnalyticsServices&) = delete;
  SimAnalyticsServices& operator=(const SimAnalyticsServices&) = delete;

  // Has the engine drain the SDK continuation queue right after the host's step each frame;
  // call it after ServiceHost::Attach.
  static void AttachContinuations(engine::Engine& engine);

  // Violations across every service so far.
  int Violations() const;

  SimAppMetrica& appmetrica() { return *appmetrica_; }
  SimAdjust& adjust() { return *adjust_; }
  SimFirebase& firebase() { return *firebase_; }
  SimGameAnalytics& gameanalytics() { return *gameanalytics_; }

 private:
  std::shared_ptr<SimAppMetrica> appmetrica_;
  std::shared_ptr<SimAdjust> adjust_;
  std::shared_ptr<SimFirebase> firebase_;
  std::shared_ptr<SimGameAnalytics> gameanalytics_;
};

}  // namespace sdk::sim
