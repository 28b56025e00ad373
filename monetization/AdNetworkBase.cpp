/*
 * Empties a shared grant before running it, so a nested call finds nothing.
 */
#include "monetization/AdNetworkBase.h"

void GrantReward(const RewardGrant& grant) {
  if (!grant || !*grant) return;
  std::function<void()> reward = std::move(*grant);
  *grant = nullptr;
  reward();
}
