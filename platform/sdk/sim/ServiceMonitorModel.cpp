/*
 * Turns the services' JSON call records into the current state a monitor can show. Update pulls
 * new records from the feed and passes them to Consume, which parses each line, adds it to the
 * timeline and sends it on to the ad, consent and remote configuration parts. Ad state depends on
 * the order of records: a load starts the clock that the following fill reads, and that fill
 * teaches which format an AdMob ad id belongs to. The reading methods work on this stored state
 * and leave it unchanged.
 */
#include "sdk/sim/ServiceMonitorModel.h"

#include <algorithm>
#include <set>

namespace sdk::sim {

namespace {

using Json = nlohmann::ordered_json;

// Records kept for the timeline; the monitor shows the newest 200 of a filter.
constexpr std::size_t kTimelineKept = 4000;
constexpr std::size_t kTextShown = 160;

const char* const kFormatOrder[] = {"interstitial", "rewarded", "app_open", "banner", "mrec"};

// A value that is not a string comes back as its JSON text, so the number 7 gives "7" and can be
// part of a lookup key. A missing key gives an empty text.
std::string Text(const Json& r, const char* key) {
  const auto it = r.find(key);
  if (it == r.end()) return "";
  return it->is_string() ? it->get<std::string>() : it->dump();
}

double Number(const Json& r, const char* key, double fallback = 0.0) {
  const auto it = r.find(key);
  return it != r.end() && it->is_number() ? it->get<double>() : fallback;
}

// The record's own fields (those after seq, time, frame, thread, kind and op), short.
std::string Fields(const Json& r) {
  Json own = Json::object();
  for (const auto& [key, value] : r.items()) {
    if (key != "seq" && key != "time" && key != "frame" && key != "thread" && key != "kind" && key != "op")
      own[key] = value;
  }
  std::string text = own.empty() ? "" : own.dump(-1, ' ', false, Json::error_handler_t::replace);
  // The limit includes the dots: a text of 200 bytes becomes its first 157 plus three.
  if (text.size() > kTextShown) text = text.substr(0, kTextShown - 3) + "...";
  return text;
}

bool IsConsentCall(const std::string& op) {
  return op == "setHasUserConsent" || op == "setConsent" || op == "trackThirdPartySharing" ||
         op == "setRequestConfiguration" || op == "setUserConsent" || op == "setGDPRConsent";
}

}  // namespace

// A null feed is allowed: Update then does nothing, and Consume can still be called directly.
ServiceMonitorModel::ServiceMonitorModel(std::shared_ptr<const services::RecordFeed> feed,
                                         std::map<std::pair<std::string, std::string>, double> expirySeconds)
    : feed_(std::move(feed)), expiry_(std::move(expirySeconds)) {}

void ServiceMonitorModel::Update() {
  if (!feed_) return;
  for (const services::FeedRecord& r : feed_->TakeSince(&cursor_)) Consume(r.service, r.line);
}

AdUnitState& ServiceMonitorModel::Unit(const std::string& network, const std::string& format) {
  AdUnitState& u = units_[{network, format}];
  u.network = network;
  u.format = format;
  return u;
}

void ServiceMonitorModel::AdRecord(const std::string& network, const Json& r, double time) {
  const std::string op = Text(r, "op");
  std::string format = Text(r, "format");
  // AdMob's paid and banner records name the ad or view, not the format.
  if (network == "admob" && format.empty()) {
    if (op.starts_with("banner") || op == "createBannerView") {
      format = "banner";
    } else if (const auto it = adFormat_.find(network + "/" + Text(r, "ad")); it != adFormat_.end()) {
      // Learned from the ad's earlier loaded record: with "admob/7" stored as rewarded, a paid
      // record naming ad 7 counts for rewarded.
      format = it->second;
    }
  }
  if (format.empty()) return;
  AdUnitState& u = Unit(network, format);
  if (const std::string unit = Text(r, "adUnit"); !unit.empty()) u.adUnit = unit;
  const auto set = [&](const char* state) {
    u.state = state;
    u.since = time;
  };
  if (op == "loadAd" || op == "load" || op == "bannerLoad") {
    set("loading");
    u.error.clear();
  } else if (op == "loaded" || op == "adViewLoaded" || op == "bannerLoaded") {
    // Must come before set, which overwrites since. Loading at 10.0 and filled at 11.5 gives 1.5.
    // A bannerRefresh record does not set loading, so the fill after it keeps the old latency.
    if (u.state == "loading") u.lastLatency = time - u.since;
    set("loaded");
    const auto expiry = expiry_.find({network, format});
    // -1 means no expiry. Fills reported as adViewLoaded or bannerLoaded get it, as do formats
    // without a configured time. A fill at 100 with 3600 configured expires at 3700.
    u.expiresAt = expiry != expiry_.end() && op == "loaded" ? time + expiry->second : -1.0;
    if (network == "admob" && r.contains("ad")) adFormat_[network + "/" + Text(r, "ad")] = format;
  } else if (op == "loadFailed" || op == "bannerLoadFailed") {
    set("failed");
    u.error = Text(r, "message");
    if (u.error.empty()) u.error = "no fill";
  } else if (op == "displayed" || op == "opened") {
    set("showing");
  } else if (op == "displayFailed" || op == "failedToShow") {
    set("failed");
    u.error = "the show failed";
  } else if (op == "hidden" || op == "closed") {
    set("idle");
  } else if (op == "revenuePaid" || op == "adViewRevenuePaid") {
    u.lastRevenue = Number(r, "revenue");
  } else if (op == "paid" || op == "bannerPaid") {
    // 12000 micros become 0.012.
    u.lastRevenue = Number(r, "valueMicros") / 1e6;
  } else if (op == "showAdView" || op == "bannerShow" || op == "createBannerView") {
    // An AdMob view shows itself once loaded unless hidden.
    u.onScreen = true;
  } else if (op == "hideAdView" || op == "bannerHide") {
    u.onScreen = false;
  } else if (op == "destroyAdView" || op == "bannerDestroy") {
    u.onScreen = false;
    set("idle");
  }
}

void ServiceMonitorModel::ConsentRecord(const std::string& service, const Json& r) {
  const std::string op = Text(r, "op");
  if (op == "consentFlowUserGeography") geography_ = Text(r, "geography");
  if (op == "consentFormShown" || op == "consentFlowCompleted") {
    // A record without purposes keeps the last known ones, while geography above is overwritten
    // even by an empty text.
    if (const std::string p = Text(r, "purposes"); !p.empty()) purposes_ = p;
  }
  if (IsConsentCall(op)) {
    // A copy, because r is const; op stays in it to tell which call was made. It replaces the
    // service's earlier entry whole.
    Json told = r;
    for (const char* key : {"seq", "time", "frame", "thread", "kind"}) told.erase(key);
    consentTold_[service] = std::move(told);
  }
}

void ServiceMonitorModel::Consume(const std::string& service, const std::string& line) {
  // With exceptions off, a broken line gives a discarded value, which is not an object and is
  // skipped before anything is counted.
  const Json r = Json::parse(line, nullptr, false);
  if (!r.is_object()) return;
  const double time = Number(r, "time");
  const std::string kind = Text(r, "kind"), op = Text(r, "op");
  ++services_[service];
  const bool violation = kind == "note" && op == "violation";
  violations_ += violation;
  timeline_.push_back({service, time, kind, op, Fields(r), violation});
  // Drops a quarter at once: at 4001 entries the oldest 1000 go and 3001 stay, so the costly shift
  // of the whole vector is rare.
  if (timeline_.size() > kTimelineKept) timeline_.erase(timeline_.begin(), timeline_.begin() + kTimelineKept / 4);
  if (service == "max" || service == "admob") AdRecord(service, r, time);
  ConsentRecord(service, r);
  if (service == "firebase" && op == "remoteConfig.fetch") remoteBackend_ = Text(r, "backend");
  if (service == "firebase" && op == "remoteConfig.fetched") {
    // Starts empty so that a reason or message from an earlier fetch does not linger.
    lastFetch_ = nlohmann::ordered_json::object();
    for (const char* key : {"outcome", "status", "reason", "message"}) {
      if (r.contains(key)) lastFetch_[key] = r[key];
    }
    lastFetch_["time"] = time;
  }
  if (service == "firebase" && op == "remoteConfig.setDefaults" && r.contains("keys") && r["keys"].is_array()) {
    for (const Json& k : r["keys"]) {
      if (k.is_string() && std::find(remoteKeys_.begin(), remoteKeys_.end(), k.get<std::string>()) == remoteKeys_.end())
        remoteKeys_.push_back(k.get<std::string>());
    }
  }
}

std::vector<AdUnitState> ServiceMonitorModel::Units() const {
  std::vector<AdUnitState> out;
  for (const char* network : {"admob", "max"}) {
    for (const char* format : kFormatOrder) {
      if (const auto it = units_.find({network, format}); it != units_.end()) out.push_back(it->second);
    }
  }
  return out;
}

// Expiry is worked out on reading and not stored, so it needs no record to arrive. The ad counts
// as expired from the exact moment on, now equal to expiresAt included.
std::string ServiceMonitorModel::StateAt(const AdUnitState& unit, double now) {
  if (unit.state == "loaded" && unit.expiresAt >= 0 && now >= unit.expiresAt) return "expired";
  return unit.state;
}

std::vector<TimelineEntry> ServiceMonitorModel::Timeline(std::size_t count, const std::string& service) const {
  std::vector<TimelineEntry> out;
  // Walks back from the newest, so count limits the matching entries and not those looked at; the
  // reverse afterwards restores the order of arrival.
  for (auto it = timeline_.rbegin(); it != timeline_.rend() && out.size() < count; ++it) {
    if (service.empty() || it->service == service) out.push_back(*it);
  }
  std::reverse(out.begin(), out.end());
  return out;
}

std::vector<std::string> ServiceMonitorModel::Services() const {
  std::vector<std::string> out;
  out.reserve(services_.size());
  for (const auto& [name, n] : services_) out.push_back(name);
  return out;
}

nlohmann::ordered_json ServiceMonitorModel::ToJson(double now) const {
  nlohmann::ordered_json units = nlohmann::ordered_json::object();
  for (const AdUnitState& u : Units()) {
    nlohmann::ordered_json j{{"state", StateAt(u, now)}, {"adUnit", u.adUnit}};
    if (!u.error.empty()) j["error"] = u.error;
    // The negative starting value means not measured yet, and the field is then left out.
    if (u.lastLatency >= 0) j["latency_s"] = u.lastLatency;
    if (u.lastRevenue >= 0) j["revenue_usd"] = u.lastRevenue;
    units[u.network + "/" + u.format] = std::move(j);
  }
  nlohmann::ordered_json timeline = nlohmann::ordered_json::array();
  for (const TimelineEntry& t : Timeline(200)) timeline.push_back(t.service + " " + t.op + " " + t.text);
  // A braced list of pairs that begin with strings makes a JSON object, not an array.
  return {{"units", std::move(units)},   {"geography", geography_},         {"purposes", purposes_},
          {"consentTold", consentTold_}, {"remoteBackend", remoteBackend_}, {"lastFetch", lastFetch_},
          {"violations", violations_},   {"timeline", std::move(timeline)}};
}

}  // namespace sdk::sim
