/*
 * Stands in for the MAX SDK by logging the calls an app makes and answering them later from the
 * worker. A public call records itself, changes state under mutex_ and posts a step; the step
 * updates that state and then calls the subscribed handlers with the lock released. Ad views run a
 * repeating RefreshCycle from StartAdViewAutoRefresh until they are destroyed or replaced, and
 * PublishLocked mirrors them onto AdScreen. Full-screen ads go through LoadAd, which fills a slot
 * that ShowAd uses up. Consent answers live in purposes_, one character per purpose, written by a
 * consent flow and read by GetPurposeConsent.
 */
#include "sdk/sim/SimMax.h"

#include <cstdlib>

#include "sdk/AdScreen.h"

namespace sdk::sim {

namespace {
// The Transparency and Consent Framework purposes the flow records, 1 to 11.
constexpr std::size_t kConsentPurposes = 11;

// Putting an ad on the screen and removing it must build the same key. The kind is part of it, so
// a banner and an MRec that share a unit id stay separate entries.
std::string ScreenKey(MaxAdKind kind, const std::string& unit) {
  return std::string("max/") + ToString(kind) + "/" + unit;
}

// The format as MaxAdInfo reports it to handlers. The log and the behaviour lookups use
// ToString(kind) or lowercase names instead, so the two spellings can't be swapped.
const char* MaxFormatText(MaxAdKind kind) {
  switch (kind) {
    case MaxAdKind::Banner:
      return "BANNER";
    case MaxAdKind::MRec:
      return "MREC";
    case MaxAdKind::Interstitial:
      return "INTER";
    case MaxAdKind::Rewarded:
      return "REWARDED";
    case MaxAdKind::AppOpen:
      return "APPOPEN";
  }
  return "?";
}
}  // namespace

// The text is stored as it comes, whatever its length, so readers must check purposes_.size().
// With "10", purpose 1 is granted, purpose 2 denied and purposes 3 to 11 unknown.
SimMax::SimMax(services::ServiceHost& host) : SimAdNetwork(host, "max") {
  purposes_ = behaviour().Section("consent").Text("purposes", "11111111111");
}

// Posted steps capture a bare this and use mutex_ and the maps. Stopping here happens while those
// members still exist; by the time the base destructor runs they are gone.
SimMax::~SimMax() { Stop(); }

void SimMax::SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) {
  RecordCall("setTestDeviceAdvertisingIdentifiers", {{"ids", ids}});
}
void SimMax::SetVerboseLogging(bool verbose) { RecordCall("setVerboseLogging", {{"verbose", verbose}}); }

// Tokens come from the counter that Subscribe also uses, so a number is never in both maps and
// Unsubscribe needs no hint about which one to search.
int SimMax::SubscribeSdkInitialized(std::function<void()> handler) {
  std::lock_guard lock(mutex_);
  initialized_[++nextToken_] = std::move(handler);
  return nextToken_;
}

void SimMax::InitializeSdk() {
  RecordCall("initializeSdk");
  // The setting is in milliseconds and Post takes seconds: 500 becomes 0.5. A value outside 0 to
  // 600000 falls back to 500.
  const double latency = behaviour().Number("initialize_ms", 500.0, 0.0, 600000.0) / 1000.0;
  if (!behaviour().Section("consent").Flag("flow_at_start", false)) {
    PostInitialized(latency);
    return;
  }
  // The consent flow comes first; the SDK reports its start once it has been answered (even a
  // failed flow lets it start).
  RunConsentFlow(false, [this, latency](const std::optional<CmpError>&) { PostInitialized(latency); });
}

void SimMax::PostInitialized(double latency) {
  Post(latency, "sdkInitialized", {}, [this] {
    // The list is read when the event is delivered, so a handler added after InitializeSdk but
    // before this step is still called. Copying it lets a handler subscribe or unsubscribe without
    // locking mutex_ twice on one thread.
    std::vector<std::function<void()>> handlers;
    {
      std::lock_guard lock(mutex_);
      for (const auto& [t, h] : initialized_) handlers.push_back(h);
    }
    for (const auto& h : handlers)
      if (h) h();
  });
}

