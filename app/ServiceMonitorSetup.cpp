/*
 * Builds the service monitor panel and wires it to the running program. FeedServiceRecords
 * attaches a record feed to the service host, and MakeServiceMonitor takes such a feed, wraps it
 * in a model and gives the panel two sets of callbacks: sources that read current values when
 * called, and actions that change the simulated services. The callbacks refer to the host, the ad
 * services and the engine without owning them, so all three must outlive the panel.
 */
#include "app/ServiceMonitorSetup.h"

#include <fmt/format.h>

#include <cstdio>
#include <optional>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "monetization/AdsManager.h"
#include "monetization/ConsentManager.h"
#include "sdk/AppLovinMax.h"
#include "sdk/RemoteConfig.h"
#include "servicebase/ThreadDispatcher.h"

namespace {

const char* SourceName(sdk::ValueSource source) {
  switch (source) {
    case sdk::ValueSource::RemoteValue:
      return "fetched";
    case sdk::ValueSource::DefaultValue:
      return "default";
    case sdk::ValueSource::StaticValue:
      return "none";
  }
  // Reached only by a value outside the cases above; with no default label, a compiler can still
  // warn when an enumerator is not handled.
  return "none";
}

// The host is captured by reference, but the model by shared pointer, so the callbacks keep it
// alive themselves.
desktop::MonitorSources Sources(services::ServiceHost& host,
                                const std::shared_ptr<sdk::sim::ServiceMonitorModel>& model) {
  desktop::MonitorSources s;
  s.serviceTime = [&host] { return host.Now(); };
  s.pacingTimers = [] {
    std::vector<std::pair<std::string, double>> timers;
    const AdsManager* ads = AdsManager::Instance.Get();
    if (!ads) return timers;
    // The timers hold when each kind may show next, on the game clock (the rewarded one on real
    // time).
    const float game = engine::Time::time(), real = engine::Time::unscaledTime();
    // What is left to wait: a timer of 95 at game time 80 gives 15, and zero or less means the
    // wait is over.
    timers.emplace_back("interstitial", static_cast<double>(ads->InterstitialTimer - game));
    timers.emplace_back("rewarded", static_cast<double>(ads->RewardedTimer - real));
    timers.emplace_back("app-open", static_cast<double>(ads->AppOpenTimer() - game));
    return timers;
  };
  s.remoteStatus = [] {
    const sdk::ConfigInfo info = sdk::RemoteConfig::DefaultInstance().Info();
    std::string text = fmt::format("status {}", sdk::ToString(info.lastFetchStatus));
    if (info.lastFetchFailureReason != sdk::FetchFailureReason::Invalid)
      text += fmt::format(", failure {}", sdk::ToString(info.lastFetchFailureReason));
    // A default time point is the clock's epoch, so an end time that was never set adds nothing to
    // the text.
    if (info.throttledEndTime > std::chrono::system_clock::time_point{})
      text += ", throttled until " + sdk::FormatDateTime(info.throttledEndTime);
    return text;
  };
  s.remoteValues = [model] {
    std::vector<std::pair<std::string, std::string>> values;
    for (const std::string& key : model->remoteKeys()) {
      const sdk::ConfigValue v = sdk::RemoteConfig::DefaultInstance().GetValue(key);
      std::string text = v.StringValue();
      // Long values are cut to fit 120 bytes including the dots: 130 bytes become 117 plus 3,
      // while exactly 120 stay whole.
      if (text.size() > 120) text = text.substr(0, 117) + "...";
      values.emplace_back(key, fmt::format("{}  ({})", text, SourceName(v.Source())));
    }
    return values;
  };
  return s;
}

// The consent flow for an existing user, as the privacy-settings button runs it: its answer is
// stored and pushed to the SDKs.
void RunConsentFlowAgain() {
  // With no MAX instance there is no flow to show, and the request is dropped.
  auto max = sdk::AppLovinMax::Get();
  if (!max) return;
  max->ShowConsentFlowForExistingUser([](const std::optional<sdk::CmpError>& error) {
    // The result is handled through the dispatcher rather than inside the SDK's callback. The
    // error is captured by copy because the reference may not last until the queued work runs.
    // After an error, consent is neither gathered nor applied again.
    ThreadDispatcher::Enqueue([error] {
      if (error) return;
      ConsentManager::GatherConsent();
      AdsManager::ApplyConsentSettings();
    });
  });
}

desktop::MonitorActions Actions(services::ServiceHost& host, sdk::sim::SimAdServices& ads, engine::Engine& engine) {
  desktop::MonitorActions a;
  a.setGeography = [&ads](const std::string& g) { ads.max().SetGeographyOverride(g); };
  a.resetConsent = [&ads] {
    ads.max().ForgetConsent();
    RunConsentFlowAgain();
  };
  a.setNoFill = [&ads](const std::string& format, bool on) {
    ads.admob().SetNoFill(format, on);
    ads.max().SetNoFill(format, on);
  };
  // Both networks are set on every call, so a new choice undoes the last one. "max" switches AdMob
  // off, "admob" switches MAX off, and any other text leaves both on.
  a.onlyNetwork = [&ads](const std::string& network) {
    ads.admob().SetSwitchedOff(network == "max");
    ads.max().SetSwitchedOff(network == "admob");
  };
  // The new reachability is written to the engine's application, where networkName reads it back,
  // and is also noted in the service records so that later entries can be read against it.
  a.cycleNetwork = [&engine, &host] {
    engine.app().internetReachability = engine::NextReachability(engine.app().internetReachability);
    const char* name = engine::ReachabilityName(engine.app().internetReachability);
    host.Record("monitor", services::RecordKind::Note, "network", {{"reachability", name}});
    std::fprintf(stderr, "tracepaint: network %s\n", name);
  };
  a.networkName = [&engine] { return std::string(engine::ReachabilityName(engine.app().internetReachability)); };
  return a;
}

}  // namespace

// The host and the caller share the feed.
std::shared_ptr<services::RecordFeed> FeedServiceRecords(services::ServiceHost& host) {
  auto feed = std::make_shared<services::RecordFeed>();
  host.SetFeed(feed);
  return feed;
}

std::unique_ptr<desktop::MonitorPanel> MakeServiceMonitor(std::shared_ptr<services::RecordFeed> feed,
                                                          services::ServiceHost& host, sdk::sim::SimAdServices& ads,
                                                          engine::Engine& engine) {
  // Expiry times are read once, keyed by network and format: two networks by three formats make
  // six entries. The model keeps these copies.
  std::map<std::pair<std::string, std::string>, double> expiry;
  for (const char* format : {"interstitial", "rewarded", "app_open"}) {
    expiry[{"admob", format}] = ads.admob().ExpiryOf(format);
    expiry[{"max", format}] = ads.max().ExpiryOf(format);
  }
  auto model = std::make_shared<sdk::sim::ServiceMonitorModel>(std::move(feed), std::move(expiry));
  // The panel and its remoteValues source share one model, so the keys listed there come from the
  // same model the panel holds.
  return std::make_unique<desktop::MonitorPanel>(model, Sources(host, model), Actions(host, ads, engine));
}
