#pragma once
// What the simulated services are doing, as the monitor shows it: read from their own call
// records (a RecordFeed), so it follows every service without asking any of them. Per ad
// network and format the unit's state (idle, loading, loaded until its expiry, showing, failed
// with its error), its unit id, the last fill latency and revenue; the consent each service was
// told; the remote configuration's fetches; and the newest records of all services, the rule
// violations marked. Main thread: Update() once a frame takes what the feed got since.

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "services/RecordFeed.h"

namespace sdk::sim {

struct AdUnitState {
  std::string network;  // "admob" or "max"
  std::string format;   // interstitial, rewarded, app_open, banner, mrec
  std::string adUnit;
  std::string state = "idle";  // idle, loading, loaded, showing, failed
  std::string error;           // what the last failure said, when it said anything
  double since = 0.0;          // service time the state began
  double expiresAt = -1.0;     // a loaded full-screen ad: when it can no longer be shown
  double lastLatency = -1.0;   // seconds from the last load to its fill
  double lastRevenue = -1.0;   // USD of the last paid impression
  bool onScreen = false;       // banner and MREC views: shown by the game (once loaded)
};

struct TimelineEntry {
  std::string service;
  double time = 0.0;
  std::string kind, op;
  std::string text;  // the record's own fields, short
  bool violation = false;
};

class ServiceMonitorModel {
 public:
  // `expirySeconds` gives how long a loaded full-screen ad of (network, format) stays showable.
  explicit ServiceMonitorModel(std::shared_ptr<const services::RecordFeed> feed,
                               std::map<std::pair<std::string, std::string>, double> expirySeconds = {});

  // Takes the records that came since the last call.
  void Update();
  // Reads one record (what Update does with each).
  void Consume(const std::string& service, const std::string& line);

  // Every network × format seen so far, in that order.
  std::vector<AdUnitState> Units() const;
  // The state as shown at service time `now`: a loaded ad past its expiry reads "expired".
  static std::string StateAt(const AdUnitState& unit, double now);

  const std::string& geography() const { return geography_; }
  const std::string& purposes() const { return purposes_; }
  // Per service, the fields of its last consent call (the flags it was told).
  const std::map<std::string, nlohmann::ordered_json>& consentTold() const { return consentTold_; }

  const std::string& remoteBackend() const { return remoteBackend_; }
  // The last fetch's outcome and its reason, as the service reported it.
  const nlohmann::ordered_json& lastFetch() const { return lastFetch_; }
  const std::vector<std::string>& remoteKeys() const { return remoteKeys_; }

  // The newest records, oldest first; `service` empty: all.
  std::vector<TimelineEntry> Timeline(std::size_t count, const std::string& service = "") const;
  // Services seen, in name order.
  std::vector<std::string> Services() const;
  int violations() const { return violations_; }

  // What the monitor shows, as JSON (the window's report carries it for scripts).
  nlohmann::ordered_json ToJson(double now) const;

 private:
  AdUnitState& Unit(const std::string& network, const std::string& format);
  void AdRecord(const std::string& network, const nlohmann::ordered_json& r, double time);
  void ConsentRecord(const std::string& service, const nlohmann::ordered_json& r);

  std::shared_ptr<const services::RecordFeed> feed_;
  std::uint64_t cursor_ = 0;
  std::map<std::pair<std::string, std::string>, double> expiry_;
  std::map<std::pair<std::string, std::string>, AdUnitState> units_;
  std::map<std::string, std::string> adFormat_;  // "network/ad id" -> format
  std::string geography_, purposes_;
  std::map<std::string, nlohmann::ordered_json> consentTold_;
  std::string remoteBackend_;
  nlohmann::ordered_json lastFetch_ = nlohmann::ordered_json::object();
  std::vector<std::string> remoteKeys_;
  std::vector<TimelineEntry> timeline_;  // bounded
  std::map<std::string, int> services_;
  int violations_ = 0;
};

}  // namespace sdk::sim
