#pragma once
// The ad formats, printed by name inside reported strings.

enum class AdFormat {
  Banner = 0,
  MRec = 1,
  Interstitial = 2,
  Rewarded = 3,
  AppOpen = 4,
  NativeAd = 5,
  CollapsibleBanner = 6
};

// The format's name, e.g. "Interstitial"; "Unknown" for a value outside the enumeration.
const char* ToString(AdFormat format);