void SimMax::SetGeographyOverride(const std::string& geography) {
  {
    std::lock_guard lock(mutex_);
    geographyOverride_ = geography;
  }
  RecordNote("monitorSwitch", {{"geography", geography.empty() ? "behaviour" : geography}});
}

void SimMax::ForgetConsent() {
  {
    std::lock_guard lock(mutex_);
    // '?' is neither '1' nor '0', so GetPurposeConsent returns no value and a reopened form gets
    // no saved answer for the purpose.
    purposes_ = std::string(11, '?');
  }
  RecordNote("monitorSwitch", {{"consent", "forgotten"}});
}

ConsentGeography SimMax::ConsentFlowUserGeography() {
  std::string g;
  {
    std::lock_guard lock(mutex_);
    g = geographyOverride_;
  }
  if (g.empty()) g = behaviour().Section("consent").Text("geography", "Other");
  // The match is exact and case-sensitive: "gdpr" or an unlisted word counts as Other.
  const ConsentGeography geography = g == "Gdpr"      ? ConsentGeography::Gdpr
                                     : g == "Unknown" ? ConsentGeography::Unknown
                                                      : ConsentGeography::Other;
  RecordCall("consentFlowUserGeography", {{"geography", ToString(geography)}});
  return geography;
}

PurposeConsent SimMax::GetPurposeConsent(int purpose) {
  char c = '?';
  {
    std::lock_guard lock(mutex_);
    // Purposes count from 1 and the text from 0, so purpose 3 reads index 2. A number outside the
    // stored text keeps '?' and comes back as unknown instead of reading past the end.
    if (purpose >= 1 && static_cast<std::size_t>(purpose) <= purposes_.size())
      c = purposes_[static_cast<std::size_t>(purpose - 1)];
  }
  const PurposeConsent status = c == '1' ? PurposeConsent(true) : c == '0' ? PurposeConsent(false) : std::nullopt;
  RecordCall("getPurposeConsent",
             {{"purpose", purpose}, {"status", status ? (*status ? "granted" : "denied") : "unknown"}});
  return status;
}

void SimMax::SetHasUserConsent(bool consent) { RecordCall("setHasUserConsent", {{"consent", consent}}); }

void SimMax::ShowConsentFlowForExistingUser(std::function<void(std::optional<CmpError>)> completion) {
  RecordCall("showConsentFlowForExistingUser");
  // RunConsentFlow calls its callback without testing it, and calling an empty std::function
  // throws. The wrapper lets a caller pass no completion.
  RunConsentFlow(true, [completion = std::move(completion)](const std::optional<CmpError>& error) {
    if (completion) completion(error);
  });
}

void SimMax::RunConsentFlow(bool existingUser, std::function<void(std::optional<CmpError>)> done) {
  // This test comes before TakeScripted, so a scripted result is not taken by a flow that a viewer
  // answers.
  if (AdScreen::Viewing() == AdViewing::Viewer) {
    AskViewerForConsent(existingUser, std::move(done));
    return;
  }
  const auto scripted = TakeScripted("consent.flow");
  const services::BehaviourSection sec = behaviour().Section("consent");
  std::string result = sec.Text("flow", "accept_all");
  std::string message = "The consent flow failed.", cmp = "";
  // A script overrides the behaviour file field by field; a field it leaves out keeps the value
  // set above. The latency still comes from flow_ms.
  if (scripted) {
    result = scripted->value("result", result);
    message = scripted->value("message", message);
    cmp = scripted->value("cmp_message", cmp);
  }
  const double latency = sec.Number("flow_ms", 500.0, 0.0, 600000.0) / 1000.0;
  Post(latency, "consentFlowCompleted", {{"result", result}}, [this, result, message, cmp, done = std::move(done)] {
    // A failed flow returns before the purposes are touched, so earlier answers stay in force.
    if (result == "error") {
      done(CmpError{message, cmp});
      return;
    }
    {
      std::lock_guard lock(mutex_);
      // accept_all stores eleven '1's. Every other text that gets here, reject_all included,
      // stores eleven '0's.
      purposes_ = std::string(kConsentPurposes, result == "accept_all" ? '1' : '0');
    }
    // Runs after the lock is released, because the callback may well ask GetPurposeConsent, which
    // takes the same non-recursive mutex. The new answers are already stored by then.
    done(std::nullopt);
  });
}

