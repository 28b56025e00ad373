/*
 * Builds the ads object tree in dependency order: the manager first, then a child object for each
 * adapter, then the link from each adapter back to the manager. The unit ids are copied last, so
 * code that runs while a component is being added still finds them empty.
 */
#include "monetization/AdsManagerBuilder.h"

#include "engine/GameObject.h"
#include "monetization/AdNetworkAdmob.h"
#include "monetization/AdNetworkAppLovin.h"

namespace monetization {

AdsManager& BuildAdsManager(const std::string& name, engine::Transform* parent, const AdUnits& units) {
  using engine::GameObject;
  GameObject& object = GameObject::Create(name, parent);
  auto& ads = object.AddComponent<AdsManager>();
  ads.Admob = &GameObject::Create("AdNetworkAdmob", &object.transform()).AddComponent<AdNetworkAdmob>();
  ads.Applovin = &GameObject::Create("AdNetworkAppLovin", &object.transform()).AddComponent<AdNetworkAppLovin>();
  // The adapters get the manager by reference, so it has to exist before them.
  ads.Admob->SetManager(ads);
  ads.Applovin->SetManager(ads);
  ads.BannerID = units.admobBanner;
  ads.InterstitialID = units.admobInterstitial;
  ads.RewardedID = units.admobRewarded;
  ads.AppOpenID = units.admobAppOpen;
  ads.MaxBanner = units.maxBanner;
  ads.MaxMrec = units.maxMrec;
  ads.MaxInterstitial = units.maxInterstitial;
  ads.MaxRewarded = units.maxRewarded;
  ads.MaxAppopen = units.maxAppOpen;
  return ads;
}

}  // namespace monetization
