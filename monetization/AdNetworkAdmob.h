#pragma once
// The ads manager's AdMob adapter: starts the SDK, loads and shows banners (the first one may be
// a collapsible banner), interstitials, rewarded videos and app-open ads, tags every request with
// the stored personalisation consent ("npa"), and forwards every paid impression.
//
// AdMob raises its events on its own threads. A callback captures what arrived and enqueues the
// real work on the dispatcher; only these run on the SDK thread: the Firebase revenue call of each
// paid event, the banner click's move of the app-open timer, the banner's loaded label (so the
// paid event that follows on the same thread reports the view that earned it), the collapsible
// banner's failed/closed handlers' writes of IsLoadingCollapsible and the banner impression's
// format, and a rewarded video's "earned" mark (all atomic or published whole).

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "analytics/AdImpressionData.h"
#include "engine/Routine.h"
#include "monetization/AdNetworkBase.h"
#include "monetization/AdTimers.h"
#include "sdk/AdMob.h"

class AdNetworkAdmob : public AdNetworkBase {
 public:
  // Show the next loaded app-open ad at once (set by the manager except on a first launch).
  bool ShowAppOpenOnLoad = false;
  // The AdMob banner is wanted on screen.
  bool BannerStatus = false;
  // An app-open load is in flight.
  bool LoadingAppOpen = false;

  // The collapsible-banner phase is running; read by the manager and the MAX adapter.
  bool IsLoadingCollapsible() const { return shared_->loadingCollapsible.load(); }
  // The same question for another SDK's thread: safe to call even after this adapter is gone.
  std::function<bool()> CollapsibleProbe() const {
    return [shared = shared_] { return shared->loadingCollapsible.load(); };
  }

  void Initialize() override;
  bool HasInterstitial(bool doRequest) override;
  bool HasRewarded(bool doRequest) override;

  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  void SetPosition(sdk::AdMobPosition position);
  void ShowInterstitial();
  // Shows the loaded rewarded video; its earned reward runs `grant` on the main thread once the
  // video has closed (never while it is still on screen).
  void ShowRewardedAd(const RewardGrant& grant);
  void RequestRewardedAd();
  void RequestAppOpenAd();
  void ShowAppOpen();
  void AppOpenResponse(const std::shared_ptr<sdk::AdMobFullScreenAd>& ad, const std::optional<sdk::AdMobError>& error);

  bool HasBannerView() const { return bannerView != nullptr; }
  const char* TypeName() const override { return "AdNetworkAdmob"; }

 private:
  // What the SDK threads read and write.
  struct Shared {
    std::atomic<bool> loadingCollapsible{false};
    std::atomic<bool> bannerFirstLoad{true};  // the current view has not loaded yet
    AdImpressionSlot bannerImp, interImp, rewardedImp, appOpenImp;
    std::shared_ptr<AdTimers> timers;
  };

  void RequestInterstitial();
  void RequestFullScreen(sdk::AdMobFormat format);
  void RequestBanner();
  void HideBannerWithDelay();
  void DestroyAppOpen();
  void OnBannerLoaded();
  void OnFullScreenLoaded(sdk::AdMobFormat format, const std::shared_ptr<sdk::AdMobFullScreenAd>& ad);
  engine::Routine After(float gameSeconds, std::function<void()> step);
  std::string UnitFor(sdk::AdMobFormat format) const;
  sdk::AdMobRequest NewRequest() const;
  std::function<void(const sdk::AdValue&)> PaidHandler(AdImpressionSlot Shared::*slot);

  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  std::shared_ptr<sdk::AdMobBannerView> bannerView;
  std::shared_ptr<sdk::AdMobFullScreenAd> interstitialAd;
  std::shared_ptr<sdk::AdMobFullScreenAd> rewardedAd;
  std::shared_ptr<sdk::AdMobFullScreenAd> appOpenAd;
  bool m_IsShowingAppOpenAd = false;
  // The rewarded show in progress: its callback and whether the video earned it (set on the SDK
  // thread); delivered when the video closes.
  struct RewardedShow {
    RewardGrant grant;
    std::atomic<bool> earned{false};
  };
  std::shared_ptr<RewardedShow> rewardedShow_;
  bool bannerFirstLoad_ = true;  // the collapsible phase looks at the view's first load
  std::string interAdUnitId;
  std::string rewardAdUnitId;
};
