/*
 * Decides when an ad may show and which network serves it. Awake claims the single instance and
 * installs the hooks of the lower packages; Start runs the routine that waits for the internet and
 * brings up AdMob, then MAX. That order matters, because AdMob's step settles which ad ids remain
 * for MAX to copy. A show call tests its timer, asks MAX before AdMob where both may serve, and
 * moves the timers before showing. The remote settings are cached in a static and backed by the
 * stored preferences.
 */
#include "monetization/AdsManager.h"

#include "analytics/Analytics.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/FirebaseAnalyticsX.h"
#include "android/Android.h"
#include "android/DeviceClasses.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "monetization/AdNetworkAdmob.h"
#include "monetization/AdNetworkAppLovin.h"
#include "monetization/ConsentManager.h"
#include "monetization/MonetizationDebugger.h"
#include "prefs/PlayerPrefs.h"
#include "remoteconfig/FirebaseRemote.h"
#include "sdk/Adjust.h"
#include "servicebase/AdConstants.h"
#include "servicebase/DebugAds.h"
#include "servicebase/MobileToast.h"
#include "servicebase/ThreadDispatcher.h"
#include "state/PrefKeys.h"

engine::Ref<AdsManager> AdsManager::Instance;
std::optional<AdsRemoteSettings> AdsManager::m_Remote;

void AdsManager::ResetStatics() {
  Instance.Reset();
  m_Remote.reset();
}

namespace {
// Interstitials and app-open ads are paced by the game clock, rewarded videos by the unscaled one,
// so slowing or pausing game time does not lengthen the wait between rewarded tries.
float GameClock() { return engine::Time::time(); }
float RealClock() { return engine::Time::unscaledTime(); }
}  // namespace

// --- remote settings ---

const AdsRemoteSettings& AdsManager::RemoteSettings() {
  // The cache comes first, then the stored text, then the defaults. The returned reference usually
  // points into m_Remote, so use it at once: SetRemoteSettings changes it and OnDestroy clears it.
  if (m_Remote) return *m_Remote;
  const bool stored = prefs::PlayerPrefs::HasKey(PrefKeys::Remote_AdSettings);
  if (stored) {
    std::string error;
    m_Remote = AdsRemoteSettings::FromJson(prefs::PlayerPrefs::GetString(PrefKeys::Remote_AdSettings), &error);
    // A stored text that does not read would otherwise fail every launch: start again from the defaults.
    if (!m_Remote)
      engine::Log::PlatformError("stored \"Remote_AdSettings\" does not read, the defaults apply: " + error);
  }
  if (!m_Remote && !Instance) {
    // No manager yet (or any more) to give its defaults: the record's serve this read, and nothing
    // is kept or stored, so the manager's own defaults still apply once it is there.
    static const AdsRemoteSettings recordDefaults;
    engine::Log::Info("Local AdSettings : " + recordDefaults.ToJson());
    return recordDefaults;
  }
  if (!m_Remote) {
    // Instance is set here, since the branch above returned otherwise. This also overwrites a
    // stored text that could not be read.
    m_Remote = Instance->DefaultAdsSettings;
    prefs::PlayerPrefs::SetString(PrefKeys::Remote_AdSettings, m_Remote->ToJson());
    prefs::PlayerPrefs::Save();
  }
  engine::Log::Info("Local AdSettings : " + m_Remote->ToJson());
  return *m_Remote;
}

void AdsManager::SetRemoteSettings(const AdsRemoteSettings& value) {
  // Values read on demand, such as NextInterstitialDelay, change from their next use. The AdMob
  // switches copied by InitializeAdmob keep the values they had then.
  m_Remote = value;
  const std::string text = value.ToJson();
  prefs::PlayerPrefs::SetString(PrefKeys::Remote_AdSettings, text);
  engine::Log::Info("Cloud AdSettings : " + text);
}

// --- lifecycle ---

void AdsManager::OnDestroy() {
  // A duplicate manager clears the cache too; the next read restores it from the stored text.
  // Instance is cleared only by its owner.
  m_Remote.reset();
  if (Instance.Get() == this) Instance.Reset();
}

