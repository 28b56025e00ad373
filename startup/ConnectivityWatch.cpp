/*
 * Builds the offline notice and the component that drives it. Two full-screen panels share one
 * canvas, the no-network card with its Retry button and a "Connecting..." card, and both start
 * hidden. The OfflineChecker gets references to both panels and the address to check, Retry calls
 * back into it, and the hub is given the finished checker.
 */
#include "startup/ConnectivityWatch.h"

#include <utility>

#include "core/ServiceManager.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"

namespace startup {

namespace {

using namespace engine;

GameObject& Panel(const std::string& name, Transform& parent, Color tint) {
  GameObject& go = GameObject::Create(name, &parent);
  go.AddComponent<RectTransform>().StretchToParent();
  go.AddComponent<Image>().color = tint;  // takes touches: the game behind it waits
  return go;
}

// Adds the RectTransform without looking for one, so `go` must not have one yet. Position is
// measured from the parent's centre.
RectTransform& Placed(GameObject& go, Vector2 position, Vector2 size) {
  auto& rt = go.AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  return rt;
}

// The text box is 860 units wide and twice the font size high: a 64-unit title gets 860 by 128.
Text& Label(const std::string& name, Transform& parent, Vector2 position, const std::string& text, float size,
            bool bold) {
  GameObject& go = GameObject::Create(name, &parent);
  Placed(go, position, {860.0f, size * 2.0f});
  auto& t = go.AddComponent<Text>();
  t.text = text;
  t.fontSize = size;
  t.bold = bold;
  t.color = Color{0.2f, 0.2f, 0.25f, 1.0f};
  return t;
}

}  // namespace

OfflineChecker& BuildConnectivityWatch(GameObject& hubRoot, ServiceManager& hub, std::string checkAddress) {
  Engine& e = Engine::Current();
  e.BeginBuild();
  GameObject& canvasObject = GameObject::Create("ConnectivityCanvas", &hubRoot.transform());
  canvasObject.AddComponent<RectTransform>();
  canvasObject.AddComponent<Canvas>().sortingOrder = kConnectivitySortingOrder;
  auto& scaler = canvasObject.AddComponent<CanvasScaler>();
  scaler.referenceResolution = {1080.0f, 1920.0f};
  scaler.matchWidthOrHeight = 1.0f;

  GameObject& noNetwork = Panel("NoNetworkPanel", canvasObject.transform(), Color{0.0f, 0.0f, 0.0f, 0.6f});
  GameObject& card = GameObject::Create("Card", &noNetwork.transform());
  // The card reaches 320 units above and below its centre. The title covers 126 to 254, the
  // message -4 to 84 and the button -255 to -105, so they do not overlap; a larger font or another
  // line means moving them.
  Placed(card, {0.0f, 0.0f}, {920.0f, 640.0f});
  card.AddComponent<Image>().color = Color{0.98f, 0.96f, 0.90f, 1.0f};
  Label("Title", card.transform(), {0.0f, 190.0f}, "No internet connection", 64.0f, true);
  Label("Message", card.transform(), {0.0f, 40.0f}, "Check your connection and try again.", 44.0f, false);
  GameObject& retry = GameObject::Create("RetryButton", &card.transform());
  Placed(retry, {0.0f, -180.0f}, {420.0f, 150.0f});
  retry.AddComponent<Image>().color = Color{0.36f, 0.62f, 0.95f, 1.0f};
  auto& retryButton = retry.AddComponent<Button>();
  Label("Label", retry.transform(), {0.0f, 0.0f}, "Retry", 56.0f, true);

  // Retry's "Connecting..." sits on a card of its own over the no-network card, which it hides.
  GameObject& loading = Panel("NetworkLoadingPanel", canvasObject.transform(), Color{0.0f, 0.0f, 0.0f, 0.0f});
  // Same size, place and opaque colour as the no-network card, so it covers that card exactly. Its
  // panel is fully transparent, as a second tint would darken the screen further.
  GameObject& loadingCard = GameObject::Create("Card", &loading.transform());
  Placed(loadingCard, {0.0f, 0.0f}, {920.0f, 640.0f});
  loadingCard.AddComponent<Image>().color = Color{0.98f, 0.96f, 0.90f, 1.0f};
  Label("Message", loadingCard.transform(), {0.0f, 0.0f}, "Connecting...", 56.0f, true);

  // The checker sits on an object beside the canvas, not on a panel, so hiding the panels does not
  // deactivate it.
  auto& checker = GameObject::Create("OfflineChecker", &hubRoot.transform()).AddComponent<OfflineChecker>();
  checker.checkAddress = std::move(checkAddress);
  checker.noNetWork = &noNetwork;
  checker.loadingPanel = &loading;
  // The button's handler keeps a Ref, so a press after the checker is gone does nothing.
  Ref<OfflineChecker> target = &checker;
  retryButton.onClick.Add([target] {
    if (OfflineChecker* c = target.Get()) c->ClickOnRetry();
  });
  noNetwork.SetActive(false);
  loading.SetActive(false);
  hub.offlineChecker = &checker;
  e.EndBuild();
  return checker;
}

}  // namespace startup
