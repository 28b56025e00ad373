/*
 * Builds an Adjust ad revenue record straight from an AdMob value or AppLovin MAX information and
 * sends it, doing nothing when the input or the Adjust instance is absent.
 */
#include "analytics/AdjustCustomEvent.h"

#include "analytics/AnalyticsManager.h"
#include "sdk/Adjust.h"

void AdjustCustomEvent::SendAdmobRevEvent(const sdk::AdValue* adValue) {
  auto adjust = sdk::Adjust::Get();
  if (!adValue || !adjust) return;
  sdk::AdjustAdRevenue revenue("admob_sdk");
  revenue.setRevenue(AnalyticsManager::AdmobAmount(adValue->Value), "USD");
  adjust->TrackAdRevenue(revenue);
}

void AdjustCustomEvent::SendMaxRevEvent(const std::string& /*adUnitId*/, const sdk::MaxAdInfo* impressionData) {
  auto adjust = sdk::Adjust::Get();
  if (!impressionData || !adjust) return;
  sdk::AdjustAdRevenue revenue("applovin_max_sdk");
  revenue.setRevenue(impressionData->Revenue, "USD");
  revenue.adRevenueNetwork = impressionData->NetworkName;
  // The format text comes from the impression itself, so format "BANNER" and ad unit "u1" give
  // "BANNER_u1".
  revenue.adRevenueUnit = impressionData->AdFormat + "_" + impressionData->AdUnitIdentifier;
  adjust->TrackAdRevenue(revenue);
}
