#pragma once
// The base of both ad network adapters: whether the network's SDK reports that it has started,
// its start, and the two ready tests of the full-screen formats the manager asks in turn.

#include <functional>
#include <memory>

#include "engine/Component.h"
#include "engine/Object.h"

class AdsManager;

// A rewarded show's reward, bound to that show: taken (and run) at most once, so a later show
// can never take over an earlier show's pending reward.
using RewardGrant = std::shared_ptr<std::function<void()>>;
// Runs and empties a grant; nothing for an empty or already used one. Main thread.
void GrantReward(const RewardGrant& grant);

class AdNetworkBase : public engine::Component {
 public:
  virtual void Initialize() = 0;
  // Whether an ad of the format is ready to show now; with doRequest, one is requested when not.
  virtual bool HasInterstitial(bool doRequest) = 0;
  virtual bool HasRewarded(bool doRequest) = 0;

  bool IsInitialized() const { return isInitialized; }
  // The manager this adapter serves, given when the manager is built (BuildAdsManager).
  void SetManager(AdsManager& manager);

 protected:
  // The serving manager, or nullptr once it is gone (or before it is given).
  AdsManager* Manager() const { return manager_.Get(); }
  bool isInitialized = false;
  engine::Ref<AdsManager> manager_;
};
