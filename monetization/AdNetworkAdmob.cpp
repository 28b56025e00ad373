#include "monetization/AdNetworkAdmob.h"

#include <utility>

#include "analytics/AnalyticsManager.h"
#include "analytics/FirebaseAnalyticsX.h"
#include "monetization/AdConstants.h"
#include "monetization/AdsManager.h"
#include "monetization/ConsentManager.h"
#include "monetization/DebugAds.h"
#include "monetization/ThreadDispatcher.h"

namespace {
AdsManager* Manager() { return AdsManager::Instance.Get(); }
// Turns the nullptr that GetAdmobTestID may return into an empty string, because building a
// std::string from nullptr is undefined.
std::string Text(const char* s) { return s ? s : ""; }
}  // namespace

void AdNetworkAdmob::Initialize() {
  DebugAds::Log(DebugTag::SDK, "Initializing Admob...");
  auto sdk = sdk::AdMob::Get();
  if (!sdk) return;
  // Copied before the SDK starts, so the banner's click handler can reach the timers without going
  // through the manager.
  if (AdsManager* m = Manager()) shared_->timers = m->Timers();
  sdk->SetRequestConfiguration(false);
  sdk->SetiOSAppPauseOnBackground(true);
  sdk->SetRaiseAdEventsOnMainThread(false);
  engine::Ref<AdNetworkAdmob> self(this);
  sdk->Initialize([self] {
    ThreadDispatcher::Enqueue([self] {
      AdNetworkAdmob* a = self.Get();
      if (!a) return;
      // Set before the first requests, on the main thread. Until then the Has methods answer false
      // and ShowBanner only records the wish.
      a->isInitialized = true;
      a->RequestRewardedAd();
      a->RequestInterstitial();
      a->RequestAppOpenAd();
    });
  });
}

// An empty result means "do not request". It comes from a missing manager, an empty configured ID,
// or test mode with app-open switched off, where the test unit is nullptr.
std::string AdNetworkAdmob::UnitFor(sdk::AdMobFormat format) const {
  const AdsManager* m = Manager();
  if (!m) return {};
  switch (format) {
    case sdk::AdMobFormat::Interstitial:
      return m->TestAds ? Text(AdConstants::GetAdmobTestID(AdFormat::Interstitial)) : m->InterstitialID;
    case sdk::AdMobFormat::Rewarded:
      return m->TestAds ? Text(AdConstants::GetAdmobTestID(AdFormat::Rewarded)) : m->RewardedID;
    case sdk::AdMobFormat::AppOpen:
      return m->TestAds ? Text(AdConstants::GetAdmobTestID(AdFormat::AppOpen)) : m->AppOpenID;
  }
  return {};
}

sdk::AdMobRequest AdNetworkAdmob::NewRequest() const {
  sdk::AdMobRequest request;
  // "1" asks for non-personalised ads. The consent is read for each request, so a change applies
  // from the next load and not to ads already held.
  request.extras["npa"] = ConsentManager::isPersonalized() ? "0" : "1";
  return request;
}

// The paid event: Firebase at once on the SDK thread, the other reports on the main thread, both
// with the same snapshot of the impression, so one impression is never reported two ways.
std::function<void(const sdk::AdValue&)> AdNetworkAdmob::PaidHandler(AdImpressionSlot Shared::*slot) {
  // The slot is a pointer to member, so one handler serves all four impression records. The record
  // is read when the payment arrives, which lets a banner's format change after loading. The value
  // is captured by copy because the queued report runs after this callback has returned.
  return [shared = shared_, slot](const sdk::AdValue& value) {
    std::shared_ptr<const AdImpressionData> imp = ((*shared).*slot).Current();
    if (!imp) return;
    FirebaseAnalyticsX::SendRevenueAdmob(&value, *imp);
    ThreadDispatcher::Enqueue([value, imp] { AnalyticsManager::ReportRevenue_Admob(&value, *imp); });
  };
}

// Answers for this moment only: with doRequest it starts a load but still returns false, and a
// later call sees the result. An ad that is held but can no longer show is replaced the same way.
bool AdNetworkAdmob::HasInterstitial(bool doRequest) {
  if (!isInitialized) return false;
  if (interstitialAd && interstitialAd->CanShowAd()) return true;
  if (doRequest) RequestInterstitial();
  return false;
}

bool AdNetworkAdmob::HasRewarded(bool doRequest) {
  if (!isInitialized) return false;
  if (rewardedAd && rewardedAd->CanShowAd()) return true;
  if (doRequest) RequestRewardedAd();
  return false;
}

