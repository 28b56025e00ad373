/*
 * Fills and sends one AppMetrica ad revenue record, or does nothing without an AppMetrica
 * instance, and supplies the lower-casing that callers apply to placements beforehand.
 */
#include "analytics/AppMetricaRevenue.h"

#include <algorithm>
#include <cctype>

namespace analytics {

void SendAppMetricaRevenue(double amount, sdk::AppMetricaAdType adType, const std::string& adNetwork,
                           const std::string& adUnitId, std::optional<std::string> adPlacementName) {
  auto appmetrica = sdk::AppMetrica::Get();
  if (!appmetrica) return;
  sdk::AppMetricaAdRevenue revenue;
  revenue.amount = amount;
  revenue.currency = "USD";
  revenue.adType = adType;
  revenue.adNetwork = adNetwork;
  revenue.adUnitId = adUnitId;
  revenue.adPlacementName = std::move(adPlacementName);
  appmetrica->ReportAdRevenue(revenue);
}

std::string LowerCase(std::string text) {
  // std::tolower needs a value in the unsigned char range; a plain char may be negative for
  // non-ASCII bytes, so the parameter type matters.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace analytics
