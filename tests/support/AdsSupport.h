#pragma once
// The ads manager of a game test, wired as the service hub wires it (both adapters, the game's
// units) on the test's quick simulated networks, and what the tests read from those networks'
// call logs: shows per kind and network, and a rewarded show that is closed before its reward.

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "monetization/AdNetworkAdmob.h"
#include "monetization/AdNetworkAppLovin.h"
#include "monetization/AdsManager.h"
#include "monetization/AdsManagerBuilder.h"
#include "support/ServiceRecords.h"

namespace ads_test {

// A manager named `name` with both adapters; interstitials unpaced unless `interstitialDelay`.
inline AdsManager& BuildAdsManager(const std::string& name = "Ads", int interstitialDelay = 0) {
  auto& ads =
      monetization::BuildAdsManager(name, nullptr,
                                    {"admob-banner", "admob-interstitial", "admob-rewarded", "admob-app-open",
                                     "max-banner", "max-mrec", "max-interstitial", "max-rewarded", "max-app-open"});
  ads.DefaultAdsSettings.NextInterstitialDelay = interstitialDelay;
  return ads;
}

// Runs frames until both networks have started with a rewarded video and an interstitial ready.
inline bool WarmUp(engine::Engine& e, AdsManager& ads, float step = 1.0f / 120.0f) {
  return e.RunUntil(
      [&] {
        return ads.Applovin && ads.Applovin->HasRewarded(false) && ads.Applovin->HasInterstitial(false) && ads.Admob &&
               ads.Admob->HasRewarded(false);
      },
      15.0f, step);
}

// Full-screen shows of a kind ("interstitial", "rewarded", "app_open") on one network or both.
inline int Shows(const std::string& kind, const std::string& network = "") {
  auto& sims = ServiceRecords::Current().ads();
  int n = 0;
  if (network.empty() || network == "max")
    for (const auto& e : sims.max().log().Entries("showAd")) n += e["format"] == kind ? 1 : 0;
  if (network.empty() || network == "admob")
    for (const auto& e : sims.admob().log().Entries("show")) n += e["format"] == kind ? 1 : 0;
  return n;
}

// Forgets the shows so far (the networks' call logs start again).
inline void ClearShows() {
  ServiceRecords::Current().ads().max().log().Clear();
  ServiceRecords::Current().ads().admob().log().Clear();
}

// The next rewarded video (on whichever network would serve it) is closed before its reward.
inline void CloseNextRewardedEarly(AdsManager& ads) {
  auto& sims = ServiceRecords::Current().ads();
  if (ads.Applovin && ads.Applovin->HasRewarded(false))
    sims.max().Script("rewarded.show", {{"reward", false}});
  else
    sims.admob().Script("rewarded.show", {{"reward", false}});
}

}  // namespace ads_test