void AdNetworkAdmob::RequestInterstitial() { RequestFullScreen(sdk::AdMobFormat::Interstitial); }
void AdNetworkAdmob::RequestRewardedAd() { RequestFullScreen(sdk::AdMobFormat::Rewarded); }

// An interstitial or rewarded request: the unit is remembered, the previous ad destroyed.
void AdNetworkAdmob::RequestFullScreen(sdk::AdMobFormat format) {
  const bool rewarded = format == sdk::AdMobFormat::Rewarded;
  std::string& unit = rewarded ? rewardAdUnitId : interAdUnitId;
  auto& held = rewarded ? rewardedAd : interstitialAd;
  unit = UnitFor(format);
  auto sdk = sdk::AdMob::Get();
  // Leaving here keeps the previously held ad, since nothing has been destroyed yet.
  if (unit.empty() || !sdk) return;
  // A destroyed ad is forgotten at once: nothing may ask it whether it can show.
  if (held) held->Destroy();
  held.reset();
  (rewarded ? shared_->rewardedImp : shared_->interImp)
      .Publish(unit, rewarded ? AdFormat::Rewarded : AdFormat::Interstitial);
  engine::Ref<AdNetworkAdmob> self(this);
  sdk->Load(format, unit, NewRequest(), [self, format](auto ad, auto error) {
    // A failed load leaves no ad held and is not retried here; the next Has call with doRequest
    // starts another.
    if (error || !ad) return;
    ThreadDispatcher::Enqueue([self, format, ad] {
      if (AdNetworkAdmob* a = self.Get())
        a->OnFullScreenLoaded(format, ad);
      else
        ad->Destroy();
    });
  });
}

void AdNetworkAdmob::OnFullScreenLoaded(sdk::AdMobFormat format, const std::shared_ptr<sdk::AdMobFullScreenAd>& ad) {
  const bool rewarded = format == sdk::AdMobFormat::Rewarded;
  auto& held = rewarded ? rewardedAd : interstitialAd;
  // Two requests in flight give two ads: the one replaced is destroyed, not leaked.
  if (held && held != ad) held->Destroy();
  held = ad;
  engine::Ref<AdNetworkAdmob> self(this);
  sdk::AdMobFullScreenEvents events;
  events.paid = PaidHandler(rewarded ? &Shared::rewardedImp : &Shared::interImp);
  events.closed = [self, rewarded] {
    ThreadDispatcher::Enqueue([self, rewarded] {
      AdNetworkAdmob* a = self.Get();
      if (!a) return;
      if (rewarded) {
        // The video has gone: its reward first, then the next request.
        if (std::shared_ptr<RewardedShow> show = std::exchange(a->rewardedShow_, nullptr); show && show->earned)
          GrantReward(show->grant);
        a->RequestRewardedAd();
      } else {
        a->RequestInterstitial();
      }
    });
  };
  ad->SetEvents(std::move(events));
}

void AdNetworkAdmob::ShowInterstitial() {
  if (interstitialAd) interstitialAd->Show();
}

void AdNetworkAdmob::ShowRewardedAd(const RewardGrant& grant) {
  if (!rewardedAd) return;
  // Earned while the video plays, granted when it closes: a reward that reloads the scene must
  // not do so under the ad.
  auto show = std::make_shared<RewardedShow>();
  show->grant = grant;
  rewardedShow_ = show;
  rewardedAd->Show([show] { show->earned = true; });
}

// --- banner ---

void AdNetworkAdmob::ShowBanner() {
  // Recorded even before the SDK is ready, and read again by OnBannerLoaded: a banner hidden while
  // it was loading must stay hidden when the load arrives.
  BannerStatus = true;
  if (!isInitialized) return;
  if (bannerView)
    bannerView->Show();
  else
    RequestBanner();
}

// Hiding or destroying the banner also ends the collapsible phase: a phase left running would
// keep the manager's hand-over away, and AdMob would never stand in for a failing MAX banner.
void AdNetworkAdmob::HideBanner() {
  BannerStatus = false;
  shared_->loadingCollapsible = false;
  if (bannerView) bannerView->Hide();
}

void AdNetworkAdmob::DestroyBanner() {
  BannerStatus = false;
  shared_->loadingCollapsible = false;
  if (bannerView) bannerView->Destroy();
  bannerView.reset();
}

void AdNetworkAdmob::SetPosition(sdk::AdMobPosition position) {
  if (bannerView) bannerView->SetPosition(position);
}

