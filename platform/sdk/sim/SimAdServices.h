#pragma once
// The simulated ad networks of one run (AdMob, and AppLovin MAX with its consent flow) on a
// service host, installed into the SDK slots the ad adapters call. The program makes one at
// start-up, after its service host; tests make their own. Destroy it before its host.

#include <memory>

#include "sdk/sim/SimAdMob.h"
#include "sdk/sim/SimMax.h"
#include "services/ServiceHost.h"

namespace sdk::sim {

class SimAdServices {
 public:
  explicit SimAdServices(services::ServiceHost& host);
  // Empties the SDK slots and the ad screen, and stops the networks' workers.
  ~SimAdServices();
  SimAdServices(const SimAdServices&) = delete;
  SimAdServices& operator=(const SimAdServices&) = delete;

  SimAdMob& admob() { return *admob_; }
  SimMax& max() { return *max_; }

 private:
  std::shared_ptr<SimAdMob> admob_;
  std::shared_ptr<SimMax> max_;
};

}  // namespace sdk::sim
