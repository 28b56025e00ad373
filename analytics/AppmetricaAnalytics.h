#pragma once
// The older AppMetrica facade the game's event reporting uses for its custom events. Its
// revenue reports go to AppMetrica only and take the placement as an argument; nothing in the
// game calls them. Main thread only.

#include <string>
#include <vector>

#include "analytics/AnalyticsType.h"
#include "sdk/AdValue.h"
#include "sdk/AppMetrica.h"

class AppmetricaAnalytics {
 public:
  enum class AdFormat { Banner = 0, MREC = 1, Interstitial = 2, Rewarded = 3, AppOpen = 4, NativeAd = 5 };

  static void ReportCustomEvent(AnalyticsType type, const std::vector<std::string>& data);
  static std::string GetJsonFromParams(const std::vector<std::string>& data);
  static void ReportRevenue_Admob(const sdk::AdValue* admobAd, AdFormat format, const std::string& adUnit,
                                  const std::string& PlacementName);
  static void ReportRevenue_Applovin(const sdk::MaxAdInfo* maxAd, AdFormat format, const std::string& PlacementName);

  static sdk::AppMetricaAdType AppMetricaAdTypeOf(AdFormat format);
};