void AdNetworkAdmob::RequestBanner() {
  AdsManager* m = Manager();
  auto sdk = sdk::AdMob::Get();
  if (!m || !sdk) return;
  const bool collapsible = m->UseAdmobCollapsible;
  shared_->loadingCollapsible = collapsible;
  const std::string unit =
      m->TestAds ? Text(AdConstants::GetAdmobTestID(collapsible ? AdFormat::CollapsibleBanner : AdFormat::Banner))
                 : m->BannerID;
  if (unit.empty()) return;
  const sdk::AdMobSize size{m->BannerSize == BannerWidth::Half ? 320 : sdk->FullWidth()};
  if (bannerView) bannerView->Destroy();
  shared_->bannerImp.Publish(unit, AdFormat::Banner);
  const sdk::AdMobPosition position = m->AdmobBannerPos();
  bannerView = sdk->CreateBannerView(unit, size, position);
  bannerFirstLoad_ = true;
  shared_->bannerFirstLoad = true;
  engine::Ref<AdNetworkAdmob> self(this);
  sdk::AdMobBannerEvents events;
  // The label is set here, on the SDK thread, before the load's paid event reads it: the first
  // load of a view that came back collapsible is the collapsible impression, every other load
  // (its refreshes, an ordinary view) an ordinary banner.
  events.loaded = [self, shared = shared_, view = std::weak_ptr<sdk::AdMobBannerView>(bannerView), unit] {
    const bool first = shared->bannerFirstLoad.exchange(false);
    const auto v = view.lock();
    const bool earnedCollapsed = first && shared->loadingCollapsible.load() && v && v->IsCollapsible();
    shared->bannerImp.Publish(unit, earnedCollapsed ? AdFormat::CollapsibleBanner : AdFormat::Banner);
    ThreadDispatcher::Enqueue([self] {
      if (AdNetworkAdmob* a = self.Get()) a->OnBannerLoaded();
    });
  };
  events.loadFailed = [shared = shared_](const sdk::AdMobError&) {
    if (!shared->loadingCollapsible.exchange(false)) return;
    // The collapsible banner failed: the normal path takes over, if a banner is still wanted.
    ThreadDispatcher::Enqueue([] {
      if (AdsManager* mm = Manager(); mm && mm->BannerStatus()) mm->ShowBanner();
    });
  };
  events.fullScreenClosed = [self, shared = shared_] {
    if (shared->loadingCollapsible.exchange(false)) {
      if (auto imp = shared->bannerImp.Current()) shared->bannerImp.Publish(imp->AdUnit, AdFormat::Banner);
      ThreadDispatcher::Enqueue([self] {
        if (AdNetworkAdmob* a = self.Get())
          a->StartRoutine(a->After(3.0f, [self] {
            if (AdNetworkAdmob* b = self.Get()) b->HideBannerWithDelay();
          }));
      });
    }
  };
  events.clicked = [shared = shared_] {
    if (shared->timers) shared->timers->ExtendAppOpen();
  };
  events.paid = PaidHandler(&Shared::bannerImp);
  bannerView->SetEvents(std::move(events));
  sdk::AdMobRequest request = NewRequest();
  if (collapsible) {
    m->UseAdmobCollapsible = false;  // only this one request is collapsible
    const std::string name = sdk::ToString(position);
    request.extras["collapsible"] = name.find("Top") != std::string::npos ? "top" : "bottom";
  }
  bannerView->LoadAd(request);
}

void AdNetworkAdmob::OnBannerLoaded() {
  if (!bannerView) return;
  if (!BannerStatus) {
    bannerView->Hide();
    return;
  }
  if (!shared_->loadingCollapsible) return;
  const bool first = bannerFirstLoad_;
  bannerFirstLoad_ = false;
  if (first && bannerView->IsCollapsible()) return;  // labelled on the SDK thread already
  // The view refreshed, or was never collapsible: the phase ends and MAX takes over 3 s later.
  shared_->loadingCollapsible = false;
  engine::Ref<AdNetworkAdmob> self(this);
  StartRoutine(After(3.0f, [self] {
    if (AdNetworkAdmob* a = self.Get()) a->HideBannerWithDelay();
  }));
}

// Runs once the delay has passed, so it asks the manager again whether a banner is still wanted.
// HideBanner comes first because the manager's ShowBanner may choose a banner again.
void AdNetworkAdmob::HideBannerWithDelay() {
  AdsManager* m = Manager();
  if (!m || !m->BannerStatus()) return;
  HideBanner();
  m->ShowBanner();
}

