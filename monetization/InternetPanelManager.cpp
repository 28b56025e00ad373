#include "monetization/InternetPanelManager.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "monetization/AdsManager.h"
#include "monetization/CheckInternetOverTime.h"
#include "monetization/NoInternetPanel.h"
#include "servicebase/AdConstants.h"

const char* ToString(InternetPanelManager::PopupStatus status) {
  switch (status) {
    case InternetPanelManager::PopupStatus::OnDemand:
      return "OnDemand";
    case InternetPanelManager::PopupStatus::OnUpdateLoop:
      return "OnUpdateLoop";
    case InternetPanelManager::PopupStatus::OnSceneChange:
      return "OnSceneChange";
  }
  return "?";
}

void InternetPanelManager::Initialize() {
  if (Visibility != PopupStatus::OnUpdateLoop) return;
  auto& poller = gameObject().AddComponent<CheckInternetOverTime>();
  // The callback holds a Ref, tested on each report, so one that arrives after the manager is gone
  // does nothing.
  engine::Ref<InternetPanelManager> self(this);
  poller.SetCallback([self](bool online) {
    if (InternetPanelManager* manager = self.Get()) manager->Hide(online);
  });
}

void InternetPanelManager::Hide(bool internetStatus) {
  if (internetStatus) {
    if (engine::GameObject* panel = Panel.Get()) engine::Destroy(*panel);
    Panel.Reset();
    return;
  }
  // The remote setting is read at each attempt to show, so switching it off stops the next popup
  // but leaves an open one up.
  if (Panel || !AdsManager::RemoteSettings().ShowInternetPopup) return;
  const std::shared_ptr<const engine::Template> asset = engine::Resources::Load(resourcePath);
  if (!asset) return;  // the loader has logged it
  engine::GameObject& panel = engine::Instantiate(*asset);
  // Only a built instance is searched for the component, so a failed one has to be destroyed
  // again. Panel is still empty then, and the next offline report tries anew.
  if (!panel.GetComponentInChildren<NoInternetPanel>()) {
    engine::Log::PlatformError("InternetPanelManager: the popup at \"" + resourcePath + "\" has no NoInternetPanel");
    engine::Destroy(panel);
    return;
  }
  engine::SceneManager::DontDestroyOnLoad(panel);
  Panel = &panel;
}

void InternetPanelManager::OnEnable() {
  // Registered under this as owner, the key OnDisable uses to remove it; the lambda captures the
  // same pointer and must not outlive the component.
  engine::SceneManager::activeSceneChanged().Add(this,
                                                 [this](engine::Scene&, engine::Scene&) { OnActiveSceneChanged(); });
}

void InternetPanelManager::OnDisable() { engine::SceneManager::activeSceneChanged().RemoveOwner(this); }

void InternetPanelManager::OnActiveSceneChanged() {
  if (Visibility == PopupStatus::OnSceneChange) Hide(AdConstants::InternetAvailable());
}
