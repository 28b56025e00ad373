#include "monetization/AdsManager.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "monetization/AdConstants.h"
#include "monetization/MonetizationDebugger.h"
#include "monetization/ThreadDispatcher.h"

engine::Ref<AdsManager> AdsManager::Instance;

void AdsManager::Awake() {
  if (Instance && Instance.Get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  Instance = this;
  engine::SceneManager::DontDestroyOnLoad(gameObject());
}

void AdsManager::Start() {
  ThreadDispatcher::Initialize();
  if (!AdConstants::PolicyAccepted()) {
    AdConstants::AcceptPolicy();
    // Kept across the intro's hand-over to the gameplay scene, which comes well within its ten
    // seconds on a first launch; it destroys itself when they are up.
    engine::GameObject& debugger = engine::GameObject::Create("MonetizationDebugger");
    debugger.AddComponent<MonetizationDebugger>();
    engine::SceneManager::DontDestroyOnLoad(debugger);
  }
}

void AdsManager::ShowBanner() { requests.push_back({"banner", "", false}); }

void AdsManager::ShowInterstitial(const std::string& placementName, bool staticAd) {
  requests.push_back({"interstitial", placementName, staticAd});
}

bool AdsManager::ShowRewarded(std::function<void()> UserReward, const std::string& placementName) {
  requests.push_back({"rewarded", placementName, false});
  if (!grantRewards) return false;
  StartRoutine(GrantNextFrame(std::move(UserReward)));
  return true;
}

engine::Routine AdsManager::GrantNextFrame(std::function<void()> reward) {
  co_await engine::NextFrame{};
  if (reward) reward();
}
