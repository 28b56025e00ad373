/*
 * Runs the AppLovin MAX side of the ads, from SDK start to the reward of a finished video.
 * Initialize subscribes to the start event and starts the SDK; OnSdkInitialized then settles
 * consent and sets up the formats, each skipped when its ad unit id is empty. SDK events reach the
 * component through Main, which queues a step for the main thread, while handlers that act on the
 * SDK thread touch Shared instead. They hold Shared by shared pointer, so it outlives the
 * component if need be. The ready tests answer false until the start event has been handled, and
 * the manager asks them before it shows a full-screen ad.
 */
#include "monetization/AdNetworkAppLovin.h"

#include "analytics/AnalyticsManager.h"
#include "analytics/FirebaseAnalyticsX.h"
#include "monetization/AdConstants.h"
#include "monetization/AdNetworkAdmob.h"
#include "monetization/AdsManager.h"
#include "monetization/ConsentManager.h"
#include "monetization/DebugAds.h"
#include "monetization/ThreadDispatcher.h"

using sdk::MaxAdKind;
using sdk::MaxEvent;

namespace {
AdsManager* Manager() { return AdsManager::Instance.Get(); }
}  // namespace

void AdNetworkAppLovin::Initialize() {
  DebugAds::Log(DebugTag::SDK, "Initializing Applovin...");
  auto max = sdk::AppLovinMax::Get();
  if (!max) return;
  AdsManager* m = Manager();
  // Click handlers read this pointer on the SDK thread, so it is set here, before a banner or MREC
  // handler is subscribed.
  if (m) shared_->timers = m->Timers();
  // Without an advertising id the test-device step is skipped and the SDK still starts.
  if (m && m->TestAds)
    if (std::optional<std::string> id = AdsManager::GetAdvertisingID()) max->SetTestDeviceAdvertisingIdentifiers({*id});
  engine::Ref<AdNetworkAppLovin> self(this);
  // Subscribed before InitializeSdk below, so that the start event cannot arrive with nobody
  // listening. The queued step looks the component up again when it runs and does nothing if it is
  // gone.
  initializedToken_ = max->SubscribeSdkInitialized([self] {
    ThreadDispatcher::Enqueue([self] {
      if (AdNetworkAppLovin* a = self.Get()) a->OnSdkInitialized();
    });
  });
  AssignAdUnits();
  max->SetVerboseLogging(AdConstants::UseLogs());
  max->InitializeSdk();
}

// Copies the manager's ids once. AdsManager::InitializeAdmob may have emptied MaxAppopen before
// this, and an empty id switches that format off here.
void AdNetworkAppLovin::AssignAdUnits() {
  const AdsManager* m = Manager();
  if (!m) return;
  BannerID = m->MaxBanner;
  MrecID = m->MaxMrec;
  InterstitialID = m->MaxInterstitial;
  RewardedID = m->MaxRewarded;
  AppopenID = m->MaxAppopen;
}

void AdNetworkAppLovin::OnDisable() {
  // Token 0 means nothing is subscribed. When disabled before the SDK has started, the
  // subscription stays, so OnSdkInitialized can still run.
  if (!isInitialized || initializedToken_ == 0) return;
  if (auto max = sdk::AppLovinMax::Get()) max->Unsubscribe(initializedToken_);
  initializedToken_ = 0;
}

void AdNetworkAppLovin::OnSdkInitialized() {
  // Set first, because the ready tests and the view methods refuse to work without it. Consent is
  // applied before the format set-up below, since that set-up starts requesting ads.
  isInitialized = true;
  ConsentManager::GatherConsent();
  AdsManager::ApplyConsentSettings();
  InitializeRewardedAds();
  InitializeInterstitialAds();
  InitializeBannerAds();
  InitializeMrecAds();
  InitializeAppOpenAd();
  AnalyticsManager::ReportCustomEvent(AnalyticsType::Monetization,
                                      {"PersonalizedAds", ConsentManager::isPersonalized() ? "True" : "False"});
}

