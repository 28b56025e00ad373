#pragma once
// GameAnalytics simulated: one line of the "gameanalytics" record per call, checked against the
// SDK's rules: nothing before Initialize; progression and design ids made of 1 to 5 parts of 1
// to 64 characters (letters, digits, space and "-_.()!?"), progression strings 1 to 64 of the
// same; an ad event needs an SDK name.

#include <memory>

#include "sdk/GameAnalytics.h"
#include "sdk/sim/RuleCheckedService.h"

namespace sdk::sim {

class SimGameAnalytics : public GameAnalytics, public RuleCheckedService {
 public:
  explicit SimGameAnalytics(services::ServiceHost& host) : RuleCheckedService(host, "gameanalytics") {}
  ~SimGameAnalytics() override { Stop(); }
  void Initialize() override;
  void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                           const std::optional<std::string>& progression02) override;
  void NewDesignEvent(const std::string& eventId, std::optional<float> value) override;
  void NewAdEvent(GAAdAction action, GAAdType type, const std::string& adSdkName,
                  const std::string& adPlacement) override;
  void NewBusinessEvent(const std::string& currency, int amount, const std::string& itemType, const std::string& itemId,
                        const std::string& cartType) override;
  void NewResourceEvent(GAResourceFlowType flowType, const std::string& currency, float amount,
                        const std::string& itemType, const std::string& itemId) override;
  void NewErrorEvent(GAErrorSeverity severity, const std::string& message) override;

 private:
  void RequireInitialized(const std::string& op);
  std::atomic<bool> initialized_{false};
};

// The GameAnalytics rule for one part of an event id.
bool IsGameAnalyticsPart(const std::string& part);
// 1 to `maxParts` parts joined by ':'.
bool IsGameAnalyticsId(const std::string& id, int maxParts);

}  // namespace sdk::sim
