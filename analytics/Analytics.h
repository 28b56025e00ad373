#pragma once
// The game's event facade: every level step and interface event fans out to AppMetrica (a
// "GameData" custom event), GameAnalytics and Firebase, each under its own naming.
//
// Main thread. The ads manager's start-up calls Initialize once; events raised before the
// Firebase dependency check completes are held and sent when it does.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "sdk/FirebaseAnalytics.h"
#include "sdk/GameAnalytics.h"

class Analytics : public engine::Component {
 public:
  using Parameters = std::vector<sdk::FirebaseParameter>;

  // Activated, in order, each time the component is enabled.
  std::vector<engine::Ref<engine::GameObject>> androidObj;
  std::vector<engine::Ref<engine::GameObject>> iOSObj;  // kept for the scene layout; not used

  // Starts the Firebase dependency check, sends the "Extras" device information 2 s (real time)
  // later, and initialises GameAnalytics at once.
  static void Initialize();
  // One Firebase event.
  static void LogEvent(const std::string& eventName, const Parameters& parameter = {});
  // Firebase adNetwork_type_action, then the GameAnalytics ad event.
  static void AdEvent(sdk::GAAdAction adAction, sdk::GAAdType adType, const std::string& adNetwork,
                      const std::string& adID);

  // Level steps: AppMetrica first, GameAnalytics second. The Firebase event of a step is the
  // caller's own LogEvent.
  static void LogAppMatricStart(int levelNo);
  static void LogAppMatricComplete(int levelNo);
  static void LogAppMatricOutlineComplete(int levelNo);
  static void LogAppMatricColorSelection(int levelNo);
  static void LogAppMatricSkip(int levelNo);
  static void LogAppMatricNext(int levelNo);

  // Back to the state of a fresh process: nothing started, nothing held, placement "none".
  static void Reset();

  void OnEnable() override;
  const char* TypeName() const override { return "Analytics"; }
};
