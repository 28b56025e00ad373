/*
 * Turns the analytics enumerations into the fixed words that reports are built from.
 */
#include "analytics/AdFormat.h"

#include <cstdio>

#include "analytics/AnalyticsType.h"

const char* ToString(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "Banner";
    case AdFormat::MRec: return "MRec";
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Rewarded: return "Rewarded";
    case AdFormat::AppOpen: return "AppOpen";
    case AdFormat::NativeAd: return "NativeAd";
    case AdFormat::CollapsibleBanner: return "CollapsibleBanner";
  }
  // A value with no case, such as 9, prints as "9" into a buffer of the calling thread. The next
  // such call on that thread overwrites it, so copy the text before converting another.
  static thread_local char number[16];
  std::snprintf(number, sizeof number, "%d", static_cast<int>(format));
  return number;
}

const char* ToString(AnalyticsType type) {
  switch (type) {
    case AnalyticsType::Extras: return "Extras";
    case AnalyticsType::GameData: return "GameData";
    case AnalyticsType::Monetization: return "Monetization";
  }
  return "Extras";
}
