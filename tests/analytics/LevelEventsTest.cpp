// The level flow's events as the services receive them, for levels of one, two and three digits.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "progression/LevelTestSupport.h"

namespace levels_test {
namespace {

TEST_F(LevelTest, StartSkipAndNextReportTheLevelPaddedForFirebaseAndPlainElsewhere) {
  struct Case {
    int level;
    bool skip;  // else the next step of the pen-progress panel
    std::vector<std::string> firebase;
    const char* word;
    const char* design;
  };
  const std::vector<Case> cases = {
      {5, true, {"Level_Started_05", "Skip_Tapped05"}, "Skip", "Level_5_Skip"},
      {12, true, {"Level_Started_12", "Skip_Tapped12"}, "Skip", "Level_12_Skip"},
      {123, true, {"Level_Started_123", "Skip_Tapped123"}, "Skip", "Level_123_Skip"},
      {5, false, {"Level_Started_05", "Next_Tapped_05"}, "Next", "Level_5_Next"},
      {12, false, {"Level_Started_12", "Next_Tapped_12"}, "Next", "Level_12_Next"},
      {123, false, {"Level_Started_123", "Next_Tapped_123"}, "Next", "Level_123_Next"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("level {} {}", c.level, c.word));
    records_->Clear();
    SetInt(PrefKeys::SET_LEVEL_NUM, c.level);
    SetInt(PrefKeys::CHARACTER_ID, 2);
    StartLevel();
    Seconds(1.55f);  // past the button's one-second gate and the ads manager's 1.5 s of the case before
    if (c.skip)
      level->SkipCharacter();  // rewarded: the step runs in the reward
    else
      level->LoadNextCharacterFromPenProgressPanel();
    RunThroughReload();

    auto& r = ServiceRecords::Current();
    std::vector<std::string> names;  // the game's events; the rewarded video's impression aside
    for (const auto& name : r.FirebaseNames())
      if (name != "ad_impression") names.push_back(name);
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 2), c.firebase);
    std::vector<std::string> metrica;
    for (const auto& e : r.appmetrica().Entries("reportEvent"))
      if (e["name"] == "GameData") metrica.push_back(e["value"]);
    ASSERT_GE(metrica.size(), 2u);
    EXPECT_EQ(metrica[0], fmt::format(R"({{"Level_{}":"Start"}})", c.level));
    EXPECT_EQ(metrica[1], fmt::format(R"({{"Level_{}":"{}"}})", c.level, c.word));
    std::vector<std::string> ga;
    for (const auto& e : r.gameanalytics().Entries()) {
      if (e["op"] == "progression")
        ga.push_back(e["status"].get<std::string>() + " " + e["progression01"].get<std::string>());
      if (e["op"] == "design") ga.push_back(e["eventId"]);
    }
    ASSERT_GE(ga.size(), 2u);
    EXPECT_EQ(ga[0], fmt::format("Start Level_{}", c.level));
    EXPECT_EQ(ga[1], c.design);
  }
}

}  // namespace
}  // namespace levels_test
