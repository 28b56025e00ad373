#pragma once
// The game's connectivity watch. Once a scene after the intro is active it fetches the check
// address every 2 s (first after 5 s) with a 4 s time-out, shows the no-network panel while the
// fetches fail and hides it (and the loading panel) when one succeeds. It lives on the hub, which
// survives scene loads. With no web client installed it stays idle and NotChecked.

#include <chrono>
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "startup/NetworkStatus.h"

class OfflineChecker : public engine::Component {
 public:
  static constexpr std::chrono::milliseconds kRequestTimeout{4000};
  static constexpr float kFirstDelay = 3.0f;  // after the first scene past the intro, plus one interval
  static constexpr float kInterval = 2.0f;    // scaled seconds before every request

  // Set by the builder; the loading panel may be unset.
  engine::Ref<engine::GameObject> loadingPanel;
  NetworkStatus networkStatus = NetworkStatus::NotChecked;
  engine::Ref<engine::GameObject> noNetWork;
  std::string checkAddress;

  // The no-network panel's retry control: shows the loading panel until the next successful
  // check. It does not start a check of its own.
  void ClickOnRetry();
  // Requests sent so far (a hung one counts once).
  int requestsSent() const { return requestsSent_; }

  void OnEnable() override;
  const char* TypeName() const override { return "OfflineChecker"; }

 private:
  engine::Routine Watch();
  // Set when the watch starts and never cleared: disabling stops the watch for good.
  engine::RoutineHandle watch_;
  bool watchStarted_ = false;
  int requestsSent_ = 0;
};
