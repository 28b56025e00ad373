// The ads manager's banner and MREC control: at most one banner (MAX normally; AdMob for the
// one-off collapsible banner and while the MAX banner has not loaded or has failed) and one MREC
// (MAX only), hidden and restored around full-screen ads and popups.
#include "monetization/AdNetworkAdmob.h"
#include "monetization/AdNetworkAppLovin.h"
#include "monetization/AdsManager.h"

sdk::AdMobPosition AdsManager::ToAdmobPosition(sdk::MaxPosition position) {
  // Indexed by the integer value of the MAX position. Entries 3 to 5 all give Center, 7 gives
  // Bottom, and an index outside 0 to 8 falls back to Center below.
  static constexpr sdk::AdMobPosition table[] = {
      sdk::AdMobPosition::TopLeft,    sdk::AdMobPosition::Top,    sdk::AdMobPosition::TopRight,
      sdk::AdMobPosition::Center,     sdk::AdMobPosition::Center, sdk::AdMobPosition::Center,
      sdk::AdMobPosition::BottomLeft, sdk::AdMobPosition::Bottom, sdk::AdMobPosition::BottomRight};
  const int i = static_cast<int>(position);
  return i >= 0 && i < 9 ? table[i] : sdk::AdMobPosition::Center;
}

// Whichever network's banner is shown, the other's is hidden first: one banner on screen.
void AdsManager::ShowBanner() {
  bannerStatus_ = true;
  AdNetworkAppLovin* max = Applovin.Get();
  AdNetworkAdmob* admob = Admob.Get();
  // A collapsible banner still in its phase keeps the slot (a scene reload asks again).
  const bool collapsing = admob && admob->IsLoadingCollapsible();
  if (!UseAdmobCollapsible && !collapsing && max) {
    if (max->bannerCreated && max->bannerLoaded) {
      if (admob) admob->HideBanner();
      max->ShowBanner();
      return;
    }
    if (!max->bannerCreated && max->IsInitialized()) max->InitializeBannerAds();
  }
  // The AdMob banner covers the time until the MAX banner has loaded.
  if (!admob) return;
  if (max) max->HideBanner();
  admob->ShowBanner();
}

// Hides the AdMob banner before MAX shows its own, so the two are not up together. A load that
// completes after HideBanner finds bannerStatus_ false and keeps the MAX banner hidden.
void AdsManager::OnMaxBannerLoadedHandover() {
  AdNetworkAdmob* admob = Admob.Get();
  // A collapsible banner being loaded has priority, so neither network is touched until that is
  // over.
  if (admob && admob->IsLoadingCollapsible()) return;
  if (admob) admob->HideBanner();
  AdNetworkAppLovin* max = Applovin.Get();
  if (!max) return;
  if (bannerStatus_)
    max->ShowBanner();
  else
    max->HideBanner();
}

// The reverse handover, back to AdMob. MAX is hidden even when there is no AdMob adapter to take
// its place.
void AdsManager::OnMaxBannerFailedHandover() {
  AdNetworkAdmob* admob = Admob.Get();
  if (admob && admob->IsLoadingCollapsible()) return;
  if (AdNetworkAppLovin* max = Applovin.Get()) max->HideBanner();
  if (!admob) return;
  if (bannerStatus_)
    admob->ShowBanner();
  else
    admob->HideBanner();
}

// Both networks are told, since either may be the one showing.
void AdsManager::HideBanner() {
  bannerStatus_ = false;
  if (AdNetworkAppLovin* max = Applovin.Get()) max->HideBanner();
  if (AdNetworkAdmob* admob = Admob.Get()) admob->HideBanner();
}

void AdsManager::DestroyBanner() {
  bannerStatus_ = false;
  if (AdNetworkAppLovin* max = Applovin.Get()) max->DestroyBanner();
  if (AdNetworkAdmob* admob = Admob.Get()) admob->DestroyBanner();
}

void AdsManager::RepositionBanner(sdk::MaxPosition position) {
  if (position == BannerPos) return;
  BannerPos = position;
  if (AdNetworkAppLovin* max = Applovin.Get()) max->UpdateBannerPosition(position);
  if (AdNetworkAdmob* admob = Admob.Get()) admob->SetPosition(AdmobBannerPos());
}

void AdsManager::ShowMREC() {
  AdNetworkAppLovin* max = Applovin.Get();
  if (!max) return;
  // Marks the MREC as wanted even if it cannot be shown yet; HideAllBanners later reads this mark,
  // not what is on screen.
  max->MrecStatus = true;
  if (max->mrecCreated) {
    if (max->mrecLoaded) max->ShowMrec();
  } else if (max->IsInitialized()) {
    max->InitializeMrecAds();
  }
}

void AdsManager::HideMREC() {
  if (AdNetworkAppLovin* max = Applovin.Get()) max->HideMrec();
}

void AdsManager::DestroyMREC() {
  if (AdNetworkAppLovin* max = Applovin.Get()) max->DestroyMrec();
}

void AdsManager::RepositionMREC(sdk::MaxPosition position) {
  if (position == MrecPos) return;
  MrecPos = position;
  if (AdNetworkAppLovin* max = Applovin.Get()) max->UpdateMrecPosition(position);
}

void AdsManager::HideAllBanners() {
  AdNetworkAppLovin* max = Applovin.Get();
  // Both states must be saved before the hiding below, as HideBanner clears bannerStatus_. Pair
  // each call with ResumeAllBanners: a second call in a row would save the banner as inactive.
  BannerWasActive = bannerStatus_;
  MrecWasActive = max && max->MrecStatus;
  HideBanner();
  if (max) max->HideMrec();
}

// Goes through the normal show calls, so the network is chosen afresh: a banner that was AdMob's
// before the pause can return as MAX's if that has loaded meanwhile.
void AdsManager::ResumeAllBanners() {
  if (BannerWasActive) ShowBanner();
  if (MrecWasActive) ShowMREC();
}
