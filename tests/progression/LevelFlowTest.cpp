// The level sequence: start, counters and their wrap, the level label, the rewarded skip and the
// button hints.

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <string>

#include "LevelTestSupport.h"

namespace levels_test {
namespace {

// The signed z angle of a button, so a rest at 0 does not read as 360.
float ZAngle(const engine::RectTransform& button) {
  float z = button.transform().localEulerAngles().z;
  return z > 180.0f ? z - 360.0f : z;
}

std::string ExpectedLabel(int level) {
  return level < 10 ? "LEVEL 0" + std::to_string(level) : "LEVEL " + std::to_string(level);
}

TEST_F(LevelTest, AFirstLaunchWalksTheCatalogueAndWrapsToTheFirstLevel) {
  StartLevel();
  EXPECT_EQ(levelLabel->text, "LEVEL 01");
  EXPECT_EQ(GetInt(PrefKeys::SET_LEVEL_NUM), 1);  // the label stores what it shows
  ASSERT_TRUE(level->currentCharacter);
  EXPECT_EQ(level->characterName->text, "Character 0");
  EXPECT_TRUE(HasEvent("Level_Started_01"));
  EXPECT_EQ(RequestCount("banner"), 1);
  EXPECT_EQ(engine::Application::targetFrameRate(), 120);

  for (int step = 1; step <= kCatalogue; ++step) {
    const int shownBefore = step;  // the level being left
    level->LoadNextCharacterFromPenProgressPanel();
    RunThroughReload();
    const int expectedLevel = step < kCatalogue ? step + 1 : 1;
    const int expectedCharacter = step < kCatalogue ? step : 0;
    EXPECT_EQ(levelLabel->text, ExpectedLabel(expectedLevel)) << "after next step " << step;
    EXPECT_EQ(GetInt(PrefKeys::CHARACTER_ID), expectedCharacter) << "after next step " << step;
    EXPECT_EQ(level->characterName->text, "Character " + std::to_string(expectedCharacter));
    EXPECT_TRUE(HasEvent(fmt::format("Next_Tapped_{:02}", shownBefore)));
  }
  EXPECT_EQ(RequestCount("interstitial"), kCatalogue);
  // Not a static ad: MAX, which static ads skip, served every one.
  EXPECT_EQ(ads_test::Shows("interstitial", "max"), kCatalogue);
  EXPECT_EQ(LastPlacement(), "interstitial");
}

TEST_F(LevelTest, TheLabelPadsSmallLevelsAndStoresTheShownNumber) {
  struct Case {
    int level;
    const char* text;
    int stored;
  };
  auto& label = AddUi<engine::Text>("Label");
  auto& number = label.gameObject().AddComponent<LevelNumber>();
  number.levelText = &label;
  for (const Case& c : {Case{7, "LEVEL 07", 7}, Case{9, "LEVEL 09", 9}, Case{10, "LEVEL 10", 10},
                        Case{12, "LEVEL 12", 12}, Case{100, "LEVEL 100", 100}, Case{0, "LEVEL 01", 1}}) {
    LevelTextDelegates::changeLevelText().Invoke(c.level);
    EXPECT_EQ(label.text, c.text) << c.level;
    EXPECT_EQ(GetInt(PrefKeys::SET_LEVEL_NUM), c.stored) << c.level;
  }
  // A disabled label no longer hears the level number.
  label.gameObject().SetActive(false);
  LevelTextDelegates::changeLevelText().Invoke(5);
  EXPECT_EQ(label.text, "LEVEL 01");
  EXPECT_EQ(LevelTextDelegates::changeLevelText().Count(), 0);
}

TEST_F(LevelTest, SkipIsGatedForASecondAndAdvancesOnlyWhenTheRewardIsEarned) {
  SetInt(PrefKeys::SET_LEVEL_NUM, 4);
  SetInt(PrefKeys::CHARACTER_ID, 3);
  StartLevel();
  ads_test::CloseNextRewardedEarly(*ads);
  level->SkipCharacter();
  level->SkipCharacter();  // within the second: ignored
  EXPECT_EQ(RequestCount("rewarded"), 1);
  Seconds(1.55f);                                 // past the game's second and the ads manager's 1.5 s of real time
  EXPECT_EQ(GetInt(PrefKeys::SET_LEVEL_NUM), 4);  // no reward, no step
  ads_test::CloseNextRewardedEarly(*ads);
  level->SkipCharacter();
  EXPECT_EQ(RequestCount("rewarded"), 2);
  EXPECT_EQ(LastPlacement(), "rewarded");

  Seconds(1.55f);
  level->SkipCharacter();
  RunThroughReload();
  EXPECT_EQ(RequestCount("rewarded"), 3);
  EXPECT_EQ(RequestCount("interstitial"), 0);  // the rewarded skip shows no interstitial
  EXPECT_TRUE(HasEvent("Skip_Tapped04"));
  EXPECT_EQ(GetInt(PrefKeys::SET_LEVEL_NUM), 5);
  EXPECT_EQ(GetInt(PrefKeys::CHARACTER_ID), 4);
  EXPECT_EQ(levelLabel->text, "LEVEL 05");
  EXPECT_EQ(level->characterName->text, "Character 4");
}

TEST_F(LevelTest, TheLastLevelOfAShortStoreWrapsBothCounters) {
  // A stored level past the catalogue (it was longer once) also starts again from level 1.
  SetInt(PrefKeys::SET_LEVEL_NUM, 14);
  SetInt(PrefKeys::CHARACTER_ID, kCatalogue - 1);
  StartLevel();
  level->LoadNextCharacterFromPenProgressPanel();
  RunThroughReload();
  EXPECT_EQ(GetInt(PrefKeys::SET_LEVEL_NUM), 1);
  EXPECT_EQ(GetInt(PrefKeys::CHARACTER_ID), 0);
  EXPECT_TRUE(HasEvent("Next_Tapped_14"));
}

// A level number below 1 in a damaged store is played, reported and stored as level 1, and the
// next step goes on to level 2: no event ever carries a minus sign or level 0.
TEST_F(LevelTest, AStoredLevelBelowOneStartsAgainFromLevelOne) {
  for (const int stored : {-5, 0, std::numeric_limits<int>::min()}) {
    SCOPED_TRACE(stored);
    SetInt(PrefKeys::SET_LEVEL_NUM, stored);
    StartLevel();
    EXPECT_EQ(GetInt(PrefKeys::SET_LEVEL_NUM), 1);
    EXPECT_TRUE(HasEvent("Level_Started_01"));
    EXPECT_FALSE(HasEvent(fmt::format("Level_Started_{:02}", stored)));
    level->LoadNextCharacterFromPenProgressPanel();
    RunThroughReload();
    EXPECT_TRUE(HasEvent("Next_Tapped_01"));
    EXPECT_EQ(GetInt(PrefKeys::SET_LEVEL_NUM), 2);
  }
}

struct ShakeCase {
  int level;
  bool gallery;
  bool pens;
};

class ShakeTest : public LevelTest, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(ShakeTest, TwoSecondsAfterTheStartTheHintButtonsShakeByLevel) {
  const ShakeCase c = GetParam();
  SetInt(PrefKeys::SET_LEVEL_NUM, c.level);
  StartLevel();
  Seconds(1.8f);
  EXPECT_FLOAT_EQ(ZAngle(*level->muralBtn), 0.0f);
  EXPECT_FLOAT_EQ(ZAngle(*level->penBtn), 0.0f);
  Seconds(0.3f);  // 2.1 s after the start
  EXPECT_EQ(ZAngle(*level->muralBtn) > 1.0f, c.gallery) << ZAngle(*level->muralBtn);
  EXPECT_EQ(ZAngle(*level->penBtn) > 1.0f, c.pens) << ZAngle(*level->penBtn);
  EXPECT_LE(ZAngle(*level->penBtn), LevelManager::rotateAngle + 1e-3f);

