#include "monetization/RewardedAdAdapter.h"

#include "engine/Object.h"
#include "monetization/AdsManager.h"

void RewardedAdAdapter::CallRewardedAd() {
  AdsManager* ads = AdsManager::Instance.Get();
  if (!ads) return;
  // The video may outlive this button's scene: a reward that comes after it is gone finds no one.
  engine::Ref<RewardedAdAdapter> self(this);
  ads->ShowRewarded(
      [self] {
        if (RewardedAdAdapter* adapter = self.Get()) adapter->OnRewardComplete.Invoke();
      },
      PlacementName);
}
