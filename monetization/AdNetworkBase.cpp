/*
 * Runs a rewarded show's reward at most once, emptying the shared grant before calling it.
 */
#include "monetization/AdNetworkBase.h"

#include "monetization/AdsManager.h"

void AdNetworkBase::SetManager(AdsManager& manager) { manager_ = &manager; }

void GrantReward(const RewardGrant& grant) {
  if (!grant || !*grant) return;
  std::function<void()> reward = std::move(*grant);
  *grant = nullptr;
  reward();
}
