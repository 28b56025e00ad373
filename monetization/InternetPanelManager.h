#pragma once
// Decides when the device's reachability is checked for the no-internet popup, and creates or
// removes the popup. The ads manager holds it and arms it once, when the SDK start-up begins.
// The popup is built from the template at `resourcePath`, kept across scene loads, and at most
// one exists at a time. It appears only while the remote setting ShowInternetPopup is on; removing
// it always works. Main thread.

#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

class InternetPanelManager : public engine::Component {
 public:
  // When reachability is checked on its own: never (only through Hide(false)), every 2 s of real
  // time by a CheckInternetOverTime, or at every change of the active scene.
  enum class PopupStatus { OnDemand = 0, OnUpdateLoop = 1, OnSceneChange = 2 };

  PopupStatus Visibility = PopupStatus::OnSceneChange;
  std::string resourcePath = "Prefabs/InternetPanel";
  // The live popup, if any.
  engine::Ref<engine::GameObject> Panel;

  // Arms the chosen mode: OnUpdateLoop adds the poller to this object, reporting to Hide.
  void Initialize();
  // true: removes the popup, if there is one. false: shows it, unless it is up already or the
  // remote settings say not to. A missing template, or one without a NoInternetPanel, is logged
  // and nothing is shown.
  void Hide(bool internetStatus);

  // The scene-change mode listens while this component is enabled.
  void OnEnable() override;
  void OnDisable() override;
  const char* TypeName() const override { return "InternetPanelManager"; }

 private:
  void OnActiveSceneChanged();
};

const char* ToString(InternetPanelManager::PopupStatus status);
