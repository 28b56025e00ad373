/*
 * Each button handler looks up the ads manager at the moment of the tap and forwards one request,
 * doing nothing when there is no manager. Only the rewarded request has a follow-up here: its
 * callback raises the count and rewrites the label.
 */
#include "monetization/TestAds.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "monetization/AdsManager.h"

namespace {
// Looked up on each call instead of being stored, so no handler holds on to a manager that has
// gone.
AdsManager* Manager() { return AdsManager::Instance.Get(); }
}  // namespace

void TestAds::ShowInterstitial() {
  if (AdsManager* ads = Manager()) ads->ShowInterstitial("test_ads", false);
}

void TestAds::ShowRewarded() {
  AdsManager* ads = Manager();
  if (!ads) return;
  // A reload during the video takes the panel with it: its reward then has nothing to count on.
  engine::Ref<TestAds> self(this);
  ads->ShowRewarded(
      [self] {
        // The reference is resolved when the reward arrives, not when the video is requested; it
        // is null once the panel is gone.
        TestAds* panel = self.Get();
        if (!panel) return;
        // Counted before the label is looked up, so a panel without a label still keeps the right
        // number.
        ++panel->rewardCount;
        if (engine::Text* label = panel->RewardCounter.Get())
          label->text = "Reward Count : " + std::to_string(panel->rewardCount);
      },
      "TestAds_Count");
}

void TestAds::ShowAppOpen() {
  if (AdsManager* ads = Manager()) ads->ShowAppOpen();
}

void TestAds::BannerShow() {
  if (AdsManager* ads = Manager()) ads->ShowBanner();
}

void TestAds::BannerHide() {
  if (AdsManager* ads = Manager()) ads->HideBanner();
}

void TestAds::BannerDestroy() {
  if (AdsManager* ads = Manager()) ads->DestroyBanner();
}

void TestAds::MrecShow() {
  if (AdsManager* ads = Manager()) ads->ShowMREC();
}

void TestAds::MrecHide() {
  if (AdsManager* ads = Manager()) ads->HideMREC();
}

void TestAds::MrecDestroy() {
  if (AdsManager* ads = Manager()) ads->DestroyMREC();
}

void TestAds::ShowPrivacyPolicy() {
  if (AdsManager* ads = Manager()) ads->VisitPrivacyPolicy();
}

// The count is a member of the panel, so it does not carry over to the panel of the reloaded
// scene.
void TestAds::ReloadScene() { engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex()); }
