#pragma once
// The ad formats of the ads package, printed by name inside reported strings.

enum class AdFormat { Banner = 0, MRec = 1, Interstitial = 2, Rewarded = 3, AppOpen = 4, NativeAd = 5, CollapsibleBanner = 6 };

// The enumerator's name; a value outside the enumeration prints as its number.
const char* ToString(AdFormat format);
