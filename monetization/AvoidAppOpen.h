#pragma once
// Cancels the automatic showing of an app-open ad on load once the player has begun to play: the
// first touch after the component's first second of real time switches the auto-show off on both
// networks, once per process. Every instance made after that switches itself off on its first
// frame.

#include "engine/Component.h"

class AvoidAppOpen : public engine::Component {
 public:
  // The cancellation has not happened yet in this process.
  static bool flag;
  // Seconds of real time since this component started counting.
  float timer = 0.0f;

  void Start() override;
  void Update() override;
  const char* TypeName() const override { return "AvoidAppOpen"; }

  // As at process start: the cancellation still to come.
  static void ResetStatics() { flag = true; }
};
