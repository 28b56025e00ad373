#pragma once
// The ads manager as the game sees it: banner, interstitial and rewarded requests.
//
// Interim form, until the monetization layer arrives: a rewarded request grants its reward on the
// next frame and returns true; banner and interstitial requests are only recorded. Every request
// is kept in `requests` so tests and the headless run can see what the game asked for.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "monetization/AdsRemoteSettings.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class AdsManager : public engine::Component {
 public:
  struct Request {
    std::string kind;       // "banner", "interstitial" or "rewarded"
    std::string placement;  // the placement name, empty for the banner
    bool staticAd = false;
  };

  // The manager of the process; a second copy destroys itself.
  static engine::Ref<AdsManager> Instance;

  // The ad settings in force. The first read takes the stored "Remote_AdSettings" text; with none
  // stored (or one that does not read, which is then replaced) it takes the live manager's
  // DefaultAdsSettings and stores and saves their text at once. Logs "Local AdSettings : ".
  static const AdsRemoteSettings& RemoteSettings();
  // Adopts settings received from remote configuration: kept for this run and stored (saved with
  // the frame, not at once), so the next launch starts with them. Logs "Cloud AdSettings : ".
  static void SetRemoteSettings(const AdsRemoteSettings& value);

  // The settings in force until remote ones have been received (set by the scene builder).
  AdsRemoteSettings DefaultAdsSettings;

  void ShowBanner();
  void ShowInterstitial(const std::string& placementName, bool staticAd);
  // Starts a rewarded video; UserReward runs on the main thread once the reward is earned.
  bool ShowRewarded(std::function<void()> UserReward, const std::string& placementName);

  std::vector<Request> requests;
  // Tests switch rewards off to see what happens when no video is watched to its end.
  bool grantRewards = true;
  // Whether AdMob serves the app-open ads (the AdMob test unit of AppOpen exists only then).
  bool UseAdmobAppopen = false;

  void Awake() override;
  // Creates the main-thread dispatcher and, on the very first launch, accepts the privacy policy
  // and makes the hidden log switch; then starts the game-event reporting.
  void Start() override;
  // Empties the settings cache, so the next read of RemoteSettings reloads the stored text.
  void OnDestroy() override;
  const char* TypeName() const override { return "AdsManager"; }

 private:
  engine::Routine GrantNextFrame(std::function<void()> reward);
  static std::optional<AdsRemoteSettings> m_Remote;
};
