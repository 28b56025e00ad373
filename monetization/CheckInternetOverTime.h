#pragma once
// A poller of the device's reachability: every 2 s of real time (the first time 3 s after it is
// added) it compares AdConstants::InternetAvailable with the state it last reported and calls
// statusChanged with the new state when they differ. Real time, so a paused game (time scale 0)
// does not stop it. It starts from "online", so the first sample taken offline reports a change.
// Main thread; it allocates nothing per frame.

#include <functional>

#include "engine/Component.h"

class CheckInternetOverTime : public engine::Component {
 public:
  static constexpr float kSampleInterval = 2.0f;

  // Called with the new reachability when it changes.
  std::function<void(bool)> statusChanged;
  // Real seconds since the last sample; starts below zero so the first sample waits a second more.
  float timer = -1.0f;
  // The reachability last reported.
  bool status = true;

  void SetCallback(std::function<void(bool)> onStatusChange) { statusChanged = std::move(onStatusChange); }

  void Update() override;
  const char* TypeName() const override { return "CheckInternetOverTime"; }
};
