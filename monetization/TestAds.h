#pragma once
// The developer's ad test panel: a handler for each button, each driving one operation of the ads
// manager, and a label that counts the rewards received through the panel.

#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Object.h"

class TestAds : public engine::Component {
 public:
  // Shows "Reward Count : " and the count.
  engine::Ref<engine::Text> RewardCounter;
  // Rewards received through the panel.
  int rewardCount = 0;

  void ShowInterstitial();
  void ShowRewarded();
  // Paced as any app-open request is.
  void ShowAppOpen();
  void BannerShow();
  void BannerHide();
  void BannerDestroy();
  void MrecShow();
  void MrecHide();
  void MrecDestroy();
  void ShowPrivacyPolicy();
  // Loads the active scene again by its build index.
  void ReloadScene();
  const char* TypeName() const override { return "TestAds"; }
};
