#pragma once
// The service hub: the one object through which components reach the long-lived managers. It
// lives on an object kept across scene loads; the level (its context, see LevelContext) and the UI
// manager register themselves with it when they are created, so it must exist before them. It also answers
// questions about the device and runs the loading fade around scene switches.

#include <functional>
#include <string>

#include "core/ProcessorType.h"
#include "core/SwipeStroke.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class AdsManager;
class FadeInAndOutOfLoading;
class FirebaseRemoteConfig;
class LevelContext;
class OfflineChecker;
class SoundManager;
class UIManager;

class ServiceManager : public engine::Component {
 public:
  // Set by the scene builder; never written by code.
  engine::Ref<FadeInAndOutOfLoading> newLoading;
  engine::Ref<OfflineChecker> offlineChecker;
  engine::Ref<SoundManager> soundManager;
  engine::Ref<FirebaseRemoteConfig> firebaseRemoteConfig;
  engine::Ref<AdsManager> adsManager;
  // Written by the managers themselves when they are created.
  engine::Ref<LevelContext> level;
  engine::Ref<UIManager> uiManager;
  // The player's stroke, written by the swipe pad alone. Kept here, across loads, as the finger
  // on the screen is: a stroke held through a scene switch goes on in the next scene.
  core::SwipeStroke stroke;

  // The most recently created hub (creating another silently replaces it).
  static engine::Ref<ServiceManager> instance;
  // The current scene's managers through the hub, or nullptr when the hub or the manager is
  // missing (for code that must not fail when a scene is only partly built).
  static LevelContext* CurrentLevel();
  // The hub's stroke; released and still without a hub.
  static core::SwipeStroke CurrentStroke();
  // The current level where it must exist; throws engine::MissingReferenceError when the hub or
  // the level is missing.
  static LevelContext& Level();
  static UIManager* CurrentUIManager();
  static SoundManager* CurrentSoundManager();

  // The processor's clock in MHz, the system memory in MB and the logical core count.
  int systemFrequence() const;
  int systemMemory() const;
  int processorCount() const;
  int AdDelayTestingScenario() const { return adDelayTestingInteger; }
  void SetAdDelayTestingScenario(int value) { adDelayTestingInteger = value; }

  // Classifies the device's chip; asks the Android system on every call (nothing is cached).
  // Java-bridge failures reach the caller.
  ProcessorType GetProcessorType() const;
  // The model number after the first Snapdragon prefix ("msm", "sdm", "sm") that yields one, or
  // 2147483647 when none does. Internal to the classification; public so its table can be tested.
  static int ExtractSnapdragonModel(const std::string& platform);

  // Fades the cover in, runs callBack, then (0.1 s later) callBack2, then fades the cover out.
  // Either action may be absent.
  void StartLoading(std::function<void()> callBack, std::function<void()> callBack2);

  void Awake() override;
  void Start() override;
  const char* TypeName() const override { return "ServiceManager"; }

 private:
  engine::Routine FirstFrame();
  engine::Routine StopLoading(float time, std::function<void()> CallBack);
  int adDelayTestingInteger = 0;
};