// --- handlers ---

void AdNetworkAppLovin::Subscribe(MaxEvent event, MaxAdKind kind, sdk::MaxHandler handler, std::vector<int>* tokens) {
  auto max = sdk::AppLovinMax::Get();
  if (!max) return;
  const int token = max->Subscribe(event, kind, std::move(handler));
  // Banner and MREC pass a list because their views can be destroyed and created again: without
  // unsubscribing, the second view's paid events would be reported twice. The other formats are
  // set up once and their tokens are not kept.
  if (tokens) tokens->push_back(token);
}

// A handler whose whole work runs on the main thread.
sdk::MaxHandler AdNetworkAppLovin::Main(std::function<void(AdNetworkAppLovin&)> step) {
  // The handler holds a reference that can go empty, tested when the step runs on the main thread
  // and not when the event arrives.
  engine::Ref<AdNetworkAppLovin> self(this);
  return [self, step = std::move(step)](const sdk::MaxEventArgs&) {
    ThreadDispatcher::Enqueue([self, step] {
      if (AdNetworkAppLovin* a = self.Get()) step(*a);
    });
  };
}

sdk::MaxHandler AdNetworkAppLovin::Revenue(AdFormat format) {
  return [format](const sdk::MaxEventArgs& args) {
    // Firebase gets the revenue at once on the SDK thread. The other report is queued with its own
    // copy of the info, because args is just a reference to the event's data.
    FirebaseAnalyticsX::SendRevenueApplovin(&args.info, format);
    ThreadDispatcher::Enqueue([info = args.info, format] { AnalyticsManager::ReportRevenue_Applovin(&info, format); });
  };
}

sdk::MaxHandler AdNetworkAppLovin::Clicked() {
  // Works on Shared alone, without the component. A click at game clock 120 with a delay of 5
  // moves the app-open timer to 125, so the player's return from the advertiser's page does not
  // bring up an app-open ad before then.
  return [shared = shared_](const sdk::MaxEventArgs&) {
    if (shared->timers) shared->timers->ExtendAppOpen();
  };
}

// One automatic retry, 2 s of game time after a failure, until a ready test finds an ad again.
sdk::MaxHandler AdNetworkAppLovin::RetryOnFail(std::atomic<bool> Shared::*flag, MaxAdKind kind) {
  engine::Ref<AdNetworkAppLovin> self(this);
  return [self, shared = shared_, flag, kind](const sdk::MaxEventArgs&) {
    // Test and clear are one atomic step, so two failures cannot both claim the retry. The first
    // failure turns true into false and loads again; if that load fails too, the flag is already
    // false and loading stops until a ready test requests an ad.
    if (!((*shared).*flag).exchange(false)) return;
    ThreadDispatcher::Enqueue([self, kind] {
      if (AdNetworkAppLovin* a = self.Get()) a->StartRoutine(a->LoadLater(2.0f, kind));
    });
  };
}

engine::Routine AdNetworkAppLovin::LoadLater(float gameSeconds, MaxAdKind kind) {
  // The ad unit is looked up after the wait, in Load.
  co_await engine::WaitForSeconds{gameSeconds};
  Load(kind);
}

void AdNetworkAppLovin::Load(MaxAdKind kind) {
  auto max = sdk::AppLovinMax::Get();
  // Any kind other than interstitial or rewarded gets the app-open id, so banner and MREC must not
  // be passed here. An empty id loads nothing.
  const std::string& unit = kind == MaxAdKind::Interstitial ? InterstitialID
                            : kind == MaxAdKind::Rewarded   ? RewardedID
                                                            : AppopenID;
  if (max && !unit.empty()) max->LoadAd(kind, unit);
}

// --- banner and MREC ---

