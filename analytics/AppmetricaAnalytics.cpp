#include "analytics/AppmetricaAnalytics.h"

#include <algorithm>
#include <cctype>

#include "analytics/AnalyticsManager.h"
#include "analytics/JsonParams.h"

namespace {

void Send(double amount, AppmetricaAnalytics::AdFormat format, const std::string& network, const std::string& unit,
          const std::string& placement) {
  auto appmetrica = sdk::AppMetrica::Get();
  if (!appmetrica) return;
  sdk::AppMetricaAdRevenue revenue;
  revenue.amount = amount;
  revenue.currency = "USD";
  revenue.adType = AppmetricaAnalytics::AppMetricaAdTypeOf(format);
  revenue.adNetwork = network;
  revenue.adUnitId = unit;
  const bool placed = format == AppmetricaAnalytics::AdFormat::Interstitial || format == AppmetricaAnalytics::AdFormat::Rewarded;
  if (placed && !placement.empty()) {
    std::string lower = placement;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    revenue.adPlacementName = lower;
  }
  appmetrica->ReportAdRevenue(revenue);
}

}  // namespace

sdk::AppMetricaAdType AppmetricaAnalytics::AppMetricaAdTypeOf(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return sdk::AppMetricaAdType::Banner;
    case AdFormat::MREC: return sdk::AppMetricaAdType::MREC;
    case AdFormat::Interstitial: return sdk::AppMetricaAdType::Interstitial;
    case AdFormat::Rewarded: return sdk::AppMetricaAdType::Rewarded;
    case AdFormat::NativeAd: return sdk::AppMetricaAdType::Native;
    case AdFormat::AppOpen: break;
  }
  return sdk::AppMetricaAdType::Other;
}

std::string AppmetricaAnalytics::GetJsonFromParams(const std::vector<std::string>& data) { return BuildNestedJson(data); }

void AppmetricaAnalytics::ReportCustomEvent(AnalyticsType type, const std::vector<std::string>& data) {
  if (data.empty()) return;
  if (auto appmetrica = sdk::AppMetrica::Get()) appmetrica->ReportEvent(ToString(type), GetJsonFromParams(data));
}

void AppmetricaAnalytics::ReportRevenue_Admob(const sdk::AdValue* admobAd, AdFormat format, const std::string& adUnit,
                                              const std::string& PlacementName) {
  if (!admobAd) return;
  Send(AnalyticsManager::AdmobAmount(admobAd->Value), format, "Admob_Native", adUnit, PlacementName);
}

void AppmetricaAnalytics::ReportRevenue_Applovin(const sdk::MaxAdInfo* maxAd, AdFormat format,
                                                 const std::string& PlacementName) {
  if (!maxAd) return;
  Send(maxAd->Revenue, format, maxAd->NetworkName, maxAd->AdUnitIdentifier, PlacementName);
}