// The form asks about every purpose. The answer may come from any thread (the window, the bot):
// the flow completes on the worker.
void SimMax::AskViewerForConsent(bool existingUser, std::function<void(std::optional<CmpError>)> done) {
  // One form at a time: a second flow while one waits (the privacy button during the flow at
  // start) fails, rather than taking the screen's only form and leaving the first unanswered.
  bool waiting = false;
  {
    // Reading and setting the flag under one lock means that of two flows started at once, one
    // gets the form and the other sees it waiting. Setting it again in the second case changes
    // nothing.
    std::lock_guard lock(mutex_);
    waiting = consentFormUp_;
    consentFormUp_ = true;
  }
  if (waiting) {
    // Posted with no delay rather than called directly, so the caller gets its error from the
    // worker like other results. The flag stays set for the form that is still up.
    Post(0.0, "consentFlowCompleted", {{"result", "error"}}, [done = std::move(done)] {
      done(CmpError{"A consent flow is already showing.", ""});
    });
    return;
  }
  ConsentFormOnScreen form;
  for (int p = 1; p <= static_cast<int>(kConsentPurposes); ++p) form.purposes.push_back(p);
  if (existingUser) {
    // The saved answers, as the platform's form shows them when it is opened again.
    std::lock_guard lock(mutex_);
    // Bounded by the text's length as well, since the behaviour file may give fewer than eleven
    // characters. Unknown purposes are left out of saved rather than entered as denied.
    for (int p = 1; p <= static_cast<int>(kConsentPurposes) && static_cast<std::size_t>(p) <= purposes_.size(); ++p) {
      const char c = purposes_[static_cast<std::size_t>(p - 1)];
      if (c == '1' || c == '0') form.saved[p] = c == '1';
    }
  }
  RecordNote("consentFormShown", {{"purposes", form.purposes}});
  // The form holds a weak reference, so waiting for an answer doesn't keep this object alive. If
  // the object is gone when the answer arrives, the answer is dropped and done is not called. The
  // reference works only when a shared_ptr owns the object.
  AdScreen::ShowConsentForm(form,
                            [self = weak_from_this(), done = std::move(done)](const std::map<int, bool>& granted) {
                              if (auto max = self.lock()) max->CompleteViewerConsent(granted, done);
                            });
}

// A purpose the answer leaves out counts as denied.
void SimMax::CompleteViewerConsent(const std::map<int, bool>& granted,
                                   const std::function<void(std::optional<CmpError>)>& done) {
  // Starts from all denied and raises the granted ones. An answer granting 1, 3 and 12 becomes
  // "10100000000": 12 is out of range and ignored, and the log calls the result custom.
  std::string purposes(kConsentPurposes, '0');
  for (const auto& [p, yes] : granted)
    if (p >= 1 && p <= static_cast<int>(kConsentPurposes) && yes) purposes[static_cast<std::size_t>(p - 1)] = '1';
  const char* result = purposes == std::string(kConsentPurposes, '1')   ? "accept_all"
                       : purposes == std::string(kConsentPurposes, '0') ? "reject_all"
                                                                        : "custom";
  // The flag is cleared together with storing the answers and before done runs, so a callback that
  // opens another flow is not refused as already showing.
  Post(0.0, "consentFlowCompleted", {{"result", result}, {"purposes", purposes}}, [this, purposes, done] {
    {
      std::lock_guard lock(mutex_);
      purposes_ = purposes;
      consentFormUp_ = false;
    }
    done(std::nullopt);
  });
}

