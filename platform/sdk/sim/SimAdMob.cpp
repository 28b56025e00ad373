/*
 * Simulates the AdMob SDK: loads, shows and banner refreshes follow outcomes decided from the
 * configured behaviour, and their events are posted to run later. A full-screen ad goes from Load
 * to a FullScreenAd handed to the completion, then through its Show into ShowAd, which either
 * posts a failure or hands the ad's events to ShowFullScreen. A banner goes through LoadBanner,
 * which schedules its own next round until the view is destroyed or released. Ads and views hold
 * the simulator weakly, so they can outlive it, and Publish keeps a view's entry in AdScreen in
 * step with its flags.
 */
#include "sdk/sim/SimAdMob.h"

#include "sdk/AdScreen.h"

namespace sdk::sim {

namespace {
nlohmann::ordered_json ExtrasOf(const AdMobRequest& request) {
  nlohmann::ordered_json extras = nlohmann::ordered_json::object();
  for (const auto& [k, v] : request.extras) extras[k] = v;
  return extras;
}
}  // namespace

// A loaded interstitial, rewarded or app-open ad.
class SimAdMob::FullScreenAd : public AdMobFullScreenAd, public std::enable_shared_from_this<FullScreenAd> {
 public:
  FullScreenAd(std::weak_ptr<SimAdMob> sim, AdMobFormat format, std::string unit, std::uint64_t id, double expiresAt)
      : sim_(std::move(sim)), format_(format), unit_(std::move(unit)), id_(id), expiresAt_(expiresAt) {}
  AdMobFormat format() const override { return format_; }
  const std::string& adUnit() const override { return unit_; }
  std::uint64_t id() const { return id_; }
  // The limit is exclusive: at exactly expiresAt_ the ad can no longer be shown. An ad that has
  // outlived its simulator can not be shown either.
  bool CanShowAd() const override {
    auto sim = sim_.lock();
    return sim && !shown_.load() && !destroyed_.load() && sim->Time() < expiresAt_;
  }
  void Show(std::function<void()> onUserEarnedReward) override {
    // Passing a shared pointer lets the posted events keep the ad alive until they have run, even
    // if the game lets go of it.
    if (auto sim = sim_.lock()) sim->ShowAd(shared_from_this(), std::move(onUserEarnedReward));
  }
  void Destroy() override {
    // exchange lets the first call through and no other, so the note is written once.
    if (destroyed_.exchange(true)) return;
    if (auto sim = sim_.lock()) sim->Note("destroy", {{"format", ToString(format_)}, {"adUnit", unit_}, {"ad", id_}});
  }
  void SetEvents(AdMobFullScreenEvents events) override {
    std::lock_guard lock(mutex_);
    events_ = std::move(events);
  }
  AdMobFullScreenEvents Events() {
    // Returns a copy so that handlers run without the lock; one that calls SetEvents would
    // otherwise block on this mutex.
    std::lock_guard lock(mutex_);
    return events_;
  }
  bool MarkShown() { return !shown_.exchange(true); }

 private:
  std::weak_ptr<SimAdMob> sim_;
  const AdMobFormat format_;
  const std::string unit_;
  const std::uint64_t id_;
  const double expiresAt_;
  std::atomic<bool> shown_{false};
  std::atomic<bool> destroyed_{false};
  std::mutex mutex_;
  AdMobFullScreenEvents events_;
};

// A banner view: loads, refreshes by itself, and is on screen while loaded and not hidden.
class SimAdMob::BannerView : public AdMobBannerView, public std::enable_shared_from_this<BannerView> {
 public:
  BannerView(std::weak_ptr<SimAdMob> sim, std::string unit, AdMobSize size, AdMobPosition position, std::uint64_t id)
      : sim_(std::move(sim)), unit_(std::move(unit)), size_(size), position_(static_cast<int>(position)), id_(id) {}
  void SetEvents(AdMobBannerEvents events) override {
    std::lock_guard lock(mutex_);
    events_ = std::move(events);
  }
  AdMobBannerEvents Events() {
    std::lock_guard lock(mutex_);
    return events_;
  }
  void LoadAd(const AdMobRequest& request) override {
    if (auto sim = sim_.lock()) sim->LoadBanner(shared_from_this(), request, false);
  }
  void Show() override { SetShown(true, "bannerShow"); }
  void Hide() override { SetShown(false, "bannerHide"); }
  void Destroy() override {
    if (destroyed_.exchange(true)) return;
    if (auto sim = sim_.lock()) sim->Note("bannerDestroy", {{"view", id_}});
    AdScreen::Remove(Key());
  }
  void SetPosition(AdMobPosition position) override {
    position_ = static_cast<int>(position);
    if (auto sim = sim_.lock()) sim->Note("bannerSetPosition", {{"view", id_}, {"position", ToString(position)}});
    Publish();
  }
  bool IsCollapsible() const override { return collapsible_.load(); }