void AdNetworkAppLovin::InitializeBannerAds() {
  auto max = sdk::AppLovinMax::Get();
  AdsManager* m = Manager();
  // HasBanner calls this again after DestroyBanner, so bannerCreated guards against a second view.
  // An early return leaves the flag false and a later HasBanner tries again.
  if (BannerID.empty() || bannerCreated || !max || !m) return;
  max->CreateAdView(MaxAdKind::Banner, BannerID, m->BannerPos);
  max->StartAdViewAutoRefresh(MaxAdKind::Banner, BannerID);
  max->SetAdViewExtraParameter(MaxAdKind::Banner, BannerID, "adaptive_banner", "true");
  max->SetAdViewExtraParameter(MaxAdKind::Banner, BannerID, "ad_refresh_seconds",
                               std::to_string(AdsManager::RemoteSettings().BannerRefreshRate));
  max->SetBannerBackgroundColor(BannerID, m->BannerBgColor);
  Subscribe(MaxEvent::Loaded, MaxAdKind::Banner, Main([](AdNetworkAppLovin& a) {
              // Set before the manager's callback runs, so that a HasBanner test made from it
              // already sees the loaded banner.
              a.bannerLoaded = true;
              if (AdsManager* mm = Manager(); mm && mm->OnMaxBannerLoaded()) mm->OnMaxBannerLoaded()();
            }),
            &bannerTokens_);
  Subscribe(MaxEvent::LoadFailed, MaxAdKind::Banner, Main([](AdNetworkAppLovin& a) {
              // Cleared before the manager is told, so HasBanner answers false from within that
              // callback.
              a.bannerLoaded = false;
              if (AdsManager* mm = Manager(); mm && mm->OnMaxBannerFailed()) mm->OnMaxBannerFailed()();
            }),
            &bannerTokens_);
  Subscribe(MaxEvent::RevenuePaid, MaxAdKind::Banner, Revenue(AdFormat::Banner), &bannerTokens_);
  Subscribe(MaxEvent::Clicked, MaxAdKind::Banner, Clicked(), &bannerTokens_);
  bannerCreated = true;
}

void AdNetworkAppLovin::InitializeMrecAds() {
  auto max = sdk::AppLovinMax::Get();
  AdsManager* m = Manager();
  if (MrecID.empty() || mrecCreated || !max || !m) return;
  max->CreateAdView(MaxAdKind::MRec, MrecID, m->MrecPos);
  max->StartAdViewAutoRefresh(MaxAdKind::MRec, MrecID);
  max->SetAdViewExtraParameter(MaxAdKind::MRec, MrecID, "ad_refresh_seconds",
                               std::to_string(AdsManager::RemoteSettings().MRecRefreshRate));
  // A load can finish after the MREC stopped being wanted, so MrecStatus decides whether the view
  // comes up or is hidden.
  Subscribe(MaxEvent::Loaded, MaxAdKind::MRec, Main([](AdNetworkAppLovin& a) {
              a.mrecLoaded = true;
              if (a.MrecStatus)
                a.ShowMrec();
              else
                a.HideMrecView();
            }),
            &mrecTokens_);
  Subscribe(MaxEvent::LoadFailed, MaxAdKind::MRec, Main([](AdNetworkAppLovin& a) {
              // HideMrec also clears MrecStatus: after a failure, a later successful load stays
              // hidden until HasMrec asks for the MREC again.
              a.HideMrec();
              a.mrecLoaded = false;
            }),
            &mrecTokens_);
  Subscribe(MaxEvent::RevenuePaid, MaxAdKind::MRec, Revenue(AdFormat::MRec), &mrecTokens_);
  Subscribe(MaxEvent::Clicked, MaxAdKind::MRec, Clicked(), &mrecTokens_);
  mrecCreated = true;
}

bool AdNetworkAppLovin::HasBanner() {
  // A view created here has no ad yet, so the answer stays false until its loaded event has been
  // handled.
  if (!bannerCreated && isInitialized) InitializeBannerAds();
  return bannerCreated && bannerLoaded;
}