void SimMax::CreateAdView(MaxAdKind kind, const std::string& unit, MaxPosition position) {
  RecordCall("createAdView", {{"format", ToString(kind)}, {"adUnit", unit}, {"position", ToString(position)}});
  std::lock_guard lock(mutex_);
  View view;
  view.position = position;
  // Creating a view again under the same key starts it afresh, hidden and without extras. The new
  // number lets steps still queued for the old view notice the change: a cycle carrying 1 finds 2
  // and ends.
  view.generation = ++generations_;
  views_[{kind, unit}] = view;
}

void SimMax::StartAdViewAutoRefresh(MaxAdKind kind, const std::string& unit) {
  RecordCall("startAdViewAutoRefresh", {{"format", ToString(kind)}, {"adUnit", unit}});
  std::uint64_t generation = 0;
  {
    std::lock_guard lock(mutex_);
    auto it = views_.find({kind, unit});
    // A second start must not get through, or two refresh loops would load the same view side by
    // side. A unit with no view is ignored after being logged.
    if (it == views_.end() || it->second.refreshing) return;
    it->second.refreshing = true;
    generation = it->second.generation;
  }
  PostStep(0.0, [this, kind, unit, generation] { RefreshCycle({kind, unit}, generation); });
}

// One load of a view, then the next after its refresh interval, for as long as the view lives.
// The interval is read when the load has completed, so extras set after the refresh started
// apply from the next load on, as they do in the SDK.
void SimMax::RefreshCycle(Key key, std::uint64_t generation) {
  {
    std::lock_guard lock(mutex_);
    auto it = views_.find(key);
    // Returning without posting another step is how the loop ends. It happens once the view is
    // destroyed or a newer one has taken its key.
    if (it == views_.end() || it->second.generation != generation) return;
  }
  const std::string format = key.first == MaxAdKind::Banner ? "banner" : "mrec";
  // The outcome is settled before the wait, so the operation name handed to Post already matches
  // what the step will report.
  const LoadOutcome outcome = DecideLoad(format);
  const nlohmann::ordered_json id = {{"format", ToString(key.first)}, {"adUnit", key.second}};
  const char* op = outcome.fill ? "adViewLoaded" : "adViewLoadFailed";
  nlohmann::ordered_json fields = id;
  if (!outcome.fill) fields["code"] = outcome.code;
  Post(outcome.latency, op, fields, [this, key, generation, outcome, format] {
    bool visible = false;
    double refresh = 10.0;
    {
      std::lock_guard lock(mutex_);
      auto it = views_.find(key);
      // Checked again because the view may have been destroyed or replaced while the load was
      // pending. Such a load fires no event and schedules no successor.
      if (it == views_.end() || it->second.generation != generation) return;
      // A failed load clears the flag, so the publish below takes a shown view off the screen
      // until a later load fills.
      it->second.loaded = outcome.fill;
      visible = it->second.shown;
      PublishLocked(key, it->second);
      // "30" gives 30 seconds. "0.5" is below the minimum of 1 and "abc" parses as 0, so both keep
      // the default of 10.
      if (auto e = it->second.extras.find("ad_refresh_seconds"); e != it->second.extras.end()) {
        const double v = std::atof(e->second.c_str());
        if (v >= 1.0) refresh = v;
      }
    }
    // The next cycle is scheduled for fills and failures alike, so one failed load does not end
    // the refreshing.
    PostStep(refresh, [this, key, generation] { RefreshCycle(key, generation); });
    if (!outcome.fill) {
      Fire(MaxEvent::LoadFailed, key.first, {key.second, {}, {outcome.code, outcome.message}});
      return;
    }
    MaxEventArgs args{key.second, InfoFor(key.first, key.second), {}};
    Fire(MaxEvent::Loaded, key.first, args);
    // Revenue is tied to a fill that arrives while the view is shown. A view loaded while hidden
    // and shown later pays nothing until its next filled load.
    if (visible) {
      CountShown(format);
      RecordNote("adViewRevenuePaid",
                 {{"format", ToString(key.first)}, {"adUnit", key.second}, {"revenue", args.info.Revenue}});
      Fire(MaxEvent::RevenuePaid, key.first, args);
    }
  });
}

