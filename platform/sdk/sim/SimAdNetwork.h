#pragma once
// What the two simulated ad networks share: how a load and a show turn out. Each format has its
// section in the network's behaviour ("interstitial", "rewarded", "app_open", "banner", "mrec")
// and its own random streams, so an extra request of one format shifts nothing elsewhere.
//
// Behaviour keys per format (defaults fill and play normally):
//   fill 1.0         chance that a load fills
//   latency_ms 300   how long a load takes (a number, {"min","max"} or {"median","sigma"})
//   error "no_fill"  what an unfilled load reports: "no_fill", "network" or "timeout"
//   timeout_ms 8000  when a "timeout" load reports its error
//   expiry_s 3600    how long a loaded full-screen ad can be shown
//   show_fail 0.0    chance that a show fails
//   watch_ms         how long a full-screen ad stays up (interstitial 3000, rewarded 5000, app-open 3000)
//   reward 1.0       chance that a rewarded video is watched to its end (else it closes at half time)
//   click 0.0        chance of a click during a show
// Scripted outcomes come first: "<format>.load" {"fill", "latency_ms", "error"} and
// "<format>.show" {"fail", "watch_ms", "reward", "click"}.

#include <nlohmann/json.hpp>
#include <string>

#include "services/SimulatedService.h"

namespace sdk::sim {

struct LoadOutcome {
  bool fill = true;
  double latency = 0.3;
  int code = 0;
  std::string message;  // the error's text when unfilled
};

struct ShowOutcome {
  bool fail = false;
  double watch = 3.0;
  bool reward = true;
  bool click = false;
};

class SimAdNetwork : public services::SimulatedService {
 public:
  using SimulatedService::SimulatedService;

 protected:
  LoadOutcome DecideLoad(const std::string& format);
  ShowOutcome DecideShow(const std::string& format);
  // How long a loaded full-screen ad of this format stays showable.
  double ExpirySeconds(const std::string& format) const;
  services::BehaviourSection Format(const std::string& format) const { return behaviour().Section(format); }
};

double DefaultWatchSeconds(const std::string& format);

}  // namespace sdk::sim
