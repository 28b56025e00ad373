// Paint textures through a real level: a region holds one only while it is being painted, so a
// level never has two alive and none is left once its regions are filled.

#include <algorithm>

#include "app/AutoplayBot.h"
#include "assets/AssetLoader.h"
#include "core/Character.h"
#include "core/PaintArea.h"
#include "core/PaintColors.h"
#include "engine/SceneManager.h"
#include "progression/LevelManager.h"
#include "scenes/CharacterTemplate.h"
#include "scenes/DemoContent.h"
#include "scenes/GameConfig.h"
#include "scenes/GameplayScene.h"
#include "scenes/ServiceHub.h"
#include "support/GameTest.h"

namespace {

class PaintTextureLifetimeTest : public GameTest {
 protected:
  PaintTextureLifetimeTest() {
    scenes::InstallCharacterTemplates();
    scenes::Config().catalogue = scenes::RegisterDemoCatalogue();
    E().RegisterScene(scenes::kGameplaySceneName, scenes::BuildGameplayScene);
    scenes::BuildServiceHub();
    engine::SceneManager::LoadScene(scenes::kGameplaySceneName);
  }

  // Regions of the current character that hold a paint texture now.
  static int LiveTextures() {
    ServiceManager* hub = ServiceManager::instance.Get();
    Character* character = hub && hub->level ? hub->level->currentCharacter.Get() : nullptr;
    PaintColors* painter = character ? character->paintAreas.Get() : nullptr;
    if (!painter) return 0;
    return static_cast<int>(std::count_if(painter->PaintAreas.begin(), painter->PaintAreas.end(), [](const auto& area) {
      return area && area->paintable && area->paintable->HasTexture();
    }));
  }
};

TEST_F(PaintTextureLifetimeTest, ALevelKeepsAtMostOneTextureAndNoneOnceFilled) {
  AutoplayBot bot(E());
  int most = 0, framesWithTexture = 0;
  ASSERT_TRUE(bot.PlayUntil(
      [&] {
        const int live = LiveTextures();
        most = std::max(most, live);
        framesWithTexture += live > 0 ? 1 : 0;
        return bot.levelsCompleted() == 1;
      },
      400.0f, kStep))
      << "stuck " << bot.PhaseName();
  EXPECT_EQ(most, 1);
  EXPECT_GT(framesWithTexture, 120);  // the regions really were painted into textures
  // Strokes still blooming when a region is filled must not bring its texture back.
  E().RunFrames(240, kStep);
  EXPECT_EQ(LiveTextures(), 0);
}

}  // namespace