// The caller must hold mutex_, since view is a reference into views_. Call it after changing
// shown, loaded or position so the screen follows. The click callback keeps a weak reference, so
// an entry left on the screen can't reach a destroyed object.
void SimMax::PublishLocked(const Key& key, const View& view) {
  if (view.shown && view.loaded)
    AdScreen::Put(ScreenKey(key.first, key.second),
                  {.network = "max",
                   .kind = ToString(key.first),
                   .adUnit = key.second,
                   .position = static_cast<int>(view.position)},
                  {.click = [self = weak_from_this(), key] {
                    if (auto max = self.lock()) max->ClickView(key);
                  }});
  else
    AdScreen::Remove(ScreenKey(key.first, key.second));
}

void SimMax::SetAdViewExtraParameter(MaxAdKind kind, const std::string& unit, const std::string& key,
                                     const std::string& value) {
  RecordCall("setAdViewExtraParameter", {{"format", ToString(kind)}, {"adUnit", unit}, {"key", key}, {"value", value}});
  std::lock_guard lock(mutex_);
  // The view must exist already: an extra for an unknown unit is logged but not kept for a view
  // created later.
  if (auto it = views_.find({kind, unit}); it != views_.end()) it->second.extras[key] = value;
}

void SimMax::SetBannerBackgroundColor(const std::string& unit, MaxColor c) {
  RecordCall("setBannerBackgroundColor", {{"adUnit", unit}, {"color", {c.r, c.g, c.b, c.a}}});
}

void SimMax::ShowAdView(MaxAdKind kind, const std::string& unit) {
  RecordCall("showAdView", {{"format", ToString(kind)}, {"adUnit", unit}});
  std::lock_guard lock(mutex_);
  if (auto it = views_.find({kind, unit}); it != views_.end()) {
    // Showing before the first fill puts nothing on the screen yet; RefreshCycle publishes the
    // view once a load fills.
    it->second.shown = true;
    PublishLocked(it->first, it->second);
  }
}

void SimMax::HideAdView(MaxAdKind kind, const std::string& unit) {
  RecordCall("hideAdView", {{"format", ToString(kind)}, {"adUnit", unit}});
  std::lock_guard lock(mutex_);
  if (auto it = views_.find({kind, unit}); it != views_.end()) {
    // Only visibility changes. The refresh loop keeps running and loaded is kept, so showing the
    // view again can put it up at once.
    it->second.shown = false;
    PublishLocked(it->first, it->second);
  }
}

void SimMax::DestroyAdView(MaxAdKind kind, const std::string& unit) {
  RecordCall("destroyAdView", {{"format", ToString(kind)}, {"adUnit", unit}});
  std::lock_guard lock(mutex_);
  // Erasing the view is enough to stop its refreshing, because the next step no longer finds the
  // key.
  views_.erase({kind, unit});
  AdScreen::Remove(ScreenKey(kind, unit));
}

void SimMax::UpdateAdViewPosition(MaxAdKind kind, const std::string& unit, MaxPosition position) {
  RecordCall("updateAdViewPosition", {{"format", ToString(kind)}, {"adUnit", unit}, {"position", ToString(position)}});
  std::lock_guard lock(mutex_);
  if (auto it = views_.find({kind, unit}); it != views_.end()) {
    it->second.position = position;
    PublishLocked(it->first, it->second);
  }
}

void SimMax::LoadAd(MaxAdKind kind, const std::string& unit) {
  const nlohmann::ordered_json id = {{"format", ToString(kind)}, {"adUnit", unit}};
  {
    std::lock_guard lock(mutex_);
    // The slot is created on first use. An ad that is already ready stays so while a new load
    // runs, until that load's result replaces it.
    FullScreen& slot = fullScreen_[{kind, unit}];
    if (slot.loading) {
      RecordNote("loadIgnored", id);  // one load at a time per unit
      return;
    }
    slot.loading = true;
  }
  RecordCall("loadAd", id);
  const std::string format = ToString(kind);
  const LoadOutcome outcome = DecideLoad(format);
  const double expiry = ExpirySeconds(format);
  Post(outcome.latency, outcome.fill ? "loaded" : "loadFailed", id, [this, kind, unit, outcome, expiry] {
    {
      std::lock_guard lock(mutex_);
      FullScreen& slot = fullScreen_[{kind, unit}];
      slot.loading = false;
      slot.ready = outcome.fill;
      // Expiry counts from the moment the load completes, not from the request. The line above
      // also means a failed load discards an ad that was ready before.
      slot.expiresAt = Now() + expiry;
    }
    if (outcome.fill)
      Fire(MaxEvent::Loaded, kind, {unit, InfoFor(kind, unit), {}});
    else
      Fire(MaxEvent::LoadFailed, kind, {unit, {}, {outcome.code, outcome.message}});
  });
}