void AdNetworkAppLovin::ShowBanner() {
  if (auto max = sdk::AppLovinMax::Get(); max && !BannerID.empty()) max->ShowAdView(MaxAdKind::Banner, BannerID);
}

void AdNetworkAppLovin::HideBanner() {
  if (!isInitialized || !bannerCreated) return;
  if (auto max = sdk::AppLovinMax::Get()) max->HideAdView(MaxAdKind::Banner, BannerID);
}

void AdNetworkAppLovin::UpdateBannerPosition(sdk::MaxPosition position) {
  if (!isInitialized || !bannerCreated) return;
  if (auto max = sdk::AppLovinMax::Get()) max->UpdateAdViewPosition(MaxAdKind::Banner, BannerID, position);
}

void AdNetworkAppLovin::DestroyBanner() {
  if (!isInitialized) return;
  // Cleared even when no view exists. HasBanner tests both flags, so a loaded step still queued
  // from the old view cannot make it answer true while no view exists.
  bannerLoaded = false;
  if (!bannerCreated) return;
  bannerCreated = false;
  auto max = sdk::AppLovinMax::Get();
  if (!max) return;
  // The old handlers go before the view does, because InitializeBannerAds subscribes a fresh set
  // for the next view.
  for (int t : bannerTokens_) max->Unsubscribe(t);
  bannerTokens_.clear();
  max->DestroyAdView(MaxAdKind::Banner, BannerID);
}

bool AdNetworkAppLovin::HasMrec() {
  // Records the wish even when the answer is false: once the ad arrives, the loaded handler sees
  // MrecStatus and shows the view by itself. This also works before the SDK has started.
  MrecStatus = true;
  if (!mrecCreated && isInitialized) {
    InitializeMrecAds();
    return false;
  }
  return mrecCreated && mrecLoaded;
}

void AdNetworkAppLovin::ShowMrec() {
  if (auto max = sdk::AppLovinMax::Get(); max && !MrecID.empty()) max->ShowAdView(MaxAdKind::MRec, MrecID);
}

void AdNetworkAppLovin::HideMrecView() {
  if (!isInitialized || !mrecCreated) return;
  if (auto max = sdk::AppLovinMax::Get()) max->HideAdView(MaxAdKind::MRec, MrecID);
}

void AdNetworkAppLovin::HideMrec() {
  MrecStatus = false;
  HideMrecView();
}

void AdNetworkAppLovin::DestroyMrec() {
  // Comes before the start test, so a call made before the SDK is up still cancels a wish left by
  // HasMrec.
  MrecStatus = false;
  if (!isInitialized) return;
  mrecLoaded = false;
  if (!mrecCreated) return;
  mrecCreated = false;
  auto max = sdk::AppLovinMax::Get();
  if (!max) return;
  for (int t : mrecTokens_) max->Unsubscribe(t);
  mrecTokens_.clear();
  max->DestroyAdView(MaxAdKind::MRec, MrecID);
}

void AdNetworkAppLovin::UpdateMrecPosition(sdk::MaxPosition position) {
  if (!isInitialized || !mrecCreated) return;
  if (auto max = sdk::AppLovinMax::Get()) max->UpdateAdViewPosition(MaxAdKind::MRec, MrecID, position);
}

// --- interstitial and rewarded ---

void AdNetworkAppLovin::InitializeInterstitialAds() {
  if (InterstitialID.empty()) return;
  // Closing one interstitial requests the next, so an ad can be ready before the following show.
  Subscribe(MaxEvent::Hidden, MaxAdKind::Interstitial,
            Main([](AdNetworkAppLovin& a) { a.Load(MaxAdKind::Interstitial); }));
  Subscribe(MaxEvent::LoadFailed, MaxAdKind::Interstitial,
            RetryOnFail(&Shared::reqInterstitialOnFail, MaxAdKind::Interstitial));
  Subscribe(MaxEvent::RevenuePaid, MaxAdKind::Interstitial, Revenue(AdFormat::Interstitial));
  Load(MaxAdKind::Interstitial);
}

