#pragma once
// The ads manager as the game sees it: banner, interstitial and rewarded requests.
//
// Interim form, until the monetization layer arrives: a rewarded request grants its reward on the
// next frame and returns true; banner and interstitial requests are only recorded. Every request
// is kept in `requests` so tests and the headless run can see what the game asked for.

#include <functional>
#include <string>
#include <vector>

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
  // and makes the hidden log switch.
  void Start() override;
  const char* TypeName() const override { return "AdsManager"; }

 private:
  engine::Routine GrantNextFrame(std::function<void()> reward);
};
