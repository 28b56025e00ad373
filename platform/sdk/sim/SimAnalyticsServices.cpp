/*
 * Builds four simulated analytics services on one host and puts them in the SDK slots. One
 * Firebase object fills two slots, so the dependency check and the analytics events share a
 * record. Teardown empties the slots before stopping the services.
 */
#include "sdk/sim/SimAnalyticsServices.h"

#include "engine/Engine.h"
#include "sdk/Continuations.h"

namespace sdk::sim {

SimAnalyticsServices::SimAnalyticsServices(services::ServiceHost& host)
    : appmetrica_(std::make_shared<SimAppMetrica>(host)),
      adjust_(std::make_shared<SimAdjust>(host)),
      firebase_(std::make_shared<SimFirebase>(host)),
      gameanalytics_(std::make_shared<SimGameAnalytics>(host)) {
  AppMetrica::Install(appmetrica_);
  Adjust::Install(adjust_);
  FirebaseApp::Install(firebase_);
  FirebaseAnalytics::Install(firebase_);
  GameAnalytics::Install(gameanalytics_);
}

SimAnalyticsServices::~SimAnalyticsServices() {
  AppMetrica::Install(nullptr);
  Adjust::Install(nullptr);
  FirebaseApp::Install(nullptr);
  FirebaseAnalytics::Install(nullptr);
  GameAnalytics::Install(nullptr);
  for (services::SimulatedService* s : std::initializer_list<services::SimulatedService*>{
           appmetrica_.get(), adjust_.get(), firebase_.get(), gameanalytics_.get()})
    s->Stop();
}

void SimAnalyticsServices::AttachContinuations(engine::Engine& engine) {
  // The existing step moves into the wrapper and runs first, so continuations posted during it are
  // drained in the same frame. Attaching twice would nest the wrappers and drain twice.
  auto hostStep = std::move(engine.servicesStep);
  engine.servicesStep = [hostStep = std::move(hostStep)] {
    if (hostStep) hostStep();
    Continuations::Drain();
  };
}

int SimAnalyticsServices::Violations() const {
  return appmetrica_->Violations() + adjust_->Violations() + firebase_->Violations() + gameanalytics_->Violations();
}

}  // namespace sdk::sim