void AdNetworkAppLovin::InitializeRewardedAds() {
  if (RewardedID.empty()) return;
  Subscribe(MaxEvent::Hidden, MaxAdKind::Rewarded, Main([](AdNetworkAppLovin& a) {
              // Ends the show without adding a reward. A watched video has had its reward event
              // first, so earned is already true and the grant runs; a skipped one still has false
              // and is dropped.
              a.RewardStep(false, true);
              a.Load(MaxAdKind::Rewarded);
            }));
  Subscribe(MaxEvent::LoadFailed, MaxAdKind::Rewarded, RetryOnFail(&Shared::reqRewardedOnFail, MaxAdKind::Rewarded));
  Subscribe(MaxEvent::RevenuePaid, MaxAdKind::Rewarded, Revenue(AdFormat::Rewarded));
  Subscribe(MaxEvent::ReceivedReward, MaxAdKind::Rewarded,
            Main([](AdNetworkAppLovin& a) { a.RewardStep(true, false); }));
  // A video that fails to display still grants its reward; no hidden event follows it.
  Subscribe(MaxEvent::DisplayFailed, MaxAdKind::Rewarded, Main([](AdNetworkAppLovin& a) { a.RewardStep(true, true); }));
  // The handlers are in place at once, but the first load waits 5 s. A ready test with doRequest
  // can load earlier.
  StartRoutine(LoadLater(5.0f, MaxAdKind::Rewarded));
}

// The oldest open show is the one the event belongs to: MAX shows one full-screen ad at a time.
// The reward is delivered when the show ends (hidden, or failed to display), never while the
// video is still on screen: a reward that reloads the scene must not do so under the ad.
void AdNetworkAppLovin::RewardStep(bool earned, bool endsShow) {
  // An event with no open show has no reward to deliver.
  if (rewardShows_.empty()) return;
  RewardShow& show = rewardShows_.front();
  show.earned = show.earned || earned;
  if (!endsShow) return;
  // Copied because show refers to the front entry, which pop_front destroys. The grant runs last,
  // when the queue is settled, so a reward that starts another show does not disturb it.
  const RewardShow ended = show;
  rewardShows_.pop_front();
  if (ended.earned) GrantReward(ended.grant);
}

bool AdNetworkAppLovin::HasInterstitial(bool doRequest) {
  auto max = sdk::AppLovinMax::Get();
  if (!isInitialized || InterstitialID.empty() || !max) return false;
  if (max->IsAdReady(MaxAdKind::Interstitial, InterstitialID)) {
    // A ready ad re-arms the single automatic retry that RetryOnFail uses up. This happens whether
    // or not doRequest is set.
    shared_->reqInterstitialOnFail = true;
    return true;
  }
  if (doRequest) Load(MaxAdKind::Interstitial);
  return false;
}

bool AdNetworkAppLovin::HasRewarded(bool doRequest) {
  auto max = sdk::AppLovinMax::Get();
  if (!isInitialized || RewardedID.empty() || !max) return false;
  if (max->IsAdReady(MaxAdKind::Rewarded, RewardedID)) {
    shared_->reqRewardedOnFail = true;
    return true;
  }
  if (doRequest) Load(MaxAdKind::Rewarded);
  return false;
}

void AdNetworkAppLovin::ShowInterstitial() {
  if (auto max = sdk::AppLovinMax::Get()) max->ShowAd(MaxAdKind::Interstitial, InterstitialID);
}

void AdNetworkAppLovin::ShowRewardedAd(RewardGrant grant) {
  auto max = sdk::AppLovinMax::Get();
  if (!max) return;
  // Queued before ShowAd, so that the events of this show find their entry. If the SDK is absent,
  // the method has already returned and the grant is dropped without running.
  rewardShows_.push_back({std::move(grant), false});
  max->ShowAd(MaxAdKind::Rewarded, RewardedID);
}

