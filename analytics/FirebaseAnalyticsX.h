#pragma once
// Firebase Analytics for the ads package: the "ad_impression" revenue event, the four consent
// types and the collection switch.
//
// The revenue events run on the ad SDK's callback thread. Revenue that arrives before Firebase
// is set up is held (up to kMaxHeldEvents, in order) and sent once set-up has run, instead of
// being lost; past the bound it is dropped.

#include <atomic>
#include <functional>

#include "analytics/AdImpressionData.h"
#include "sdk/AdValue.h"
#include "servicebase/AdFormat.h"

class FirebaseAnalyticsX {
 public:
  // Main thread, once, from the Firebase set-up: "Enabling firebase Analytics", consent,
  // collection on, then the held revenue goes out.
  static void InitAnalytics();
  // Sets the four consent types from the consent flag; nothing before Firebase is set up.
  static void UpdateConsentStatus();
  // Any thread.
  static void SendRevenueAdmob(const sdk::AdValue* admobAd, const AdImpressionData& data);
  static void SendRevenueApplovin(const sdk::MaxAdInfo* maxAd, AdFormat format);

  // Where the consent flag comes from: the consent step installs its reading. Without one the
  // consent is denied.
  static void SetPersonalizedSource(std::function<bool()> isPersonalized);

  static constexpr std::size_t kMaxHeldEvents = 100;
  // Back to the state of a fresh process: nothing held, revenue held again.
  static void Reset();
};
