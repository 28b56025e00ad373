#include "sdk/sim/SimAnalyticsServices.h"

#include "engine/Engine.h"
#include "engine/Time.h"
#include "sdk/ServicePump.h"

namespace sdk::sim {

SimAnalyticsServices::SimAnalyticsServices(const std::filesystem::path& folder, FirebaseAppBehaviour firebase,
                                           SimFirebaseApp::Clock now)
    : appmetrica_(std::make_shared<ServiceRecord>("appmetrica")),
      adjust_(std::make_shared<ServiceRecord>("adjust")),
      firebase_(std::make_shared<ServiceRecord>("firebase")),
      gameanalytics_(std::make_shared<ServiceRecord>("gameanalytics")) {
  for (auto* r : {&appmetrica_, &adjust_, &firebase_, &gameanalytics_}) (*r)->SetFolder(folder);
  if (!now) now = [] { return engine::Engine::HasCurrent() ? static_cast<double>(engine::Time::unscaledTime()) : 0.0; };
  firebaseApp_ = std::make_shared<SimFirebaseApp>(firebase_, std::move(firebase), std::move(now));
  AppMetrica::Install(std::make_shared<SimAppMetrica>(appmetrica_));
  Adjust::Install(std::make_shared<SimAdjust>(adjust_));
  FirebaseApp::Install(firebaseApp_);
  FirebaseAnalytics::Install(std::make_shared<SimFirebaseAnalytics>(firebase_));
  GameAnalytics::Install(std::make_shared<SimGameAnalytics>(gameanalytics_));
  pumpId_ = ServicePump::Add([this] { Pump(); });
}

SimAnalyticsServices::~SimAnalyticsServices() {
  ServicePump::Remove(pumpId_);
  AppMetrica::Install(nullptr);
  Adjust::Install(nullptr);
  FirebaseApp::Install(nullptr);
  FirebaseAnalytics::Install(nullptr);
  GameAnalytics::Install(nullptr);
}

void SimAnalyticsServices::Pump() {
  if (engine::Engine::HasCurrent()) ServiceRecord::AnnounceFrame(engine::Time::frameCount());
  firebaseApp_->Pump();
}

int SimAnalyticsServices::Violations() const {
  return appmetrica_->Violations() + adjust_->Violations() + firebase_->Violations() + gameanalytics_->Violations();
}

void SimAnalyticsServices::Clear() {
  for (auto* r : {&appmetrica_, &adjust_, &firebase_, &gameanalytics_}) (*r)->Clear();
}

}  // namespace sdk::sim
