#include "startup/OfflineChecker.h"

#include <memory>

#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "net/WebClient.h"

void OfflineChecker::OnEnable() {
  if (watchStarted_) return;
  watchStarted_ = true;
  watch_ = StartRoutine(Watch());
}

void OfflineChecker::ClickOnRetry() {
  if (engine::GameObject* panel = loadingPanel.Get()) panel->SetActive(true);
}

engine::Routine OfflineChecker::Watch() {
  // The intro (build index 0) hands over quickly; checking there would only slow the start.
  co_await engine::WaitUntil{[] { return engine::SceneManager::GetActiveScene().buildIndex() > 0; }};
  co_await engine::WaitForSeconds{kFirstDelay};
  while (true) {
    co_await engine::WaitForSeconds{kInterval};
    net::WebClient* client = net::WebClient::Current();
    if (!client) continue;  // no web layer in this run: nothing to check against
    std::unique_ptr<net::WebRequest> request = client->Get(checkAddress, kRequestTimeout);
    ++requestsSent_;
    net::WebRequest* pending = request.get();  // lives in this frame until the wait ends
    co_await engine::WaitUntil{[pending] { return pending->IsDone(); }};
    const bool online = request->Result().value_or(net::WebResult{net::WebError::Connection, 0, ""}).IsSuccess();
    if (!online) {
      networkStatus = NetworkStatus::NotAvailable;
      if (engine::GameObject* panel = noNetWork.Get()) panel->SetActive(true);
    } else {
      networkStatus = NetworkStatus::Available;
      if (engine::GameObject* panel = loadingPanel.Get()) panel->SetActive(false);
      if (engine::GameObject* panel = noNetWork.Get()) panel->SetActive(false);
    }
  }
}