// The step is taken by value: the coroutine keeps its own copy while suspended, where a reference
// to the caller's temporary would dangle.
engine::Routine AdNetworkAdmob::After(float gameSeconds, std::function<void()> step) {
  co_await engine::WaitForSeconds{gameSeconds};
  step();
}

// --- app-open ---

void AdNetworkAdmob::RequestAppOpenAd() {
  const std::string unit = UnitFor(sdk::AdMobFormat::AppOpen);
  auto sdk = sdk::AdMob::Get();
  if (unit.empty() || !sdk) return;
  // Set only after the early return, so a request that never starts cannot leave it true and block
  // later loads from ShowAppOpen.
  LoadingAppOpen = true;
  shared_->appOpenImp.Publish(unit, AdFormat::AppOpen);
  if (appOpenAd) appOpenAd->Destroy();
  appOpenAd.reset();
  engine::Ref<AdNetworkAdmob> self(this);
  sdk->Load(sdk::AdMobFormat::AppOpen, unit, NewRequest(), [self](auto ad, auto error) {
    // Errors are queued too, unlike in RequestFullScreen, because AppOpenResponse must clear
    // LoadingAppOpen whatever the outcome.
    ThreadDispatcher::Enqueue([self, ad, error] {
      if (AdNetworkAdmob* a = self.Get())
        a->AppOpenResponse(ad, error);
      else if (ad)
        ad->Destroy();
    });
  });
}

void AdNetworkAdmob::AppOpenResponse(const std::shared_ptr<sdk::AdMobFullScreenAd>& ad,
                                     const std::optional<sdk::AdMobError>& error) {
  LoadingAppOpen = false;
  if (error || !ad) {
    m_IsShowingAppOpenAd = false;
    if (appOpenAd) appOpenAd->Destroy();
    appOpenAd.reset();
    return;
  }
  if (appOpenAd && appOpenAd != ad) appOpenAd->Destroy();
  appOpenAd = ad;
  engine::Ref<AdNetworkAdmob> self(this);
  sdk::AdMobFullScreenEvents events;
  events.opened = [self] {
    ThreadDispatcher::Enqueue([self] {
      if (AdNetworkAdmob* a = self.Get()) a->m_IsShowingAppOpenAd = true;
    });
  };
  // The used ad is dropped before the next is requested, then the banners that ShowAppOpen hid are
  // brought back.
  events.closed = [self] {
    ThreadDispatcher::Enqueue([self] {
      AdNetworkAdmob* a = self.Get();
      if (!a) return;
      a->m_IsShowingAppOpenAd = false;
      if (a->appOpenAd) a->appOpenAd->Destroy();
      a->appOpenAd.reset();
      a->RequestAppOpenAd();
      if (AdsManager* m = Manager()) m->ResumeAllBanners();
    });
  };
  events.failedToShow = [self](const sdk::AdMobError&) {
    ThreadDispatcher::Enqueue([self] {
      if (AdNetworkAdmob* a = self.Get()) a->DestroyAppOpen();
    });
  };
  events.paid = PaidHandler(&Shared::appOpenImp);
  ad->SetEvents(std::move(events));
  // Used up by the first successful load, even when the collapsible phase prevents showing; the ad
  // then waits for a ShowAppOpen call. A failed load returns earlier and leaves the wish standing.
  if (ShowAppOpenOnLoad) {
    ShowAppOpenOnLoad = false;
    if (!IsLoadingCollapsible()) ShowAppOpen();
  }
}

void AdNetworkAdmob::ShowAppOpen() {
  if (!isInitialized || m_IsShowingAppOpenAd) return;
  if (appOpenAd && !appOpenAd->CanShowAd()) {
    // Expired (or already used): not available. Dropped before the banners are touched, and a
    // fresh one requested, so the banners are not hidden for a show that cannot happen.
    DestroyAppOpen();
    if (!LoadingAppOpen) RequestAppOpenAd();
    return;
  }
  if (appOpenAd) {
    if (AdsManager* m = Manager()) m->HideAllBanners();
    // Marked at once, not only when the SDK reports it open: a second call before that must not
    // show the same ad again.
    m_IsShowingAppOpenAd = true;
    appOpenAd->Show();
  } else if (!LoadingAppOpen) {
    RequestAppOpenAd();
  }
}

// Clearing the flag and the ad together lets the next ShowAppOpen get past its first check and
// request a fresh ad.
void AdNetworkAdmob::DestroyAppOpen() {
  m_IsShowingAppOpenAd = false;
  if (appOpenAd) appOpenAd->Destroy();
  appOpenAd.reset();
}
