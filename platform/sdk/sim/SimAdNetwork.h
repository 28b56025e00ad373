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
//   close_after_ms   before a viewer: when the close control appears (interstitial 5000,
//                    rewarded 15000, app-open 3000)
//   reward_after_ms  before a viewer: when a rewarded video has earned its reward (default: its
//                    close_after_ms)
// Scripted outcomes come first: "<format>.load" {"fill", "latency_ms", "error"} and
// "<format>.show" {"fail", "watch_ms", "reward", "click"}.
//
// The ad screen's viewing mode (AdScreen::SetViewing) decides who ends a full-screen ad. Timed:
// it closes by itself after watch_ms, as above. Viewer: it stays, with a close control that
// works from close_after_ms on and a click control on its body; a rewarded video pays its reward
// at reward_after_ms if it is still up, so closing earlier forfeits it (watch_ms, reward and
// click are still drawn, so a run's streams stay in step whatever the mode, but unused). Instant: every full-screen
// load fills and a show opens, pays, rewards and closes at once (fill, error, show_fail and watch_ms are not drawn).

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "sdk/AdScreen.h"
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

// When a viewer may close a full-screen ad, and when a rewarded video has earned its reward
// (seconds after it opened).
struct ViewerTimes {
  double closeAfter = 5.0;
  double rewardAfter = 0.0;  // rewarded videos only
};

// A full-screen show: what goes on the screen and what the network does, on its worker, on a
// click, when the reward falls due and when the ad closes (by its watch time or a viewer).
struct FullScreenShow {
  std::string key{};
  AdOnScreen item{};
  nlohmann::ordered_json fields{};  // the show's identity in the call log
  std::string clickOp{}, rewardOp{}, closeOp{};
  std::function<void()> onClick{};
  std::function<void()> onReward{};  // rewarded videos only
  std::function<void()> onClose{};   // after the ad has left the screen
};

class SimAdNetwork : public services::SimulatedService {
 public:
  using SimulatedService::SimulatedService;

  // Ads of a kind this network has shown so far: full-screen shows that opened ("interstitial",
  // "rewarded", "app_open"), and banner and MREC impressions (each fill while on screen).
  int Shown(const std::string& kind) const;
  // Developer switches (the monitor's): every load of `format` fails with no fill; every load
  // of this network does. Each change is a note in the call log.
  void SetNoFill(const std::string& format, bool on);
  void SetSwitchedOff(bool off);
  bool switchedOff() const { return switchedOff_.load(); }
  // How long a loaded full-screen ad of this format stays showable.
  double ExpiryOf(const std::string& format) const;

 protected:
  void CountShown(const std::string& kind);
  // Viewing Instant fills every full-screen load (banner and MREC loads draw as always).
  LoadOutcome DecideLoad(const std::string& format);
  // Viewing Instant shows at once and rewards: nothing is drawn.
  ShowOutcome DecideShow(const std::string& format);
  ViewerTimes ViewerTimesOf(const std::string& format) const;
  // Puts a full-screen ad on the screen and runs `opening` (the opened and paid callbacks, posted
  // now). Before a viewer the ad has its controls; otherwise `outcome` times its click (at half
  // its watch time), reward and close. `self` is this network: the controls outlive a call and
  // must not outlive the network.
  void ShowFullScreen(const std::weak_ptr<SimAdNetwork>& self, FullScreenShow show, const ShowOutcome& outcome,
                      const std::function<void()>& opening);
  // How long a loaded full-screen ad of this format stays showable.
  double ExpirySeconds(const std::string& format) const;
  services::BehaviourSection Format(const std::string& format) const { return behaviour().Section(format); }

 private:
  void ShowToViewer(const std::weak_ptr<SimAdNetwork>& self, FullScreenShow show, const std::function<void()>& opening);
  // A rewarded video not watched to its end closes at half time, unrewarded.
  void ShowTimed(const FullScreenShow& show, const ShowOutcome& outcome, const std::function<void()>& opening);

  bool NoFillSwitched(const std::string& format) const;

  mutable std::mutex shownMutex_;
  std::map<std::string, int> shown_;
  mutable std::mutex switchMutex_;
  std::set<std::string> noFill_;
  std::atomic<bool> switchedOff_{false};
};

double DefaultWatchSeconds(const std::string& format);
double DefaultCloseAfterSeconds(const std::string& format);
bool IsFullScreenFormat(const std::string& format);

}  // namespace sdk::sim
