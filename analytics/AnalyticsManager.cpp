/*
 * Turns one paid impression into two reports, Adjust first and AppMetrica second, and sends custom
 * events and errors to AppMetrica. AdMob and AppLovin MAX enter by separate methods that differ in
 * where the amount, network and ad unit come from, then share the same type and placement mapping.
 * PlacementName is shared state, read when a report is made and not when the ad was shown. An
 * absent SDK instance drops just its own report.
 */
#include "analytics/AnalyticsManager.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "analytics/AppMetricaRevenue.h"
#include "analytics/JsonParams.h"
#include "sdk/Adjust.h"

std::optional<std::string> AnalyticsManager::PlacementName = std::string("none");

namespace {

void SendAdjustRevenue(const char* source, double amount, const std::string& network, const std::string& unit) {
  auto adjust = sdk::Adjust::Get();
  if (!adjust) return;
  sdk::AdjustAdRevenue revenue(source);
  revenue.setRevenue(amount, "USD");
  revenue.adRevenueNetwork = network;
  revenue.adRevenueUnit = unit;
  adjust->TrackAdRevenue(revenue);
}

}  // namespace

double AnalyticsManager::AdmobAmount(std::int64_t micros) {
  // 1,500,000 micros become 1.5. A float holds whole numbers exactly up to 16,777,216, so larger
  // micros values may be rounded before the division, and widening does not bring the digits back.
  return static_cast<double>(static_cast<float>(micros) / 1000000.0f);
}

sdk::AppMetricaAdType AnalyticsManager::AppMetricaAdTypeOf(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return sdk::AppMetricaAdType::Banner;
    case AdFormat::MRec:
      return sdk::AppMetricaAdType::MREC;
    case AdFormat::Interstitial:
      return sdk::AppMetricaAdType::Interstitial;
    case AdFormat::Rewarded:
      return sdk::AppMetricaAdType::Rewarded;
    case AdFormat::NativeAd:
      return sdk::AppMetricaAdType::Native;
    // Shares the banner type with Banner; the placement, "collapsible" against "adaptive", tells
    // them apart.
    case AdFormat::CollapsibleBanner:
      return sdk::AppMetricaAdType::Banner;
    case AdFormat::AppOpen:
      break;  // reported as other, not as AppMetrica's app-open type
  }
  return sdk::AppMetricaAdType::Other;
}

std::optional<std::string> AnalyticsManager::PlacementOf(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return std::string("adaptive");
    case AdFormat::Interstitial:
    case AdFormat::Rewarded:
      if (!PlacementName) return std::nullopt;
      // "Main_Menu" is reported as "main_menu"; the initial "none" is sent like any other
      // placement.
      return analytics::LowerCase(*PlacementName);
    case AdFormat::CollapsibleBanner:
      return std::string("collapsible");
    default:
      return std::nullopt;
  }
}

void AnalyticsManager::ReportRevenue_Admob(const sdk::AdValue* admobAd, const AdImpressionData& data) {
  if (!admobAd) return;
  const double amount = AdmobAmount(admobAd->Value);
  // Adjust gets the unit with its format in front, such as "Banner_u1"; the AppMetrica report
  // below gets the bare "u1" and carries the format in its type.
  SendAdjustRevenue("admob_sdk", amount, "Admob_Native", fmt::format("{}_{}", ToString(data.Format), data.AdUnit));
  analytics::SendAppMetricaRevenue(amount, AppMetricaAdTypeOf(data.Format), "Admob_Native", data.AdUnit,
                                   PlacementOf(data.Format));
}

void AnalyticsManager::ReportRevenue_Applovin(const sdk::MaxAdInfo* maxAd, AdFormat format) {
  if (!maxAd) return;
  SendAdjustRevenue("applovin_max_sdk", maxAd->Revenue, maxAd->NetworkName,
                    fmt::format("{}_{}", ToString(format), maxAd->AdUnitIdentifier));
  analytics::SendAppMetricaRevenue(maxAd->Revenue, AppMetricaAdTypeOf(format), maxAd->NetworkName,
                                   maxAd->AdUnitIdentifier, PlacementOf(format));
}

std::string AnalyticsManager::GetJsonFromParams(const std::vector<std::string>& data) {
  return analytics::BuildNestedJson(data);
}

void AnalyticsManager::ReportCustomEvent(AnalyticsType type, const std::vector<std::string>& data) {
  if (data.empty()) return;
  if (auto appmetrica = sdk::AppMetrica::Get()) appmetrica->ReportEvent(ToString(type), GetJsonFromParams(data));
}

void AnalyticsManager::ReportAdsRemoteConfig(const std::string& adsJson) {
  // adsJson goes in unquoted and unescaped, so it must itself be a valid JSON value: {"a":1} gives
  // {"RemoteSettings":{"a":1}}.
  if (auto appmetrica = sdk::AppMetrica::Get())
    appmetrica->ReportEvent(ToString(AnalyticsType::Monetization), "{\"RemoteSettings\":" + adsJson + "}");
}

void AnalyticsManager::ReportError(const std::string& text, const std::exception_ptr& exception) {
  auto appmetrica = sdk::AppMetrica::Get();
  if (!appmetrica) return;
  // These defaults stay for a null exception pointer and for a thrown object that is not a
  // std::exception, such as an int.
  std::string type = "unknown exception";
  std::string message = "unknown exception";
  try {
    // An exception_ptr cannot be inspected directly; rethrowing lets the handlers below sort the
    // object by type.
    if (exception) std::rethrow_exception(exception);
  } catch (const std::exception& e) {
    int status = 0;
    // __cxa_demangle allocates the readable name with malloc, hence std::free. If it fails, the
    // raw type name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status),
                                                std::free);
    type = status == 0 && name ? name.get() : typeid(e).name();
    message = e.what();
  } catch (...) {
  }
  appmetrica->ReportError(text, type, message);
}
