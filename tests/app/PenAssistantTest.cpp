// Assist mode headless: a finger held on the play field and lifted only to pick the first colour
// finishes the first shipped level when assist is on, and with assist off the same held finger
// traces no further than the first outline's end (an outline completes only once the pad is let
// go) and paints nothing.

#include <gtest/gtest.h>

#include "ShippedLevelFixture.h"
#include "app/PenAssistant.h"
#include "assets/AssetLoader.h"
#include "core/Character.h"
#include "core/DrawOutline.h"
#include "core/ServiceManager.h"
#include "core/UIManager.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "progression/LevelManager.h"
#include "scenes/CharacterTemplate.h"
#include "scenes/GameConfig.h"
#include "scenes/GameplayScene.h"
#include "scenes/ObjectNames.h"
#include "scenes/ServiceHub.h"
#include "state/CharacterData.h"
#include "state/PlayOptions.h"
#include "state/PrefKeys.h"

namespace {

class PenAssistantTest : public ShippedLevelFixture {
 protected:
  // The pad's centre on the screen.
  engine::Vector2 PadCentre() const {
    engine::GameObject* pad = engine::GameObject::Find(scenes::names::kSwipePad);
    const auto* rt = pad ? pad->GetComponent<engine::RectTransform>() : nullptr;
    const engine::Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (!rt || !canvas) return {270.0f, 480.0f};
    return rt->CanvasRect().center() * canvas->scaleFactor();
  }
  static bool Finished() {
    const UIManager* ui = ServiceManager::CurrentUIManager();
    return ui && ui->CompleteScreen && ui->CompleteScreen->activeInHierarchy();
  }
  static bool PaletteUp() {
    const UIManager* ui = ServiceManager::CurrentUIManager();
    return ui && ui->ColorsPallet && ui->ColorsPallet->activeInHierarchy();
  }
  // Plays with the finger held, lifted only to pick the first colour, for up to `seconds`.
  bool PlayHeld(app::PenAssistant& assistant, float seconds) {
    Seconds(2.0f);  // the level comes in
    bool down = false;
    return E().RunUntil(
        [&] {
          if (PaletteUp()) {
            if (down) E().input().PointerUp(0);
            down = false;
            if (UIManager* ui = ServiceManager::CurrentUIManager()) ui->SelectColor(0);
          } else if (!down) {
            E().input().PointerDown(0, PadCentre());
            down = true;
          }
          assistant.BeforeFrame();
          return Finished();
        },
        seconds, kStep);
  }
};

TEST_F(PenAssistantTest, WithAssistOnAHeldFingerFinishesTheLevel) {
  PlayOptions::Set(PlayOption::Assist, true);
  app::PenAssistant assistant;
  ASSERT_TRUE(PlayHeld(assistant, 300.0f));
}

TEST_F(PenAssistantTest, WithAssistOffAHeldFingerStopsAtTheFirstOutlinesEnd) {
  app::PenAssistant assistant;
  EXPECT_FALSE(PlayHeld(assistant, 40.0f));
  LevelManager* level = LevelManager::Current();
  ASSERT_TRUE(level && level->currentCharacter && level->currentCharacter->outlines);
  EXPECT_EQ(level->currentCharacter->outlines->index, 0);
  EXPECT_TRUE(level->currentCharacter->outlines->hasReached);
}

}  // namespace
