/*
 * Sets up Firebase logging and analytics; without a FirebaseApp only the log level is skipped.
 */
#include "analytics/FirebaseInitializer.h"

#include "analytics/FirebaseAnalyticsX.h"
#include "sdk/FirebaseApp.h"
#include "servicebase/AdConstants.h"
#include "servicebase/DebugAds.h"

std::atomic<bool> FirebaseInitializer::hasInitialized{false};

void FirebaseInitializer::Initialize() {
  if (auto app = sdk::FirebaseApp::Get())
    app->SetLogLevel(AdConstants::UseLogs() ? sdk::FirebaseLogLevel::Info : sdk::FirebaseLogLevel::Error);
  DebugAds::Log(DebugTag::SDK, "Initializing Firebase...");
  // Raised before InitAnalytics, so code that runs inside it already sees Firebase as set up.
  hasInitialized.store(true);
  FirebaseAnalyticsX::InitAnalytics();
}
