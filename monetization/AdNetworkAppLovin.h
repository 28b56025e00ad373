#pragma once
// The ads manager's AppLovin MAX adapter: the primary network. It serves the banner, the MREC
// (no other network does), interstitials and rewarded videos first, and app-open ads when the
// remote settings give them to MAX; it gathers and applies consent once the SDK has started.
//
// MAX events arrive on the SDK's threads and enqueue their work, except: the Firebase revenue call
// of each paid event, a banner or MREC click's move of the app-open timer, the app-open
// displayed flag, the app-open loaded handler's test-and-clear of ShowAppOpenOnLoad with its
// unsubscription and its look at AdMob's collapsible phase, and the load-failure handlers'
// test-and-clear of the retry flags. Those fields are atomic.

#include <atomic>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "monetization/AdFormat.h"
#include "monetization/AdNetworkBase.h"
#include "monetization/AdTimers.h"
#include "sdk/AppLovinMax.h"

class AdNetworkAppLovin : public AdNetworkBase {
 public:
  std::string BannerID, MrecID, InterstitialID, RewardedID, AppopenID;
  bool bannerCreated = false;
  bool bannerLoaded = false;
  bool mrecCreated = false;
  bool mrecLoaded = false;
  // The MREC is wanted on screen.
  bool MrecStatus = false;

  // Show the first loaded app-open ad at once (set by the manager except on a first launch).
  bool ShowAppOpenOnLoad() const { return shared_->showAppOpenOnLoad.load(); }
  void SetShowAppOpenOnLoad(bool value) { shared_->showAppOpenOnLoad = value; }

  void Initialize() override;
  void AssignAdUnits();
  bool HasInterstitial(bool doRequest) override;
  bool HasRewarded(bool doRequest) override;

  void InitializeBannerAds();
  void InitializeMrecAds();
  bool HasBanner();
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  void UpdateBannerPosition(sdk::MaxPosition position);
  // The MREC ready test: wants the MREC, creates it when needed.
  bool HasMrec();
  void ShowMrec();
  void HideMrec();
  void DestroyMrec();
  void UpdateMrecPosition(sdk::MaxPosition position);

  void ShowInterstitial();
  // Shows the ready rewarded video; its reward (or its display failure) runs `grant`.
  void ShowRewardedAd(RewardGrant grant);
  void ShowAppOpen();
  bool IsTablet();

  void OnDisable() override;
  const char* TypeName() const override { return "AdNetworkAppLovin"; }

 private:
  struct Shared {
    std::atomic<bool> reqInterstitialOnFail{true};
    std::atomic<bool> reqRewardedOnFail{true};
    std::atomic<bool> showAppOpenOnLoad{false};
    std::atomic<bool> m_IsShowingAppOpenAd{false};
    std::atomic<int> appOpenLoadedToken{0};
    std::shared_ptr<AdTimers> timers;
  };

  void OnSdkInitialized();
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void InitializeAppOpenAd();
  void Subscribe(sdk::MaxEvent event, sdk::MaxAdKind kind, sdk::MaxHandler handler, std::vector<int>* tokens = nullptr);
  sdk::MaxHandler Revenue(AdFormat format);
  sdk::MaxHandler Clicked();
  sdk::MaxHandler Main(std::function<void(AdNetworkAppLovin&)> step);
  sdk::MaxHandler RetryOnFail(std::atomic<bool> Shared::*flag, sdk::MaxAdKind kind);
  // The reward events of the oldest open show: `earned` marks its reward earned, `endsShow` ends
  // it, delivering an earned reward then.
  void RewardStep(bool earned, bool endsShow);
  void HideMrecView();
  engine::Routine LoadLater(float gameSeconds, sdk::MaxAdKind kind);
  void Load(sdk::MaxAdKind kind);

  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  int isTablet = -1;
  int initializedToken_ = 0;
  std::vector<int> bannerTokens_, mrecTokens_;
  // The rewarded shows still open, oldest first, each with its own reward.
  struct RewardShow {
    RewardGrant grant;
    bool earned = false;
  };
  std::deque<RewardShow> rewardShows_;
};
