#pragma once
// A button-side adapter: plays a rewarded video under its placement name and, once the reward is
// earned, runs the listeners wired to it. The manager's own toasts tell the player when no video
// is ready or the device is offline, so the result of the request is not used here.

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"

class RewardedAdAdapter : public engine::Component {
 public:
  // Passed with the request for revenue reporting.
  std::string PlacementName;
  // Run on the main thread when the reward is earned; none wired means the reward is spent.
  engine::Event<> OnRewardComplete;

  void CallRewardedAd();
  const char* TypeName() const override { return "RewardedAdAdapter"; }
};
