#include "analytics/FirebaseInitializer.h"

#include "analytics/FirebaseAnalyticsX.h"
#include "analytics/PackageLog.h"
#include "sdk/FirebaseApp.h"

std::atomic<bool> FirebaseInitializer::hasInitialized{false};

void FirebaseInitializer::Initialize() {
  if (auto app = sdk::FirebaseApp::Get())
    app->SetLogLevel(PackageLog::UseLogs() ? sdk::FirebaseLogLevel::Info : sdk::FirebaseLogLevel::Error);
  PackageLog::Sdk("Initializing Firebase...");
  hasInitialized.store(true);
  FirebaseAnalyticsX::InitAnalytics();
}
