/*
 * Turns an ad format into a string literal through a switch without a default, so a compiler can
 * warn when a new enumerator lacks a case.
 */
#include "servicebase/AdFormat.h"

const char* ToString(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "Banner";
    case AdFormat::MRec:
      return "MRec";
    case AdFormat::Interstitial:
      return "Interstitial";
    case AdFormat::Rewarded:
      return "Rewarded";
    case AdFormat::AppOpen:
      return "AppOpen";
    case AdFormat::NativeAd:
      return "NativeAd";
    case AdFormat::CollapsibleBanner:
      return "CollapsibleBanner";
  }
  return "Unknown";
}
