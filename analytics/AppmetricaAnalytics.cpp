/*
 * Sends custom events and ad revenue to AppMetrica through the same helpers as AnalyticsManager.
 * Both revenue methods reduce their SDK's data to an amount, network and unit and hand it to Send,
 * which applies the type mapping and the placement rule. The placement comes from the caller;
 * AnalyticsManager::PlacementName is not consulted. AdFormat here is the class's own enumeration,
 * so a value of the ads package's AdFormat needs converting first.
 */
#include "analytics/AppmetricaAnalytics.h"

#include "analytics/AnalyticsManager.h"
#include "analytics/AppMetricaRevenue.h"
#include "analytics/JsonParams.h"

namespace {

// Only interstitial and rewarded impressions carry a placement, and only a given one.
void Send(double amount, AppmetricaAnalytics::AdFormat format, const std::string& network, const std::string& unit,
          const std::string& placement) {
  const bool placed =
      format == AppmetricaAnalytics::AdFormat::Interstitial || format == AppmetricaAnalytics::AdFormat::Rewarded;
  // A placement of "Home" is sent as "home" for a rewarded ad and left unset for a banner.
  analytics::SendAppMetricaRevenue(
      amount, AppmetricaAnalytics::AppMetricaAdTypeOf(format), network, unit,
      placed && !placement.empty() ? std::optional<std::string>(analytics::LowerCase(placement)) : std::nullopt);
}

}  // namespace

sdk::AppMetricaAdType AppmetricaAnalytics::AppMetricaAdTypeOf(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return sdk::AppMetricaAdType::Banner;
    case AdFormat::MREC:
      return sdk::AppMetricaAdType::MREC;
    case AdFormat::Interstitial:
      return sdk::AppMetricaAdType::Interstitial;
    case AdFormat::Rewarded:
      return sdk::AppMetricaAdType::Rewarded;
    case AdFormat::NativeAd:
      return sdk::AppMetricaAdType::Native;
    // Leaves the switch and ends as Other, the same result AnalyticsManager gives for app-open
    // ads.
    case AdFormat::AppOpen:
      break;
  }
  return sdk::AppMetricaAdType::Other;
}

std::string AppmetricaAnalytics::GetJsonFromParams(const std::vector<std::string>& data) {
  return analytics::BuildNestedJson(data);
}

void AppmetricaAnalytics::ReportCustomEvent(AnalyticsType type, const std::vector<std::string>& data) {
  // An empty list has no path to nest, so no event is sent, not even a bare one.
  if (data.empty()) return;
  if (auto appmetrica = sdk::AppMetrica::Get()) appmetrica->ReportEvent(ToString(type), GetJsonFromParams(data));
}

void AppmetricaAnalytics::ReportRevenue_Admob(const sdk::AdValue* admobAd, AdFormat format, const std::string& adUnit,
                                              const std::string& PlacementName) {
  if (!admobAd) return;
  // Uses AnalyticsManager's conversion so that both facades give the same single-precision amount
  // for the same micros.
  Send(AnalyticsManager::AdmobAmount(admobAd->Value), format, "Admob_Native", adUnit, PlacementName);
}

void AppmetricaAnalytics::ReportRevenue_Applovin(const sdk::MaxAdInfo* maxAd, AdFormat format,
                                                 const std::string& PlacementName) {
  if (!maxAd) return;
  Send(maxAd->Revenue, format, maxAd->NetworkName, maxAd->AdUnitIdentifier, PlacementName);
}
