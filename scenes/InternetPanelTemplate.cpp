/*
 * Builds the popup as one tree, with a canvas at the root, a cover under it and a card on the
 * cover, and registers the builder under the popup's path. Registering builds nothing. The retry
 * button is bound to the panel component on the root, so that component has to be added before the
 * button is made.
 */
#include "scenes/InternetPanelTemplate.h"

#include "engine/Resources.h"
#include "monetization/NoInternetPanel.h"
#include "scenes/ObjectNames.h"
#include "scenes/ScenePieces.h"
#include "scenes/UiBuilder.h"

namespace scenes {

namespace {

using namespace engine;

void BuildInternetPanel(GameObject& root) {
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>().sortingOrder = kInternetPanelSortingOrder;
  auto& scaler = root.AddComponent<CanvasScaler>();
  scaler.referenceResolution = {1080.0f, 1920.0f};
  // At 1 the canvas scales by height alone: 1920 units span the screen's height, and the width in
  // units follows from the aspect ratio.
  scaler.matchWidthOrHeight = 1.0f;
  auto& panel = root.AddComponent<NoInternetPanel>();

  // The frozen game shows through, dimmed; the cover's image takes its touches.
  GameObject& cover = ui::MakePanel("InternetCover", root.transform(), palette::kShade, true);
  Image& card = ui::MakeImage("InternetCard", cover.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {920.0f, 640.0f},
                              Color::White(), "card");
  card.raycastTarget = false;
  Text& title = ui::MakeText("InternetTitle", card.transform(), {0.5f, 0.5f}, {0.0f, 190.0f}, {860.0f, 120.0f},
                             "No Internet Connection", 60.0f);
  title.color = palette::kInk;
  title.bold = true;
  ui::MakeText("InternetMessage", card.transform(), {0.5f, 0.5f}, {0.0f, 50.0f}, {860.0f, 90.0f},
               "Turn on Wi-Fi or mobile data.", 44.0f);
  ui::MakeButton(names::kInternetRetryButton, card.transform(), {0.5f, 0.5f}, {0.0f, -170.0f}, {420.0f, 150.0f},
                 palette::kAccent, "Retry", Call(panel, &NoInternetPanel::Panel_RetryBtn));
}

}  // namespace

void RegisterInternetPanelTemplate() { Resources::Register(kInternetPanelPath, "InternetPanel", BuildInternetPanel); }

}  // namespace scenes
