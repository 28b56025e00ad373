#pragma once
// Stand-alone Adjust revenue reports of the ads package; nothing in the game calls them.

#include <string>

#include "sdk/AdValue.h"

class AdjustCustomEvent {
 public:
  // Source "admob_sdk", revenue in "USD"; no network or unit.
  static void SendAdmobRevEvent(const sdk::AdValue* adValue);
  // Source "applovin_max_sdk"; unit = the information's own format text + "_" + its ad unit.
  // `adUnitId` is not used, as in the package.
  static void SendMaxRevEvent(const std::string& adUnitId, const sdk::MaxAdInfo* impressionData);
};
