#pragma once
// The service monitor: a Dear ImGui panel over the game (F10 in the window) showing what the
// simulated services are doing — every ad network × format with its state, the pacing timers,
// what is on screen, consent, remote configuration and the newest records of all services — with
// the switches a developer needs to see the other paths (consent geography and a fresh consent
// form, no fill for a format, one network only, the device's network, pausing the game).
//
// The panel draws between ImGui's NewFrame and Render; the backend runs those (DesktopBackend::
// SetMonitor). What it cannot read from the services' records comes from the sources the
// program installs; what its switches do, from the actions.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "sdk/sim/ServiceMonitorModel.h"

namespace desktop {

struct MonitorSources {
  std::function<double()> serviceTime;  // the services' clock, for "expiring in N s"
  // The ads manager's pacing timers: name and seconds left (0 or less: due).
  std::function<std::vector<std::pair<std::string, double>>()> pacingTimers;
  // Remote configuration: the last fetch and throttle, as text, and each value in effect with
  // where it came from.
  std::function<std::string()> remoteStatus;
  std::function<std::vector<std::pair<std::string, std::string>>()> remoteValues;
};

struct MonitorActions {
  std::function<void(bool)> setPaused;
  std::function<void(const std::string&)> setGeography;  // "Gdpr", "Other", "Unknown"; "" the file's
  std::function<void()> resetConsent;                    // forget the answers, run the form again
  std::function<void(const std::string& format, bool on)> setNoFill;
  std::function<void(const std::string& network)> onlyNetwork;  // "admob", "max"; "" both
  std::function<void()> cycleNetwork;                           // as F9
  std::function<std::string()> networkName;
};

class MonitorPanel {
 public:
  MonitorPanel(std::shared_ptr<sdk::sim::ServiceMonitorModel> model, MonitorSources sources, MonitorActions actions);

  bool open() const { return open_; }
  void Toggle() { open_ = !open_; }
  bool paused() const { return paused_; }

  // Takes the services' new records (every frame, open or not).
  void Update();
  // The panel's ImGui calls, for a target of the given size in pixels.
  void Draw(int width, int height);

  // What the panel shows and how its switches stand, for scripts following the window.
  nlohmann::ordered_json ToJson() const;

 private:
  void DrawAds(double now);
  void DrawConsent();
  void DrawRemoteConfig();
  void DrawTimeline();
  // Keeps where the last ImGui item was drawn under `control`.
  void Remember(const std::string& control);

  std::shared_ptr<sdk::sim::ServiceMonitorModel> model_;
  MonitorSources sources_;
  MonitorActions actions_;
  bool open_ = false;
  bool paused_ = false;
  std::string geography_;  // the switch: "" the behaviour file's
  std::string onlyNetwork_;
  std::vector<std::string> noFill_;
  int timelineFilter_ = 0;  // 0: all services, else Services()[i - 1]
  std::map<std::string, std::array<int, 4>> controls_;
};

}  // namespace desktop
