/*
 * Passes game events on to GameAnalytics through one helper, which asks for the instance afresh on
 * each call and skips the call when there is none. The class keeps no state and reports nothing
 * back, so an event sent while no instance exists is dropped.
 */
#include "analytics/GameAnalyticsManager.h"

namespace {
// Runs f at once, while ga is still in scope, so the callers' lambdas may capture their arguments
// by reference; storing f to run later would leave those references dangling.
template <class F>
void With(F&& f) {
  if (auto ga = sdk::GameAnalytics::Get()) f(*ga);
}
}  // namespace

void GameAnalyticsManager::Initialize() {
  With([](auto& ga) { ga.Initialize(); });
}
void GameAnalyticsManager::BusinessEvent(const std::string& currency, int amount, const std::string& itemType,
                                         const std::string& itemId, const std::string& cartType) {
  With([&](auto& ga) { ga.NewBusinessEvent(currency, amount, itemType, itemId, cartType); });
}
void GameAnalyticsManager::AdEvent(sdk::GAAdAction adAction, sdk::GAAdType adType, const std::string& adNetwork,
                                   const std::string& adID) {
  With([&](auto& ga) { ga.NewAdEvent(adAction, adType, adNetwork, adID); });
}
void GameAnalyticsManager::ResourceEvent(sdk::GAResourceFlowType flowType, const std::string& currency, float amount,
                                         const std::string& itemType, const std::string& itemId) {
  With([&](auto& ga) { ga.NewResourceEvent(flowType, currency, amount, itemType, itemId); });
}
void GameAnalyticsManager::ProgressionEvent(sdk::GAProgressionStatus status, const std::string& progression01) {
  With([&](auto& ga) { ga.NewProgressionEvent(status, progression01); });
}
void GameAnalyticsManager::ProgressionEvent(sdk::GAProgressionStatus status, const std::string& progression01,
                                            const std::string& progression02) {
  With([&](auto& ga) { ga.NewProgressionEvent(status, progression01, progression02); });
}
void GameAnalyticsManager::ErrorEvent(sdk::GAErrorSeverity severity, const std::string& message) {
  With([&](auto& ga) { ga.NewErrorEvent(severity, message); });
}
void GameAnalyticsManager::DesignEvent(const std::string& eventName) {
  With([&](auto& ga) { ga.NewDesignEvent(eventName); });
}
// Sends the value along even when it is zero; an event without a value goes through the other
// overload.
void GameAnalyticsManager::DesignEvent(const std::string& eventName, float eventValue) {
  With([&](auto& ga) { ga.NewDesignEvent(eventName, eventValue); });
}
