#pragma once
// The single entry point of the monetization package: the game asks it for a banner, an MREC, an
// interstitial, a rewarded video or an app-open ad, and it decides which network adapter serves
// (AdMob or AppLovin MAX). It starts the SDKs in a fixed order once the device is online, keeps
// the remotely tunable settings, paces full-screen ads with three timers (interstitial and
// app-open on the game clock, rewarded on the real clock), shows an app-open ad on resume, hands
// the banner between the networks, and reports its version once per application version.
//
// Main thread. SDK callbacks reach it only through the dispatcher; the one exception is a banner
// or MREC click, which moves the app-open timer (atomic, in AdTimers) from the SDK's thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "monetization/AdNetworkBase.h"
#include "monetization/AdTimers.h"
#include "monetization/InternetPanelManager.h"
#include "sdk/AdMob.h"
#include "sdk/AppLovinMax.h"
#include "servicebase/AdsRemoteSettings.h"

class AdNetworkAdmob;
class AdNetworkAppLovin;

enum class BannerWidth { Full = 0, Half = 1 };

class AdsManager : public engine::Component {
 public:
  static constexpr const char* Version = "4.2.0";
  static constexpr const char* Release_Date = "November 29, 2024";

  // The manager of the process; a second copy destroys itself.
  static engine::Ref<AdsManager> Instance;

  // The ad settings in force. The first read takes the stored "Remote_AdSettings" text; with none
  // stored (or one that does not read, which is then replaced) it takes the live manager's
  // DefaultAdsSettings and stores and saves their text at once. With no live manager it answers
  // the record's defaults and keeps and stores nothing. Logs "Local AdSettings : ".
  static const AdsRemoteSettings& RemoteSettings();
  // Adopts settings received from remote configuration: kept for this run and stored (saved with
  // the frame, not at once), so the next launch starts with them. Logs "Cloud AdSettings : ".
  static void SetRemoteSettings(const AdsRemoteSettings& value);

  // Configured by the scene builder.
  bool ShowAppopenOnLoad = true;
  bool TestAds = false;
  bool Initialized = false;
  engine::Ref<AdNetworkAdmob> Admob;
  engine::Ref<AdNetworkAppLovin> Applovin;
  // The no-internet popup's manager, armed when the SDK start-up begins.
  engine::Ref<InternetPanelManager> InternetPanel;
  std::string BannerID, InterstitialID, RewardedID, AppOpenID;
  std::string MaxBanner, MaxMrec, MaxInterstitial, MaxRewarded, MaxAppopen;
  sdk::MaxColor BannerBgColor{0.0f, 0.0f, 0.0f, 1.0f};
  BannerWidth BannerSize = BannerWidth::Full;
  sdk::MaxPosition BannerPos = sdk::MaxPosition::BottomCenter;
  sdk::MaxPosition MrecPos = sdk::MaxPosition::Centered;
  std::string PrivacyPolicy;
  AdsRemoteSettings DefaultAdsSettings;

  bool BannerWasActive = false;
  bool MrecWasActive = false;
  // Copied from the remote settings when AdMob starts.
  bool UseAdmobCollapsible = true;
  bool UseAdmobAppopen = false;
  bool UseAdmobSDK = true;
  // The reward of the rewarded video asked for last, until a network shows it (see ShowRewarded).
  std::function<void()> OnRewardComplete;
  float InterstitialTimer = 0.0f;
  float RewardedTimer = 0.0f;
  int NextAppOpenDelay = 5;

  // Read-only state.
  bool BannerStatus() const { return bannerStatus_; }
  bool HasInterstitial() const;
  bool HasRewarded() const;
  bool IsLoadingCollapsible() const;
  bool isTablet() const;
  float AppOpenTimer() const { return timers_->appOpenTimer.load(); }
  const std::function<void()>& OnMaxBannerLoaded() const { return onMaxBannerLoaded_; }
  const std::function<void()>& OnMaxBannerFailed() const { return onMaxBannerFailed_; }
  const std::shared_ptr<AdTimers>& Timers() const { return timers_; }

  // Banner and MREC control.
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  void RepositionBanner(sdk::MaxPosition position);
  void ShowMREC();
  void HideMREC();
  void DestroyMREC();
  void RepositionMREC(sdk::MaxPosition position);
  void HideAllBanners();
  void ResumeAllBanners();
  sdk::AdMobPosition AdmobBannerPos() const { return ToAdmobPosition(BannerPos); }
  sdk::AdMobPosition AdmobMrecPos() const { return ToAdmobPosition(MrecPos); }
  int GetBannerHeight() const { return isTablet() ? 140 : 100; }
  static sdk::AdMobPosition ToAdmobPosition(sdk::MaxPosition position);

  // Full-screen ads.
  void ShowInterstitial(const std::string& placementName, bool staticAd);
  // Starts a rewarded video; UserReward runs on the main thread once that show's reward is earned
  // (never for a video closed early). False, with a toast, when offline or when no video is ready;
  // false and silent within 1.5 s of real time of the last accepted call.
  bool ShowRewarded(std::function<void()> UserReward, const std::string& placementName);
  // Runs and clears OnRewardComplete.
  void InvokeReward();
  void ExtendInterstitialTime();
  void ResetInterstitialTime();
  void ExtendRewardedTime();
  void ExtendAppOpenTime();
  void SetAppOpenAutoShow(bool value);
  void ShowAppOpen();

  static void ApplyConsentSettings();
  void VisitPrivacyPolicy();
  // true shows the no-internet popup (if the remote settings allow it), false removes it.
  void ShowInternetPanel(bool value);
  // The device's advertising identifier through the Java bridge; nothing on any failure.
  static std::optional<std::string> GetAdvertisingID();

  void Awake() override;
  // First frame: the remote default, the sleep timeout, the dispatcher, the app-open auto-show,
  // the SDK start-up and, on the very first launch, the policy and the hidden log switch.
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  // Empties the settings cache, so the next read of RemoteSettings reloads the stored text.
  void OnDestroy() override;
  const char* TypeName() const override { return "AdsManager"; }

 private:
  void InitializeSDKs();
  engine::Routine Initialize_Routine();
  void InitializeAdmob();
  void InitializeMax();
  void ReportAnalytics();
  void ExtendOtherAdFormatsTime();
  void OnMaxBannerLoadedHandover();
  void OnMaxBannerFailedHandover();
  bool isFirstLaunch();

  static std::optional<AdsRemoteSettings> m_Remote;
  bool bannerStatus_ = false;
  std::function<void()> onMaxBannerLoaded_, onMaxBannerFailed_;
  std::shared_ptr<AdTimers> timers_ = std::make_shared<AdTimers>();

 public:
  // No instance and no settings cached, as at process start.
  static void ResetStatics();
};
