/*
 * Declares the event vocabulary and an abstract service that receives the events. Callers fetch
 * the current service with Get and call it through this interface, while the program supplies an
 * implementation through Install. The enums travel with the events and have text forms for output.
 */
#pragma once
// The GameAnalytics SDK as the analytics layer calls it: progression, design, ad, business,
// resource and error events.

#include <memory>
#include <optional>
#include <string>

namespace sdk {

// Undefined comes first in all five enums, so a value-initialised variable holds Undefined and not
// a real event kind.
enum class GAProgressionStatus { Undefined, Start, Complete, Fail };
enum class GAAdAction { Undefined, Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
enum class GAAdType { Undefined, Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner, AppOpen };
enum class GAResourceFlowType { Undefined, Source, Sink };
enum class GAErrorSeverity { Undefined, Debug, Info, Warning, Error, Critical };
const char* ToString(GAProgressionStatus v);
const char* ToString(GAAdAction v);
const char* ToString(GAAdType v);
const char* ToString(GAResourceFlowType v);
const char* ToString(GAErrorSeverity v);

class GameAnalytics {
 public:
  virtual ~GameAnalytics() = default;
  virtual void Initialize() = 0;
  // Default arguments come from the static type of the call: through this interface an omitted
  // progression02 is nullopt, whatever an override declares.
  virtual void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                                   const std::optional<std::string>& progression02 = std::nullopt) = 0;
  virtual void NewDesignEvent(const std::string& eventId, std::optional<float> value = std::nullopt) = 0;
  virtual void NewAdEvent(GAAdAction action, GAAdType type, const std::string& adSdkName,
                          const std::string& adPlacement) = 0;
  virtual void NewBusinessEvent(const std::string& currency, int amount, const std::string& itemType,
                                const std::string& itemId, const std::string& cartType) = 0;
  // The amount is a float, unlike the int of a business event; whole numbers above 16777216 can
  // lose their last digits.
  virtual void NewResourceEvent(GAResourceFlowType flowType, const std::string& currency, float amount,
                                const std::string& itemType, const std::string& itemId) = 0;
  virtual void NewErrorEvent(GAErrorSeverity severity, const std::string& message) = 0;

  static std::shared_ptr<GameAnalytics> Get();
  static void Install(std::shared_ptr<GameAnalytics> service);
};

}  // namespace sdk
