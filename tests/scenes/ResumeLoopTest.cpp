// A level left mid-way and started again in the gameplay scene, played by the bot through the
// input layer: it comes back where it was left, its reports are not made again, and a level left
// on its completion screen comes back to that screen and goes on to the next level.

#include <string>

#include "app/AutoplayBot.h"
#include "core/Character.h"
#include "core/ColorPercentage.h"
#include "core/PaintColors.h"
#include "core/UIManager.h"
#include "engine/SceneManager.h"
#include "progression/LevelManager.h"
#include "progression/LevelResume.h"
#include "scenes/CharacterTemplate.h"
#include "scenes/DemoContent.h"
#include "scenes/GameConfig.h"
#include "scenes/GameplayScene.h"
#include "scenes/ServiceHub.h"
#include "state/PrefKeys.h"
#include "support/GameTest.h"

namespace {

using prefs::PlayerPrefs;

class ResumeLoopTest : public GameTest {
 protected:
  ResumeLoopTest() {
    scenes::InstallCharacterTemplates();
    scenes::Config().catalogue = scenes::RegisterDemoCatalogue();
    E().RegisterScene(scenes::kGameplaySceneName, scenes::BuildGameplayScene);
    scenes::BuildServiceHub();
    engine::SceneManager::LoadScene(scenes::kGameplaySceneName);
  }

  bool Play(const std::function<bool()>& until, float seconds) { return bot_.PlayUntil(until, seconds, kStep); }
  static LevelManager* Level() { return LevelManager::Current(); }
  static progression::LevelResume* Watcher() {
    LevelManager* level = Level();
    Character* c = level ? level->currentCharacter.Get() : nullptr;
    return c ? c->gameObject().GetComponent<progression::LevelResume>() : nullptr;
  }
  // Leaves the level as going to a mural does, and plays until it is back and restored.
  progression::LevelResume& LeaveAndComeBack() {
    const engine::Ref<progression::LevelResume> left = Watcher();
    engine::SceneManager::LoadScene(scenes::kGameplaySceneName);
    EXPECT_TRUE(Play(
        [&] {
          progression::LevelResume* w = Watcher();
          return w && w != left.Get() && !w->IsRestoring();
        },
        20.0f));
    return *Watcher();
  }
  // Lines of every analytics service that hold the text.
  int Lines(const std::string& text) {
    int n = 0;
    for (auto* log : {&records_->firebase(), &records_->appmetrica(), &records_->gameanalytics()})
      for (const auto& line : log->Lines()) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

  AutoplayBot bot_{E()};
};

TEST_F(ResumeLoopTest, ALevelLeftWhilePaintingAndOnItsCompletionScreenComesBackWithoutReportingAgain) {
  // Into the second region, with some paint on it.
  ASSERT_TRUE(Play(
      [&] {
        progression::LevelResume* w = Watcher();
        if (!w) return false;
        const progression::ResumeRecord now = w->Capture(false);
        return now.completedRegions.size() == 1 && now.picked &&
               ServiceManager::CurrentUIManager()->percentageCalculator->Ratio() > 0.2f;
      },
      300.0f))
      << bot_.PhaseName();
  const progression::ResumeRecord left = Watcher()->Capture(true);
  const int started = Lines("Level_Started_01"), outlines = Lines("Outline_Complete");
  const int picks = Lines("Color_Selected");
  ASSERT_GT(started, 0);
  ASSERT_GT(outlines, 0);
  ASSERT_GT(picks, 0);

  progression::LevelResume& back = LeaveAndComeBack();
  ASSERT_TRUE(back.Resumed());
  const progression::ResumeRecord now = back.Capture(true);
  EXPECT_TRUE(now.SameProgress(left));
  EXPECT_EQ(now.paintData, left.paintData);
  // The start is reported as at every start; the outlines and the first pick are not again.
  EXPECT_EQ(Lines("Level_Started_01"), 2 * started);
  EXPECT_EQ(Lines("Outline_Complete"), outlines);
  EXPECT_EQ(Lines("Color_Selected"), picks);

  // On to the completion screen, and away from it.
  ASSERT_TRUE(Play([&] { return bot_.levelsCompleted() == 1; }, 300.0f)) << bot_.PhaseName();
  const int completed = Lines("Level_Completed_01");
  ASSERT_GT(completed, 0);
  progression::LevelResume& finished = LeaveAndComeBack();
  ASSERT_TRUE(finished.Resumed());
  const int regions = static_cast<int>(Level()->currentCharacter->paintAreas->PaintAreas.size());
  EXPECT_EQ(static_cast<int>(finished.Capture(false).completedRegions.size()), regions);
  UIManager* ui = ServiceManager::CurrentUIManager();
  EXPECT_TRUE(ui->IsLevelFinished());
  ASSERT_TRUE(Play([&] { return ui->CompleteScreen->activeInHierarchy(); }, 5.0f));
  EXPECT_EQ(Lines("Level_Completed_01"), completed);

  // Its next step goes on to level 2, whose own record replaces the old one.
  ASSERT_TRUE(Play([&] { return PlayerPrefs::GetInt(PrefKeys::CHARACTER_ID, 0) == 1; }, 60.0f)) << bot_.PhaseName();
  ASSERT_TRUE(Play([&] { return bot_.phase() == AutoplayBot::Phase::Tracing; }, 30.0f));
  ASSERT_TRUE(Play([&] { return PlayerPrefs::HasKey(PrefKeys::ResumeLevel); }, 5.0f));
  std::string error;
  const auto record = progression::DecodeResumeRecord(PlayerPrefs::GetString(PrefKeys::ResumeLevel), error);
  ASSERT_TRUE(record) << error;
  EXPECT_EQ(record->level, 2);
  EXPECT_EQ(record->outlinesTraced, 0);
  EXPECT_TRUE(record->completedRegions.empty());
}

}  // namespace
