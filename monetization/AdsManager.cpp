#include "monetization/AdsManager.h"

#include "analytics/Analytics.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "monetization/AdConstants.h"
#include "monetization/MonetizationDebugger.h"
#include "monetization/ThreadDispatcher.h"
#include "prefs/PlayerPrefs.h"
#include "remoteconfig/FirebaseRemote.h"
#include "state/PrefKeys.h"

engine::Ref<AdsManager> AdsManager::Instance;
std::optional<AdsRemoteSettings> AdsManager::m_Remote;

const AdsRemoteSettings& AdsManager::RemoteSettings() {
  if (m_Remote) return *m_Remote;
  auto useDefaults = [] {
    m_Remote = Instance ? Instance->DefaultAdsSettings : AdsRemoteSettings{};
    prefs::PlayerPrefs::SetString(PrefKeys::Remote_AdSettings, m_Remote->ToJson());
    prefs::PlayerPrefs::Save();
  };
  if (prefs::PlayerPrefs::HasKey(PrefKeys::Remote_AdSettings)) {
    std::string error;
    m_Remote = AdsRemoteSettings::FromJson(prefs::PlayerPrefs::GetString(PrefKeys::Remote_AdSettings), &error);
    if (!m_Remote) {
      // A stored text that does not read would otherwise fail every launch: start again from the defaults.
      engine::Log::PlatformError("stored \"Remote_AdSettings\" replaced by the defaults: " + error);
      useDefaults();
    }
  } else {
    useDefaults();
  }
  engine::Log::Info("Local AdSettings : " + m_Remote->ToJson());
  return *m_Remote;
}

void AdsManager::SetRemoteSettings(const AdsRemoteSettings& value) {
  m_Remote = value;
  const std::string text = value.ToJson();
  prefs::PlayerPrefs::SetString(PrefKeys::Remote_AdSettings, text);
  engine::Log::Info("Cloud AdSettings : " + text);
}

void AdsManager::OnDestroy() { m_Remote.reset(); }

void AdsManager::Awake() {
  if (Instance && Instance.Get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  Instance = this;
  engine::SceneManager::DontDestroyOnLoad(gameObject());
}

void AdsManager::Start() {
  FirebaseRemote::AddOrUpdateValue("AdsSettings", DefaultAdsSettings.ToJson());
  ThreadDispatcher::Initialize();
  if (!AdConstants::PolicyAccepted()) {
    AdConstants::AcceptPolicy();
    // Kept across the intro's hand-over to the gameplay scene, which comes well within its ten
    // seconds on a first launch; it destroys itself when they are up.
    engine::GameObject& debugger = engine::GameObject::Create("MonetizationDebugger");
    debugger.AddComponent<MonetizationDebugger>();
    engine::SceneManager::DontDestroyOnLoad(debugger);
  }
  Analytics::Initialize();  // game-event reporting starts first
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
