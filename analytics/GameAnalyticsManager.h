/*
 * Declares a static-only interface to GameAnalytics that needs no object and keeps no state
 * between calls.
 */
#pragma once
// Thin forwarders to GameAnalytics, each passing its arguments unchanged. Nothing in the game
// calls them; Analytics talks to GameAnalytics directly.

#include <string>

#include "sdk/GameAnalytics.h"

class GameAnalyticsManager {
 public:
  // Nothing here records that this has run, and the event methods neither check for it nor call it
  // themselves; the order is up to the caller.
  static void Initialize();
  static void BusinessEvent(const std::string& currency, int amount, const std::string& itemType,
                            const std::string& itemId, const std::string& cartType);
  static void AdEvent(sdk::GAAdAction adAction, sdk::GAAdType adType, const std::string& adNetwork,
                      const std::string& adID);
  static void ResourceEvent(sdk::GAResourceFlowType flowType, const std::string& currency, float amount,
                            const std::string& itemType, const std::string& itemId);
  // Leaves the second level out altogether rather than sending it as an empty string.
  static void ProgressionEvent(sdk::GAProgressionStatus status, const std::string& progression01);
  static void ProgressionEvent(sdk::GAProgressionStatus status, const std::string& progression01,
                               const std::string& progression02);
  static void ErrorEvent(sdk::GAErrorSeverity severity, const std::string& message);
  static void DesignEvent(const std::string& eventName);
  static void DesignEvent(const std::string& eventName, float eventValue);
};