  const std::string& unit() const { return unit_; }
  std::uint64_t id() const { return id_; }
  bool destroyed() const { return destroyed_.load(); }
  bool onScreen() const { return shown_.load() && loaded_.load() && !destroyed_.load(); }
  void Loaded(bool collapsible) {
    // Both flags are set before Publish, which reads them to decide on the entry and its collapse
    // control.
    loaded_ = true;
    collapsible_ = collapsible;
    Publish();
  }
  // The screen record follows the view's state.
  void Publish() {
    // Hidden, not yet loaded and destroyed views all end here, so callers can publish after a
    // change without checking the state first.
    if (!onScreen()) {
      AdScreen::Remove(Key());
      return;
    }
    const bool collapsible = collapsible_.load();
    AdControls controls;
    // The control captures weak pointers, so a control held by the screen does not keep the view
    // or the simulator alive.
    controls.click = [sim = sim_, view = weak_from_this()] {
      auto s = sim.lock();
      auto v = view.lock();
      if (s && v) s->ClickView(v);
    };
    if (collapsible)
      controls.collapse = [sim = sim_, view = weak_from_this()] {
        auto s = sim.lock();
        auto v = view.lock();
        if (s && v) s->CollapseView(v);
      };
    AdScreen::Put(Key(),
                  {.network = "admob",
                   .kind = "banner",
                   .adUnit = unit_,
                   .position = position_.load(),
                   .collapsible = collapsible},
                  std::move(controls));
  }

 private:
  void SetShown(bool shown, const char* op) {
    shown_ = shown;
    if (auto sim = sim_.lock()) sim->Note(op, {{"view", id_}});
    Publish();
  }
  // The id makes the key the view's own, so two banners of one ad unit do not overwrite each
  // other's entry.
  std::string Key() const { return "admob/banner/" + std::to_string(id_); }

