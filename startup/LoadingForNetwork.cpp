/*
 * Looks the panel up afresh through the hub and its checker on each call, keeping no reference of
 * its own.
 */
#include "startup/LoadingForNetwork.h"

#include "core/ServiceManager.h"
#include "startup/OfflineChecker.h"

void LoadingForNetwork::CloseLoadingPanel() {
  ServiceManager* hub = ServiceManager::instance.Get();
  OfflineChecker* checker = hub ? hub->offlineChecker.Get() : nullptr;
  if (!checker) return;
  if (engine::GameObject* panel = checker->loadingPanel.Get()) panel->SetActive(false);
}
