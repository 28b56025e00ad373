/*
 * Builds a panel of buttons over one TestAds component, and a tab that opens it. The operations
 * come from a table of labels and member handlers that a loop lays out in two columns. The tab and
 * the close button only switch the panel object on and off, so the component on it and its reward
 * counter survive closing.
 */
#include "scenes/AdTestPanel.h"

#include <cstddef>
#include <iterator>

#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "monetization/TestAds.h"
#include "scenes/ObjectNames.h"
#include "scenes/ScenePieces.h"
#include "scenes/UiBuilder.h"

namespace scenes {

namespace {

using namespace engine;

struct Operation {
  const char* label;
  void (TestAds::*handler)();
};

// Two columns, in the order a tester works through them: full-screen ads, banner, MREC, the rest.
const Operation kOperations[] = {
    {"Interstitial", &TestAds::ShowInterstitial}, {"Rewarded", &TestAds::ShowRewarded},
    {"App-open", &TestAds::ShowAppOpen},          {"Privacy policy", &TestAds::ShowPrivacyPolicy},
    {"Show banner", &TestAds::BannerShow},        {"Show MREC", &TestAds::MrecShow},
    {"Hide banner", &TestAds::BannerHide},        {"Hide MREC", &TestAds::MrecHide},
    {"Destroy banner", &TestAds::BannerDestroy},  {"Destroy MREC", &TestAds::MrecDestroy},
    {"Reload scene", &TestAds::ReloadScene},
};

// The returned callback holds a Ref and not the reference itself, so a click after the target is
// destroyed does nothing.
std::function<void()> SetActive(GameObject& target, bool active) {
  return [ref = Ref<GameObject>(&target), active] {
    if (GameObject* go = ref.Get()) go->SetActive(active);
  };
}

}  // namespace

void BuildAdTestPanel(Transform& canvas, Transform& overlay) {
  GameObject& panel = ui::MakePanel(names::kAdTestPanel, overlay, palette::kShade, false);
  auto& tests = panel.AddComponent<TestAds>();
  Image& card = ui::MakeImage("AdTestCard", panel.transform(), {0.5f, 0.5f}, {0.0f, -30.0f}, {1000.0f, 1300.0f},
                              Color::White(), "card");
  card.raycastTarget = false;
  Text& title = ui::MakeText("AdTestTitle", panel.transform(), {0.5f, 0.5f}, {0.0f, 540.0f}, {900.0f, 100.0f},
                             "Ad test panel", 64.0f);
  title.bold = true;
  tests.RewardCounter = &ui::MakeText(names::kRewardCounter, panel.transform(), {0.5f, 0.5f}, {0.0f, 440.0f},
                                      {900.0f, 70.0f}, "Reward Count : 0", 44.0f);
  for (std::size_t i = 0; i < std::size(kOperations); ++i) {
    const std::size_t column = i % 2, row = i / 2;
    const float x = column == 0 ? -235.0f : 235.0f;
    // Index 3, "Privacy policy", is column 1 of row 1: x 235, y 300 - 165 = 135.
    const float y = 300.0f - 165.0f * static_cast<float>(row);
    ui::MakeButton(kOperations[i].label, panel.transform(), {0.5f, 0.5f}, {x, y}, {440.0f, 150.0f}, palette::kAccent,
                   kOperations[i].label, Call(tests, kOperations[i].handler));
  }
  // Fills the cell the eleven operations leave free: index 11 would be column 1 of row 5, so x 235
  // and y 300 - 165 * 5 = -525. A twelfth operation would land on this button.
  ui::MakeButton("AdTestClose", panel.transform(), {0.5f, 0.5f}, {235.0f, -525.0f}, {440.0f, 150.0f}, palette::kGood,
                 "Close", SetActive(panel, false));
  ui::MakeButton(names::kAdTestTab, canvas, {0.0f, 1.0f}, {150.0f, -270.0f}, {260.0f, 90.0f},
                 Color{0.55f, 0.55f, 0.65f, 1.0f}, "Ad tests", SetActive(panel, true));
}

}  // namespace scenes
