// Controls a screen covers: dimmed and not pressable while it shows, as they were once it goes.

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "presentation/DimmedWhileShown.h"
#include "support/GameTest.h"

namespace {

class DimmedWhileShownTest : public GameTest {};

TEST_F(DimmedWhileShownTest, CoveredControlsAreDimmedAndRefusePressesOnlyWhileTheScreenShows) {
  E().BeginBuild();
  auto& control = engine::GameObject::Create("Skip");
  control.AddComponent<engine::RectTransform>();
  auto& face = control.AddComponent<engine::Image>();
  // A starting alpha other than 1 lets the later checks tell scaling from overwriting, and
  // restoring the old value from resetting to opaque.
  face.SetAlpha(0.8f);
  auto& button = control.AddComponent<engine::Button>();
  auto& already = engine::GameObject::Create("Off").AddComponent<engine::Button>();
  already.interactable = false;  // switched off by someone else: stays off afterwards
  auto& screen = engine::GameObject::Create("CompleteScreen");
  screen.SetActive(false);
  // The component sits on the screen object itself, so the SetActive calls on the screen below are
  // all the test uses to switch the dimming.
  auto& dim = screen.AddComponent<presentation::DimmedWhileShown>();
  dim.controls = {&button, &already};
  dim.pictures = {&face};
  E().EndBuild();
  Frames(1);
  EXPECT_TRUE(button.interactable);
  EXPECT_FLOAT_EQ(face.alpha(), 0.8f);

  screen.SetActive(true);
  Frames(1);
  EXPECT_FALSE(button.interactable);
  // Dimming multiplies the picture's own alpha: 0.8 * 0.4 = 0.32, not a flat 0.4.
  EXPECT_FLOAT_EQ(face.alpha(), 0.8f * 0.4f);

  screen.SetActive(false);
  Frames(1);
  EXPECT_TRUE(button.interactable);
  // Fails if hiding the screen simply enabled every listed control instead of bringing back each
  // one's earlier state.
  EXPECT_FALSE(already.interactable);
  EXPECT_FLOAT_EQ(face.alpha(), 0.8f);
}

}  // namespace
