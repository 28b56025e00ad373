#pragma once
// Revenue to AppMetrica and Adjust, and the ads package's custom events to AppMetrica.
//
// Main thread only: the ad adapters queue their revenue reports to the main loop through the
// dispatcher, and every custom event is sent from main-thread code. Failures of the SDK calls
// are not caught here; the dispatcher logs a failing queued report and carries on.

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "analytics/AdImpressionData.h"
#include "analytics/AnalyticsType.h"
#include "sdk/AdValue.h"
#include "sdk/AppMetrica.h"
#include "servicebase/AdFormat.h"

class AnalyticsManager {
 public:
  // An AdMob paid impression; nothing for an absent value. Amount in single precision, "USD".
  static void ReportRevenue_Admob(const sdk::AdValue* admobAd, const AdImpressionData& data);
  // An AppLovin MAX paid impression; nothing for absent information.
  static void ReportRevenue_Applovin(const sdk::MaxAdInfo* maxAd, AdFormat format);
  // A custom event named after `type` whose value is GetJsonFromParams(data); nothing for an
  // empty list.
  static void ReportCustomEvent(AnalyticsType type, const std::vector<std::string>& data);
  // "Monetization" with {"RemoteSettings":<adsJson as received>}.
  static void ReportAdsRemoteConfig(const std::string& adsJson);
  static std::string GetJsonFromParams(const std::vector<std::string>& data);
  // An error report to AppMetrica: `text` beside the exception's type and message (the
  // dispatcher's failures, "Dispatcher", while "UseLogs" is off).
  static void ReportError(const std::string& text, const std::exception_ptr& exception);

  // The placement of the latest interstitial or rewarded show request; "none" until the first.
  // Absent leaves the AppMetrica placement unset.
  static std::optional<std::string> PlacementName;

  // An AdMob amount: micros to currency units in single precision, widened.
  static double AdmobAmount(std::int64_t micros);
  static sdk::AppMetricaAdType AppMetricaAdTypeOf(AdFormat format);
  // The AppMetrica placement of a format, lower-cased; none for formats that have none.
  static std::optional<std::string> PlacementOf(AdFormat format);
};
