/*
 * Turns Adjust calls into record lines. Ad revenue is recorded before it is checked, so a call
 * that breaks a rule keeps its line and gains one violation per broken rule.
 */
#include "sdk/sim/SimAdjust.h"

#include <array>
#include <cmath>

#include "sdk/sim/SimAppMetrica.h"

namespace sdk::sim {

namespace {
// The ad revenue sources the Adjust SDK knows.
constexpr std::array kSources = {"admob_sdk", "applovin_max_sdk",      "ironsource_sdk", "admost_sdk",
                                 "unity_sdk", "helium_chartboost_sdk", "publisher_sdk",  "topon_sdk",
                                 "adx_sdk",   "tradplus_sdk"};
}  // namespace

void SimAdjust::TrackAdRevenue(const AdjustAdRevenue& r) {
  nlohmann::ordered_json fields = {{"source", r.source}};
  if (r.revenue) fields["revenue"] = *r.revenue;
  if (r.currency) fields["currency"] = *r.currency;
  if (r.adRevenueNetwork) fields["adRevenueNetwork"] = *r.adRevenueNetwork;
  if (r.adRevenueUnit) fields["adRevenueUnit"] = *r.adRevenueUnit;
  RecordCall("trackAdRevenue", std::move(fields));
  bool known = false;
  for (const char* s : kSources) known = known || r.source == s;
  if (!known) Violation("trackAdRevenue", "unknown ad revenue source: " + r.source);
  // The isfinite test is needed because NaN < 0 is false and would pass; zero is accepted.
  if (r.revenue && (!std::isfinite(*r.revenue) || *r.revenue < 0))
    Violation("trackAdRevenue", "the revenue is not a non-negative number");
  // Currency matters only alongside revenue: revenue 0.5 with no currency, or with "usd", is a
  // violation, while a call with neither passes.
  if (r.revenue && (!r.currency || !IsCurrencyCode(*r.currency)))
    Violation("trackAdRevenue", "the revenue has no ISO 4217 currency");
}

void SimAdjust::TrackThirdPartySharing(const AdjustThirdPartySharing& sharing) {
  // Starts as an object so that a call without options is recorded as {} and not null.
  nlohmann::ordered_json options = nlohmann::ordered_json::object();
  for (const auto& [partner, values] : sharing.granularOptions)
    for (const auto& [k, v] : values) options[partner][k] = v;
  // An unset isEnabled is written as null, which keeps it distinct from false.
  RecordCall("trackThirdPartySharing",
             {{"enabled", sharing.isEnabled ? nlohmann::ordered_json(*sharing.isEnabled) : nlohmann::ordered_json()},
              {"granularOptions", options}});
}

}  // namespace sdk::sim