// --- app-open ---

void AdNetworkAppLovin::InitializeAppOpenAd() {
  auto max = sdk::AppLovinMax::Get();
  if (AppopenID.empty() || !max) return;
  AdsManager* m = Manager();
  // The handler runs on the SDK thread and so takes the probe, which reads AdMob's shared flag,
  // instead of the AdMob component. Without AdMob the probe answers false.
  std::function<bool()> collapsing =
      m && m->Admob ? m->Admob->CollapsibleProbe() : std::function<bool()>([] { return false; });
  engine::Ref<AdNetworkAppLovin> self(this);
  // Held weakly, because a strong pointer inside a handler given to the SDK could keep the SDK
  // object alive through itself.
  std::weak_ptr<sdk::AppLovinMax> weakMax = max;
  // Runs on the SDK thread: the auto-show happens at most once; its handler removes itself.
  shared_->appOpenLoadedToken = max->Subscribe(MaxEvent::Loaded, MaxAdKind::AppOpen,
                                               [self, shared = shared_, collapsing, weakMax](const sdk::MaxEventArgs&) {
                                                 // While the flag is off, the handler stays
                                                 // subscribed and does nothing.
                                                 if (!shared->showAppOpenOnLoad.exchange(false)) return;
                                                 if (auto sdkMax = weakMax.lock())
                                                   sdkMax->Unsubscribe(shared->appOpenLoadedToken.load());
                                                 // The flag is already spent here, so a first load
                                                 // that falls in the collapsible phase gives up the
                                                 // automatic show instead of postponing it.
                                                 if (collapsing()) return;
                                                 ThreadDispatcher::Enqueue([self] {
                                                   if (AdNetworkAppLovin* a = self.Get()) a->ShowAppOpen();
                                                 });
                                               });
  // Undoes what ShowAppOpen and the displayed event did: the showing flag is cleared and the
  // hidden banners return. The next ad is requested at the same time.
  Subscribe(MaxEvent::Hidden, MaxAdKind::AppOpen, Main([](AdNetworkAppLovin& a) {
              a.Load(MaxAdKind::AppOpen);
              a.shared_->m_IsShowingAppOpenAd = false;
              if (AdsManager* mm = Manager()) mm->ResumeAllBanners();
            }));
  Subscribe(MaxEvent::Displayed, MaxAdKind::AppOpen,
            [shared = shared_](const sdk::MaxEventArgs&) { shared->m_IsShowingAppOpenAd = true; });
  Subscribe(MaxEvent::RevenuePaid, MaxAdKind::AppOpen, Revenue(AdFormat::AppOpen));
  // Last, so the loaded handler's token is stored and the other handlers are in place before this
  // request can bring an event.
  Load(MaxAdKind::AppOpen);
}

void AdNetworkAppLovin::ShowAppOpen() {
  auto max = sdk::AppLovinMax::Get();
  if (!isInitialized || AppopenID.empty() || shared_->m_IsShowingAppOpenAd || !max) return;
  if (!max->IsAdReady(MaxAdKind::AppOpen, AppopenID)) {
    Load(MaxAdKind::AppOpen);
    return;
  }
  // Banners are hidden only after the ready test has passed, because here it is the ad's hidden
  // event that brings them back. Hiding them earlier would leave them off when no ad shows.
  if (AdsManager* m = Manager()) m->HideAllBanners();
  max->ShowAd(MaxAdKind::AppOpen, AppopenID);
}

bool AdNetworkAppLovin::IsTablet() {
  // -1 means not asked yet; the answer is kept as 0 or 1, and an absent SDK counts as 0.
  if (isTablet == -1) {
    auto max = sdk::AppLovinMax::Get();
    isTablet = max && max->IsTablet() ? 1 : 0;
  }
  return isTablet == 1;
}