bool SimMax::IsAdReady(MaxAdKind kind, const std::string& unit) {
  bool ready = false;
  {
    std::lock_guard lock(mutex_);
    auto it = fullScreen_.find({kind, unit});
    // An ad stops being ready at the exact moment it expires, and no step has to clear the flag,
    // since ShowAd repeats this test.
    ready = it != fullScreen_.end() && it->second.ready && Now() < it->second.expiresAt;
  }
  RecordCall("isAdReady", {{"format", ToString(kind)}, {"adUnit", unit}, {"ready", ready}});
  return ready;
}

void SimMax::ShowAd(MaxAdKind kind, const std::string& unit) {
  const nlohmann::ordered_json id = {{"format", ToString(kind)}, {"adUnit", unit}};
  RecordCall("showAd", id);
  // One full-screen ad at a time: a show while another is up fails, and the ad stays ready.
  const bool busy = AdScreen::FullScreenShowing();
  bool ready = false;
  {
    std::lock_guard lock(mutex_);
    auto it = fullScreen_.find({kind, unit});
    ready = it != fullScreen_.end() && it->second.ready && Now() < it->second.expiresAt;
    // An ad can be shown once, so it is used up here even if DecideShow then makes the show fail.
    // Testing and clearing under one lock keeps two calls from both taking it.
    if (it != fullScreen_.end() && !busy) it->second.ready = false;
  }
  const std::string format = ToString(kind);
  const ShowOutcome outcome = DecideShow(format);
  // Drawn once and passed along, because InfoFor picks a network anew on each call. Display,
  // revenue, click and close thus all name the same one.
  const MaxAdInfo info = InfoFor(kind, unit);
  // Not ready, a failing outcome and a busy screen all reach the handler as the same error.
  if (!ready || outcome.fail || busy) {
    Post(0.0, "displayFailed", id, [this, kind, unit, info] {
      Fire(MaxEvent::DisplayFailed, kind, {unit, info, {-23, "The ad could not be displayed."}});
    });
    return;
  }
  const std::string key = ScreenKey(kind, unit);
  const AdOnScreen item{.network = "max", .kind = format, .adUnit = unit, .fullScreen = true};
  const auto opening = [this, kind, unit, info, id, format] {
    Post(0.0, "displayed", id, [this, kind, unit, info, format] {
      CountShown(format);
      Fire(MaxEvent::Displayed, kind, {unit, info, {}});
    });
    Post(0.0, "revenuePaid",
         {{"format", format}, {"adUnit", unit}, {"revenue", info.Revenue}, {"network", info.NetworkName}},
         [this, kind, unit, info] {
           Fire(MaxEvent::RevenuePaid, kind, {unit, info, {}});
         });
  };
  ShowFullScreen(weak_from_this(), ShowOf(kind, unit, info, key, item), outcome, opening);
}