void AdsManager::Awake() {
  if (Instance && Instance.Get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  Instance = this;
  engine::SceneManager::DontDestroyOnLoad(gameObject());
  // Remote configuration and the shared flags sit below this package: they learn of it here.
  FirebaseRemote::SetAdsSettingsSink(&AdsManager::SetRemoteSettings);
  // Looks the manager up at each call instead of capturing this, so the answer is false once the
  // manager is gone.
  AdConstants::SetAdmobServesAppOpen([] {
    const AdsManager* manager = Instance.Get();
    return manager && manager->UseAdmobAppopen;
  });
  FirebaseAnalyticsX::SetPersonalizedSource(&ConsentManager::isPersonalized);
  // Published here as well as in Update, so a click before the first frame already uses the
  // configured delay.
  timers_->nextAppOpenDelay = NextAppOpenDelay;
}

void AdsManager::Start() {
  // A duplicate that Awake has given up for destruction must not start the SDKs if its Start still
  // runs.
  if (Instance.Get() != this) return;
  FirebaseRemote::AddOrUpdateValue("AdsSettings", DefaultAdsSettings.ToJson());
  engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
  // The SDK callbacks queue their work on the dispatcher, so it is set up before the SDKs. The
  // auto-show flag below is likewise set before an app-open ad can load.
  ThreadDispatcher::Initialize();
  SetAppOpenAutoShow(ShowAppopenOnLoad);
  InitializeSDKs();
  if (!AdConstants::PolicyAccepted()) {
    AdConstants::AcceptPolicy();
    // Kept across the intro's hand-over to the gameplay scene, which comes well within its ten
    // seconds on a first launch; it destroys itself when they are up.
    engine::GameObject& debugger = engine::GameObject::Create("MonetizationDebugger");
    debugger.AddComponent<MonetizationDebugger>();
    engine::SceneManager::DontDestroyOnLoad(debugger);
  }
}

void AdsManager::Update() {
  // SDK threads add the delay to this copy of the clock. Both values are refreshed here, so a
  // delay changed while running reaches them on the next frame.
  timers_->gameClock = engine::Time::time();
  timers_->nextAppOpenDelay = NextAppOpenDelay;
}

// The resume notice arrives on the main thread, yet the app-open request goes through the
// dispatcher, so it runs after that frame's updates.
void AdsManager::OnApplicationPause(bool paused) {
  if (paused) return;
  engine::Ref<AdsManager> self(this);
  ThreadDispatcher::Enqueue([self] {
    if (AdsManager* m = self.Get()) m->ShowAppOpen();
  });
}

void AdsManager::InitializeSDKs() {
  if (Initialized) {
    DebugAds::LogError(DebugTag::SDK, "Brightmint v4.2.0 has already initialized!");
    return;
  }
  DebugAds::Log(DebugTag::SDK, "Initializing Brightmint v4.2.0");
  Initialized = true;
  if (InternetPanelManager* panel = InternetPanel.Get()) panel->Initialize();
  StartRoutine(Initialize_Routine());
}

engine::Routine AdsManager::Initialize_Routine() {
  Analytics::Initialize();
  while (!AdConstants::InternetAvailable()) co_await engine::WaitForSecondsRealtime{1.0f};
  co_await engine::WaitForSecondsRealtime{1.0f};
  // Must precede InitializeMax: the MAX adapter copies MaxAppopen when it starts, and in the other
  // order it would load app-open ads even where AdMob serves them.
  InitializeAdmob();
  co_await engine::WaitForSecondsRealtime{1.0f};
  InitializeMax();
  co_await engine::WaitForSecondsRealtime{1.0f};
  ReportAnalytics();
}

void AdsManager::InitializeAdmob() {
  const AdsRemoteSettings& remote = RemoteSettings();
  UseAdmobCollapsible = remote.UseAdmobCollapsible;
  UseAdmobAppopen = remote.UseAdmobAppopen;
  UseAdmobSDK = remote.UseAdmobSDK;
  // Exactly one network keeps its app-open id; clearing the other stops it from requesting that
  // format.
  if (UseAdmobAppopen)
    MaxAppopen.clear();
  else
    AppOpenID.clear();
  // With UseAdmobSDK off, AdMob may still start for a single format. If only UseAdmobCollapsible
  // is on, the interstitial and rewarded ids are emptied, the banner id stays and AdMob starts. If
  // all three switches are off, it is not started.
  if (!UseAdmobSDK) {
    InterstitialID.clear();
    RewardedID.clear();
    if (!UseAdmobCollapsible) {
      BannerID.clear();
      if (!UseAdmobAppopen) return;  // AdMob serves nothing in this run
    }
  }
  if (AdNetworkAdmob* admob = Admob.Get()) admob->Initialize();
}

void AdsManager::InitializeMax() {
  // Set before Initialize, because the MAX banner handlers call these when the first banner loads
  // or fails.
  onMaxBannerLoaded_ = [this] { OnMaxBannerLoadedHandover(); };
  onMaxBannerFailed_ = [this] { OnMaxBannerFailedHandover(); };
  if (AdNetworkAppLovin* max = Applovin.Get()) max->Initialize();
}

void AdsManager::ReportAnalytics() {
  const std::string version = engine::Application::version();
  // The stored version limits this event to one report per app version.
  if (prefs::PlayerPrefs::GetString(PrefKeys::AppVersion, "") == version) return;
  prefs::PlayerPrefs::SetString(PrefKeys::AppVersion, version);
  AnalyticsManager::ReportCustomEvent(AnalyticsType::Monetization, {"Version", Version, Release_Date});
}

// --- readiness ---

bool AdsManager::HasInterstitial() const {
  AdNetworkAppLovin* max = Applovin.Get();
  AdNetworkAdmob* admob = Admob.Get();
  // Passes false, so polling this test does not request ads. The manager's timer is applied on
  // top, so a loaded ad can still give false.
  const bool ready = (max && max->HasInterstitial(false)) || (admob && admob->HasInterstitial(false));
  return ready && GameClock() > InterstitialTimer;
}

bool AdsManager::HasRewarded() const {
  AdNetworkAppLovin* max = Applovin.Get();
  AdNetworkAdmob* admob = Admob.Get();
  return (max && max->HasRewarded(false)) || (admob && admob->HasRewarded(false));
}

bool AdsManager::IsLoadingCollapsible() const {
  AdNetworkAdmob* admob = Admob.Get();
  return admob && admob->IsLoadingCollapsible();
}

bool AdsManager::isTablet() const {
  AdNetworkAppLovin* max = Applovin.Get();
  return max && max->IsTablet();
}

// --- pacing ---

void AdsManager::ExtendInterstitialTime() {
  // With the clock at 100 and a delay of 30 the timer becomes 130. The tests use a strict
  // comparison, so an interstitial is refused at exactly 130 and allowed just after.
  InterstitialTimer = GameClock() + static_cast<float>(RemoteSettings().NextInterstitialDelay);
}
void AdsManager::ResetInterstitialTime() { InterstitialTimer = 0.0f; }
// At real time 40 the next rewarded try is allowed after 41.5, which absorbs repeated taps.
void AdsManager::ExtendRewardedTime() { RewardedTimer = RealClock() + 1.5f; }
void AdsManager::ExtendAppOpenTime() { timers_->appOpenTimer = GameClock() + static_cast<float>(NextAppOpenDelay); }
void AdsManager::ExtendOtherAdFormatsTime() {
  ExtendAppOpenTime();
  ExtendInterstitialTime();
}

// --- full-screen ads ---

void AdsManager::ShowInterstitial(const std::string& placementName, bool staticAd) {
  // Stored before the pacing test, so the name changes even when no ad shows.
  AnalyticsManager::PlacementName = placementName;
  if (!(GameClock() > InterstitialTimer)) return;
  AdNetworkAppLovin* max = Applovin.Get();
  // A static ad skips MAX. Otherwise an unready MAX is asked to load for next time while AdMob
  // gets its chance now.
  if (!staticAd && max && max->HasInterstitial(true)) {
    ExtendOtherAdFormatsTime();
    max->ShowInterstitial();
    return;
  }
  AdNetworkAdmob* admob = Admob.Get();
  if (admob && admob->HasInterstitial(true)) {
    ExtendOtherAdFormatsTime();
    admob->ShowInterstitial();
  }
}

// True means a video was started, not that it was watched to the end. Offline or within the 1.5 s
// gap it returns early, and UserReward is neither kept nor run.
bool AdsManager::ShowRewarded(std::function<void()> UserReward, const std::string& placementName) {
  if (!AdConstants::InternetAvailable()) {
    MobileToast::Show("Sorry, No Internet Connection!", true);
    return false;
  }
  if (!(RealClock() > RewardedTimer)) return false;
  // If neither network has a video, the reward stays here, where InvokeReward can run it until the
  // next accepted call replaces it.
  OnRewardComplete = std::move(UserReward);
  ExtendRewardedTime();
  AnalyticsManager::PlacementName = placementName;
  // The reward is bound to the show that starts now: a later call cannot take it over.
  auto bind = [this] {
    RewardGrant grant = std::make_shared<std::function<void()>>(std::move(OnRewardComplete));
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    OnRewardComplete = nullptr;
    return grant;
  };
  if (AdNetworkAppLovin* max = Applovin.Get(); max && max->HasRewarded(true)) {
    ExtendOtherAdFormatsTime();
    max->ShowRewardedAd(bind());
    return true;
  }
  if (AdNetworkAdmob* admob = Admob.Get(); admob && admob->HasRewarded(true)) {
    ExtendOtherAdFormatsTime();
    admob->ShowRewardedAd(bind());
    return true;
  }
  MobileToast::Show("Video Ad not Available!", false);
  return false;
}

void AdsManager::InvokeReward() {
  // Taken out before it runs, so a reward that calls ShowRewarded can store a new one without it
  // being wiped afterwards.
  std::function<void()> reward = std::move(OnRewardComplete);
  OnRewardComplete = nullptr;
  if (reward) reward();
}

// --- app-open ---

bool AdsManager::isFirstLaunch() {
  // Asking also writes the mark, so a second call in the same first run already answers false.
  if (prefs::PlayerPrefs::HasKey(PrefKeys::FirstLaunch)) return false;
  prefs::PlayerPrefs::SetInt(PrefKeys::FirstLaunch, 1);
  return true;
}

void AdsManager::SetAppOpenAutoShow(bool value) {
  if (isFirstLaunch()) return;
  if (AdNetworkAdmob* admob = Admob.Get()) admob->ShowAppOpenOnLoad = value;
  if (AdNetworkAppLovin* max = Applovin.Get()) max->SetShowAppOpenOnLoad(value);
}

void AdsManager::ShowAppOpen() {
  if (!(GameClock() > AppOpenTimer())) return;
  // Moved before the adapter is asked, so a try that finds no ready ad also uses up the delay.
  ExtendAppOpenTime();
  if (UseAdmobAppopen) {
    if (AdNetworkAdmob* admob = Admob.Get()) admob->ShowAppOpen();
  } else if (AdNetworkAppLovin* max = Applovin.Get()) {
    max->ShowAppOpen();
  }
}

// --- consent, privacy policy, advertising id ---

void AdsManager::ApplyConsentSettings() {
  // One reading of the consent goes to Adjust, Firebase and MAX, so they agree. It is static and
  // needs no manager; the MAX adapter calls it when its SDK has started.
  const bool eea = ConsentManager::isEurArea();
  const bool personalized = ConsentManager::isPersonalized();
  sdk::AdjustThirdPartySharing sharing;
  sharing.addGranularOption("google_dma", "eea", eea ? "1" : "0");
  sharing.addGranularOption("google_dma", "ad_personalization", personalized ? "1" : "0");
  sharing.addGranularOption("google_dma", "ad_user_data", personalized ? "1" : "0");
  if (auto adjust = sdk::Adjust::Get()) adjust->TrackThirdPartySharing(sharing);
  FirebaseAnalyticsX::UpdateConsentStatus();
  if (auto max = sdk::AppLovinMax::Get()) max->SetHasUserConsent(personalized);
  DebugAds::Log(DebugTag::Consent, "Applying consent settings...");
}

void AdsManager::VisitPrivacyPolicy() {
  // Opening the page sends the app to the background, and the return asks for an app-open ad
  // through OnApplicationPause. Moving the timer first holds that ad back.
  ExtendAppOpenTime();
  if (PrivacyPolicy.empty()) {
    MobileToast::Show("PrivacyPolicy is missing!", false);
    return;
  }
  engine::Application::OpenURL(PrivacyPolicy);
}

void AdsManager::ShowInternetPanel(bool value) {
  // The panel takes the opposite sense: showing it means Hide(false).
  if (InternetPanelManager* panel = InternetPanel.Get()) panel->Hide(!value);
}

std::optional<std::string> AdsManager::GetAdvertisingID() {
  try {
    android::JavaBridge& bridge = android::Android::Bridge();
    const android::JavaValue id =
        bridge.CallStaticMethod(android::kDeviceInfoClass, "getAdvertisingId", {bridge.CurrentActivity()});
    // A result that is not a string counts as no identifier, just like a failed call.
    if (const auto* text = std::get_if<std::string>(&id)) return *text;
  } catch (...) {
    // Any failure means no identifier; the caller skips what needed it.
  }
  return std::nullopt;
}
