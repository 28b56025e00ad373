/*
 * Creates both simulated networks on one host and installs them in the SDK slots; teardown empties
 * the slots before stopping the networks.
 */
#include "sdk/sim/SimAdServices.h"

#include "sdk/AdScreen.h"

namespace sdk::sim {

SimAdServices::SimAdServices(services::ServiceHost& host)
    : admob_(std::make_shared<SimAdMob>(host)), max_(std::make_shared<SimMax>(host)) {
  AdScreen::Clear();
  AdMob::Install(admob_);
  AppLovinMax::Install(max_);
}

SimAdServices::~SimAdServices() {
  AdMob::Install(nullptr);
  AppLovinMax::Install(nullptr);
  admob_->Stop();
  max_->Stop();
  AdScreen::Clear();
}

}  // namespace sdk::sim
