#pragma once
// The ads manager on an object of its own with its two network adapters under it, serving a set
// of ad units: the one wiring the game's service hub and the ads tests share.

#include <string>

#include "engine/Transform.h"
#include "monetization/AdsManager.h"

namespace monetization {

// The units each network serves, by format.
struct AdUnits {
  std::string admobBanner, admobInterstitial, admobRewarded, admobAppOpen;
  std::string maxBanner, maxMrec, maxInterstitial, maxRewarded, maxAppOpen;
};

// An object `name` (under `parent`, or at the scene's root) with the manager, and "AdNetworkAdmob"
// and "AdNetworkAppLovin" objects under it carrying the adapters.
AdsManager& BuildAdsManager(const std::string& name, engine::Transform* parent, const AdUnits& units);

}  // namespace monetization
