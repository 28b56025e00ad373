#pragma once
// The AppMetrica ad revenue report both revenue facades send: always in "USD".

#include <optional>
#include <string>

#include "sdk/AppMetrica.h"

void SendAppMetricaRevenue(double amount, sdk::AppMetricaAdType adType, const std::string& adNetwork,
                           const std::string& adUnitId, std::optional<std::string> adPlacementName);
// ASCII lower case, as placements are reported.
std::string LowerCase(std::string text);