  std::weak_ptr<SimAdMob> sim_;
  const std::string unit_;
  const AdMobSize size_;
  std::atomic<int> position_;
  const std::uint64_t id_;
  std::atomic<bool> shown_{true};  // an AdMob view shows itself once loaded unless hidden
  // Set by the first fill and not reset, so a failed refresh leaves the earlier banner on screen.
  std::atomic<bool> loaded_{false};
  std::atomic<bool> collapsible_{false};
  std::atomic<bool> destroyed_{false};
  std::mutex mutex_;
  AdMobBannerEvents events_;
};

// A shown ad: the click, reward and close are the ad's own events.
FullScreenShow SimAdMob::ShowOf(const std::shared_ptr<FullScreenAd>& ad, const std::string& key, const AdOnScreen& item,
                                std::function<void()> onReward) {
  FullScreenShow show{.key = key,
                      .item = item,
                      .fields = {{"format", item.kind}, {"adUnit", ad->adUnit()}, {"ad", ad->id()}},
                      .clickOp = "clicked",
                      .rewardOp = "userEarnedReward",
                      .closeOp = "closed"};
  // The handler is looked up when the click happens, so one set after the show began still counts;
  // onClose below works the same way.
  show.onClick = [ad] {
    if (auto f = ad->Events().clicked) f();
  };
  // For other formats onReward stays unset and the callback passed in is dropped.
  if (ad->format() == AdMobFormat::Rewarded)
    show.onReward = [onReward = std::move(onReward)] {
      if (onReward) onReward();
    };
  show.onClose = [ad] {
    if (auto f = ad->Events().closed) f();
  };
  return show;
}

// Called here because this class's own members are already destroyed when a base destructor runs.
SimAdMob::~SimAdMob() { Stop(); }

void SimAdMob::SetRequestConfiguration(bool tag) {
  RecordCall("setRequestConfiguration", {{"tagForUnderAgeOfConsent", tag}});
}
void SimAdMob::SetiOSAppPauseOnBackground(bool pause) { RecordCall("setiOSAppPauseOnBackground", {{"pause", pause}}); }
// Recorded only: the simulation always raises its events on its worker thread, which is what the
// adapter asks for; the log shows whether it asked.
void SimAdMob::SetRaiseAdEventsOnMainThread(bool on) {
  RecordCall("setRaiseAdEventsOnMainThread", {{"onMainThread", on}});
}

void SimAdMob::Initialize(std::function<void()> onComplete) {
  RecordCall("initialize");
  // The setting is in milliseconds and the delay in seconds: 300 becomes 0.3.
  const double latency = behaviour().Number("initialize_ms", 300.0, 0.0, 600000.0) / 1000.0;
  Post(latency, "initialized", {}, [done = std::move(onComplete)] {
    if (done) done();
  });
}

void SimAdMob::Load(AdMobFormat format, const std::string& adUnit, const AdMobRequest& request,
                    AdMobLoadCompletion completion) {
  const std::string name = ToString(format);
  RecordCall("load", {{"format", name}, {"adUnit", adUnit}, {"extras", ExtrasOf(request)}});
  // The outcome is decided at the call, not at delivery, so the delay and the event's name are
  // known when it is posted.
  const LoadOutcome outcome = DecideLoad(name);
  const double expiry = ExpirySeconds(name);
  std::weak_ptr<SimAdMob> self = weak_from_this();
  if (!outcome.fill) {
    Post(outcome.latency, "loadFailed",
         {{"format", name}, {"adUnit", adUnit}, {"code", outcome.code}, {"message", outcome.message}},
         [completion = std::move(completion), outcome] {
           if (completion) completion(nullptr, AdMobError{outcome.code, outcome.message});
         });
    return;
  }
  const std::uint64_t id = NextId();
  Post(outcome.latency, "loaded", {{"format", name}, {"adUnit", adUnit}, {"ad", id}},
       [self, completion = std::move(completion), format, adUnit, id, expiry] {
         // If the simulator is gone by then, the completion is not called.
         auto sim = self.lock();
         if (!sim || !completion) return;
         // The lifetime starts at delivery, not at the request: a fill at 102 with an expiry of
         // 3600 lasts until 3702.
         completion(std::make_shared<FullScreenAd>(self, format, adUnit, id, sim->Time() + expiry), std::nullopt);
       });
}

void SimAdMob::ShowAd(const std::shared_ptr<FullScreenAd>& ad, std::function<void()> onReward) {
  const std::string name = ToString(ad->format());
  const nlohmann::ordered_json id = {{"format", name}, {"adUnit", ad->adUnit()}, {"ad", ad->id()}};
  RecordCall("show", id);
  // Read before MarkShown, after which CanShowAd is false.
  const bool showable = ad->CanShowAd();
  const ShowOutcome outcome = DecideShow(name);
  // One full-screen ad at a time: a show while another is up fails, and the ad stays unused.
  const bool busy = AdScreen::FullScreenShowing();
  // MarkShown must stay last: the || stops at the first true part, so a show refused for another
  // reason does not use the ad up. When two shows get this far at once, one wins and the other
  // fails.
  if (!showable || outcome.fail || busy || !ad->MarkShown()) {
    Post(0.0, "failedToShow", id, [ad] {
      if (auto f = ad->Events().failedToShow) f(AdMobError{0, "The ad can not be shown."});
    });
    return;
  }
  const std::string key = "admob/fullscreen/" + std::to_string(ad->id());
  const AdOnScreen item{.network = "admob", .kind = name, .adUnit = ad->adUnit(), .fullScreen = true};
  const auto micros = static_cast<std::int64_t>(Format(name).Number("revenue_micros", 12000.0, 0.0, 1e12));
  const std::string currency = Format(name).Text("currency", "USD");
  const auto opening = [this, ad, id, name, micros, currency] {
    Post(0.0, "opened", id, [this, ad, name] {
      // Counted when the opened event runs, so a refused show is not counted.
      CountShown(name);
      if (auto f = ad->Events().opened) f();
    });
    Post(0.0, "paid", {{"ad", ad->id()}, {"valueMicros", micros}, {"currency", currency}}, [ad, micros, currency] {
      if (auto f = ad->Events().paid) f(AdValue{micros, currency, AdValue::PrecisionType::Estimated});
    });
  };
  ShowFullScreen(weak_from_this(), ShowOf(ad, key, item, std::move(onReward)), outcome, opening);
}

std::shared_ptr<AdMobBannerView> SimAdMob::CreateBannerView(const std::string& adUnit, AdMobSize size,
                                                            AdMobPosition position) {
  const std::uint64_t id = NextId();
  RecordCall("createBannerView",
             {{"adUnit", adUnit}, {"width", size.width}, {"position", ToString(position)}, {"view", id}});
  // The view must be owned by a shared pointer, since LoadAd and Publish take shared and weak
  // pointers to it from within.
  auto view = std::make_shared<BannerView>(weak_from_this(), adUnit, size, position, id);
  std::lock_guard lock(mutex_);
  // Kept as a weak reference, so this list does not prolong the view's life.
  views_.push_back(view);
  return view;
}

void SimAdMob::LoadBanner(const std::shared_ptr<BannerView>& view, const AdMobRequest& request, bool refresh) {
  // Ends the refresh chain too: a destroyed view makes no record and schedules nothing more.
  if (view->destroyed()) return;
  RecordCall(refresh ? "bannerRefresh" : "bannerLoad",
             {{"view", view->id()}, {"adUnit", view->unit()}, {"extras", ExtrasOf(request)}});
  const LoadOutcome outcome = DecideLoad("banner");
  // Only the first load of a view asked to be collapsible fills collapsible; its refreshes do not.
  const bool collapsible =
      !refresh && request.extras.count("collapsible") && Format("banner").Flag("collapsible", true);
  const double refreshSeconds = Format("banner").Number("refresh_s", 60.0, 1.0, 3600.0);
  const auto micros = static_cast<std::int64_t>(Format("banner").Number("revenue_micros", 1000.0, 0.0, 1e12));
  std::weak_ptr<BannerView> weak = view;
  std::weak_ptr<SimAdMob> self = weak_from_this();
  const nlohmann::ordered_json id = {{"view", view->id()}};
  if (outcome.fill) {
    Post(outcome.latency, "bannerLoaded", {{"view", view->id()}, {"collapsible", collapsible}},
         [weak, collapsible, micros, self] {
           auto v = weak.lock();
           // The view may have been destroyed or released while the load was pending.
           if (!v || v->destroyed()) return;
           v->Loaded(collapsible);
           const AdMobBannerEvents events = v->Events();
           if (events.loaded) events.loaded();
           // Checked after the loaded handler, which may have hidden or destroyed the view; a
           // banner off screen is neither counted nor paid.
           if (auto sim = self.lock(); sim && v->onScreen()) sim->CountShown("banner");
           if (v->onScreen() && events.paid)
             if (auto sim = self.lock()) {
               // Noted directly and not posted, since payment depends on the view being on screen
               // at this moment. Without a paid handler there is no note either.
               sim->Note("bannerPaid", {{"view", v->id()}, {"valueMicros", micros}});
               events.paid(AdValue{micros, "USD", AdValue::PrecisionType::Estimated});
             }
         });
  } else {
    Post(outcome.latency, "bannerLoadFailed",
         {{"view", view->id()}, {"code", outcome.code}, {"message", outcome.message}}, [weak, outcome] {
           auto v = weak.lock();
           if (!v || v->destroyed()) return;
           if (auto f = v->Events().loadFailed) f(AdMobError{outcome.code, outcome.message});
         });
  }
  // Scheduled after a fill and after a failure alike, and counted from the answer: a latency of
  // 0.5 s and a refresh of 60 s ask again 60.5 s after this request. Hidden views keep refreshing.
  // The weak pointers let a released view or simulator end the chain, and request is copied
  // because the caller's may be gone by then.
  PostStep(outcome.latency + refreshSeconds, [weak, self, request] {
    auto v = weak.lock();
    auto sim = self.lock();
    if (v && sim && !v->destroyed()) sim->LoadBanner(v, request, true);
  });
}

// The posted step holds v strongly, so the view lives until its handler has run; CollapseView does
// the same.
void SimAdMob::ClickView(const std::shared_ptr<BannerView>& v) {
  Post(0.0, "bannerClicked", {{"view", v->id()}}, [v] {
    if (auto f = v->Events().clicked) f();
  });
}

void SimAdMob::CollapseView(const std::shared_ptr<BannerView>& v) {
  Post(0.0, "bannerFullScreenClosed", {{"view", v->id()}}, [v] {
    if (auto f = v->Events().fullScreenClosed) f();
  });
}

void SimAdMob::ClickBanners() {
  // Guards the list against CreateBannerView adding to it from another thread during the walk.
  std::lock_guard lock(mutex_);
  for (const auto& w : views_)
    if (auto v = w.lock(); v && v->onScreen()) ClickView(v);
}

// Whether a banner is expanded is not tracked here: each collapsible one on screen gets the closed
// event, so a second call posts it again.
void SimAdMob::CloseExpandedBanners() {
  std::lock_guard lock(mutex_);
  for (const auto& w : views_)
    if (auto v = w.lock(); v && v->onScreen() && v->IsCollapsible()) CollapseView(v);
}

}  // namespace sdk::sim