// A shown ad: the click, reward and close are MAX's global events of its kind.
FullScreenShow SimMax::ShowOf(MaxAdKind kind, const std::string& unit, const MaxAdInfo& info, const std::string& key,
                              const AdOnScreen& item) {
  const MaxEventArgs args{unit, info, {}};
  FullScreenShow show{.key = key,
                      .item = item,
                      .fields = {{"format", ToString(kind)}, {"adUnit", unit}},
                      .clickOp = "clicked",
                      .rewardOp = "receivedReward",
                      .closeOp = "hidden"};
  show.onClick = [this, kind, args] { Fire(MaxEvent::Clicked, kind, args); };
  // Other kinds leave onReward unset, so they never fire ReceivedReward.
  if (kind == MaxAdKind::Rewarded) show.onReward = [this, kind, args] { Fire(MaxEvent::ReceivedReward, kind, args); };
  show.onClose = [this, kind, args] { Fire(MaxEvent::Hidden, kind, args); };
  return show;
}

bool SimMax::IsTablet() {
  const bool tablet = behaviour().Flag("tablet", false);
  RecordCall("isTablet", {{"tablet", tablet}});
  return tablet;
}

int SimMax::Subscribe(MaxEvent event, MaxAdKind kind, MaxHandler handler) {
  std::lock_guard lock(mutex_);
  subscriptions_[++nextToken_] = {event, kind, std::move(handler)};
  return nextToken_;
}

void SimMax::Unsubscribe(int token) {
  std::lock_guard lock(mutex_);
  // The token is in at most one of the two maps, so at least one erase does nothing. An unknown
  // token is harmless.
  subscriptions_.erase(token);
  initialized_.erase(token);
}

int SimMax::Subscriptions(MaxEvent event, MaxAdKind kind) {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const auto& [t, s] : subscriptions_) n += s.event == event && s.kind == kind ? 1 : 0;
  return n;
}

// Handlers are copied under the lock and called outside it, so they may (un)subscribe or call in.
void SimMax::Fire(MaxEvent event, MaxAdKind kind, const MaxEventArgs& args) {
  std::vector<MaxHandler> handlers;
  {
    std::lock_guard lock(mutex_);
    // The map is ordered by token and tokens only grow, so handlers run in the order they
    // subscribed.
    for (const auto& [t, s] : subscriptions_)
      if (s.event == event && s.kind == kind) handlers.push_back(s.handler);
  }
  for (const auto& h : handlers)
    if (h) h(args);
}

MaxAdInfo SimMax::InfoFor(MaxAdKind kind, const std::string& unit) {
  const std::string format = ToString(kind);
  MaxAdInfo info;
  info.AdUnitIdentifier = unit;
  info.AdFormat = MaxFormatText(kind);
  info.Revenue = Format(format).Number("revenue_usd", 0.012, 0.0, 1000.0);
  std::vector<std::string> networks = {"AppLovin", "Google AdMob", "Unity Ads", "Mintegral"};
  // A configured list replaces the defaults, and entries that aren't texts are skipped. ["Unity
  // Ads", 5] leaves one network, [5] leaves none and so falls back to AppLovin, and an empty array
  // keeps all four defaults.
  if (const nlohmann::json* raw = behaviour().Raw("networks"); raw && raw->is_array() && !raw->empty()) {
    networks.clear();
    for (const auto& n : *raw)
      if (n.is_string()) networks.push_back(n.get<std::string>());
    if (networks.empty()) networks.push_back("AppLovin");
  }
  // The remainder turns the draw into an index: a draw of 10 over four networks gives 2, the
  // third. The list must not be empty here, or this would divide by zero.
  info.NetworkName = networks[NextU64(format + ".network") % networks.size()];
  return info;
}

void SimMax::ClickAdViews() {
  std::vector<Key> visible;
  {
    std::lock_guard lock(mutex_);
    // Keys are copied under the lock and clicked after it is released, so views_ is not being
    // walked while ClickView works.
    for (const auto& [k, v] : views_)
      if (v.shown && v.loaded) visible.push_back(k);
  }
  for (const auto& k : visible) ClickView(k);
}

// Posts instead of firing directly, so Clicked handlers run on the worker whichever thread the
// click came from.
void SimMax::ClickView(const Key& key) {
  Post(0.0, "adViewClicked", {{"format", ToString(key.first)}, {"adUnit", key.second}}, [this, key] {
    Fire(MaxEvent::Clicked, key.first, {key.second, InfoFor(key.first, key.second), {}});
  });
}

}  // namespace sdk::sim