  // Six half-swings end at rest; after a 2 s pause one more round, then no more.
  Seconds(1.4f);  // 3.5 s
  EXPECT_NEAR(ZAngle(*level->penBtn), 0.0f, 1e-3f);
  Seconds(1.8f);  // 5.3 s
  EXPECT_EQ(std::fabs(ZAngle(*level->penBtn)) > 1.0f, c.pens);
  Seconds(1.5f);  // 6.8 s
  EXPECT_NEAR(ZAngle(*level->penBtn), 0.0f, 1e-3f);
  EXPECT_NEAR(ZAngle(*level->muralBtn), 0.0f, 1e-3f);
  for (int i = 0; i < 40; ++i) {  // the next 4 s stay at rest
    Seconds(0.1f);
    ASSERT_NEAR(ZAngle(*level->penBtn), 0.0f, 1e-3f) << "a third shake at step " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShakeTest,
                         ::testing::Values(ShakeCase{1, false, false}, ShakeCase{3, false, true},
                                           ShakeCase{5, false, true}, ShakeCase{6, true, true}));

TEST_F(LevelTest, DisablingTheLevelManagerStopsTheShake) {
  SetInt(PrefKeys::SET_LEVEL_NUM, 6);
  StartLevel();
  Seconds(2.1f);
  const float held = ZAngle(*level->penBtn);
  ASSERT_GT(held, 1.0f);
  level->gameObject().SetActive(false);
  Seconds(4.0f);  // through the pause and the second round
  EXPECT_FLOAT_EQ(ZAngle(*level->penBtn), held);
}

}  // namespace
}  // namespace levels_test
