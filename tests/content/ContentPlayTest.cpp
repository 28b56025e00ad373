// The shipped characters in the gameplay scene: each loads from the built content folder with
// its outlines and regions, and the first level plays through under the autoplay bot.

#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "assets/AssetLoader.h"
#include "assets/CharacterAsset.h"
#include "core/Character.h"
#include "core/DrawOutline.h"
#include "core/OutlinePath.h"
#include "core/PaintColors.h"
#include "engine/SceneManager.h"
#include "progression/LevelManager.h"
#include "scenes/CharacterTemplate.h"
#include "scenes/GameConfig.h"
#include "scenes/GameplayScene.h"
#include "scenes/ServiceHub.h"
#include "state/CharacterData.h"
#include "state/PrefKeys.h"
#include "support/GameTest.h"

namespace {

using prefs::PlayerPrefs;

const std::string kContentDir = TP_CONTENT_DIR;

// Uses a non-fatal failure because fatal checks need a function that returns void. The test is
// marked failed, and the caller still gets whatever was read.
std::vector<CharacterData> ShippedCatalogue() {
  std::string error;
  auto catalogue = state::ReadCatalogue(kContentDir + "/catalogue.json", &error);
  if (!error.empty()) ADD_FAILURE() << error;
  return catalogue;
}

// CharacterPath is dereferenced unchecked, so callers must first make sure it is set. A template
// that can't be read fails the test and gives an empty asset, with no outlines or regions.
assets::CharacterAsset ShippedTemplate(const CharacterData& entry) {
  std::string error;
  auto asset = assets::ReadCharacterAsset(kContentDir + "/" + *entry.CharacterPath + ".prefab", &error);
  if (!asset) ADD_FAILURE() << error;
  return asset ? *asset : assets::CharacterAsset{};
}

class ContentPlayTest : public GameTest {
 protected:
  ContentPlayTest() {
    assets::AssetLoader::SetContentDirectory(kContentDir);
    scenes::InstallCharacterTemplates();
    scenes::Config().catalogue = ShippedCatalogue();
    E().RegisterScene(scenes::kGameplaySceneName, scenes::BuildGameplayScene);
  }
  // The configuration outlives the fixture, so the catalogue is emptied to keep it out of later
  // tests.
  ~ContentPlayTest() override { scenes::Config().catalogue.clear(); }

  // Starts the gameplay scene at catalogue entry `index` and waits for its character.
  Character* StartAt(int index) {
    // The level number counts from one and the character id from zero: entry 0 is stored as level
    // 1, character 0. Both are stored before the scene is loaded.
    PlayerPrefs::SetInt(PrefKeys::SET_LEVEL_NUM, index + 1);
    PlayerPrefs::SetInt(PrefKeys::CHARACTER_ID, index);
    scenes::BuildServiceHub();
    engine::SceneManager::LoadScene(scenes::kGameplaySceneName);
    // Steps the engine for up to 5 s of game time. The level is tested first because there may be
    // none yet; on a timeout the caller gets null.
    const bool loaded = E().RunUntil([&] { return Level() && Level()->currentCharacter; }, 5.0f, kStep);
    return loaded ? Level()->currentCharacter.Get() : nullptr;
  }
  LevelManager* Level() { return LevelManager::Current(); }
};

TEST_F(ContentPlayTest, EachCatalogueCharacterLoadsWithItsOutlinesAndRegions) {
  const auto catalogue = scenes::Config().catalogue;
  ASSERT_GE(catalogue.size(), 12u);
  // One engine per character, as the game has when it starts at that level.
  for (std::size_t i = 0; i < catalogue.size(); ++i) {
    // Both optionals are dereferenced below, so a gap in the catalogue must stop the test here.
    ASSERT_TRUE(catalogue[i].CharacterPath && catalogue[i].name) << "entry " << i;
    SCOPED_TRACE(*catalogue[i].CharacterPath);
    // The first turn uses the engine the fixture made. Later turns end the tweens and services of
    // the old engine before destroying it.
    if (i > 0) {
      tween::TweenEngine::Main().KillAll();
      ServiceManager::instance.Reset();
      // Destroys the old engine before the next is constructed. Assigning the new one directly
      // would have both alive at once.
      engine_.reset();
      engine_ = std::make_unique<engine::Engine>();
      runtime::ConnectPlatformServices(*engine_);
      // Scenes are registered with an engine, so the new one needs this again; the content
      // directory and catalogue carry over.
      E().RegisterScene(scenes::kGameplaySceneName, scenes::BuildGameplayScene);
    }
    const auto asset = ShippedTemplate(catalogue[i]);
    Character* character = StartAt(static_cast<int>(i));
    ASSERT_NE(character, nullptr) << "not loaded";
    ASSERT_TRUE(character->outlines);
    ASSERT_TRUE(character->paintAreas);
    EXPECT_EQ(character->outlines->Outlines.size(), asset.outlines.size());
    EXPECT_EQ(character->paintAreas->PaintAreas.size(), asset.regions.size());
    ASSERT_TRUE(Level()->characterName);
    EXPECT_EQ(Level()->characterName->text, *catalogue[i].name);
  }
}

TEST_F(ContentPlayTest, TheBotPlaysTheFirstCatalogueLevelToTheEnd) {
  const auto catalogue = scenes::Config().catalogue;
  ASSERT_FALSE(catalogue.empty());
  ASSERT_TRUE(catalogue.front().CharacterPath);
  const auto asset = ShippedTemplate(catalogue.front());
  ASSERT_NE(StartAt(0), nullptr);

  AutoplayBot bot(E());
  // The 400 s are a limit in game time, so a bot that gets stuck ends the test, and the message
  // tells its phase and progress.
  const bool done = bot.PlayUntil([&] { return bot.levelsCompleted() == 1; }, 400.0f, kStep);
  ASSERT_TRUE(done) << "stuck " << bot.PhaseName() << " after " << bot.outlinesTraced() << " outlines, "
                    << bot.regionsPainted() << " regions";
  // The expected counts come from the template file itself, so a level that ends early or repeats
  // a step is noticed.
  EXPECT_EQ(bot.outlinesTraced(), static_cast<int>(asset.outlines.size()));
  EXPECT_EQ(bot.regionsPainted(), static_cast<int>(asset.regions.size()));
}

}  // namespace
