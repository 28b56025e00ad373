// Pen progress between levels: the panel's display, the rewarded step and the next step.

#include "LevelTestSupport.h"

namespace levels_test {
namespace {

// The ordinary step adds 0.2, so the stored 0.8 is displayed as 0.8 + 0.2 = 1.0, a full pen.
// Opening the panel only previews that sum; the prefs change when the next step is taken.
TEST_F(LevelTest, StoredProgressOf08ShowsAFullPenAndTheNextStepEarnsIt) {
  SetFloat(PrefKeys::PenProgress, 0.8f);
  StartLevel();
  level->OpenPenProgressPanel();
  EXPECT_TRUE(level->penProgressPanel->activeSelf());
  EXPECT_FLOAT_EQ(GetFloat(PrefKeys::PenProgress), 0.8f);  // the display stores nothing
  EXPECT_TRUE(claimBtn->activeSelf());
  EXPECT_FALSE(nextBtn->activeSelf());
  EXPECT_EQ(LevelManager::currentPenID, 1);  // entry 0 carries pen 1
  EXPECT_EQ(progress->penObj->sprite, progress->pens[0].pen);
  EXPECT_EQ(progress->penMaskObj->sprite, progress->pens[0].penMask);
  // Half a second in, the count is still running; by 1.1 s it has ended.
  Seconds(0.5f);
  EXPECT_NE(progress->progressText->text, "100%");  // it counts up
  Seconds(0.6f);
  EXPECT_EQ(progress->progressText->text, "100%");
  EXPECT_FLOAT_EQ(progress->penObj->fillAmount, 1.0f);
  EXPECT_FALSE(nextBtn->activeSelf());
  Seconds(2.0f);  // 3 s after the display
  EXPECT_TRUE(nextBtn->activeSelf());

  level->LoadNextCharacterFromPenProgressPanel();
  RunThroughReload();
  // Completing the pen empties the stored progress and moves both the index and the unlocked total
  // on by one.
  EXPECT_FLOAT_EQ(GetFloat(PrefKeys::PenProgress), 0.0f);
  EXPECT_EQ(GetInt(PrefKeys::CurrentPenIndex), 1);
  EXPECT_EQ(GetInt(PrefKeys::TotalUnlockedPens), 1);
}

// The reward is worth 0.3 and counts from the stored 0.5, not from the 0.7 the panel previewed:
// 0.5 + 0.3 = 0.8. Added on top of the ordinary step it would have filled the pen.
TEST_F(LevelTest, ARewardReplacesTheLevelsStepAndIsGatedForASecond) {
  SetFloat(PrefKeys::PenProgress, 0.5f);
  StartLevel();
  level->OpenPenProgressPanel();
  // Lets the count begun by opening the panel finish, so the text read below comes from the
  // reward.
  Seconds(1.1f);
  level->ClickRewardFromPenProgressPanel();
  level->ClickRewardFromPenProgressPanel();  // within the second: ignored
  EXPECT_EQ(RequestCount("rewarded"), 1);
  EXPECT_EQ(LastPlacement(), "");
  Frames(2);
  EXPECT_EQ(progress->progressText->text, "80%");
  EXPECT_FLOAT_EQ(GetFloat(PrefKeys::PenProgress), 0.8f);  // stored at once
  EXPECT_FALSE(claimBtn->activeSelf());
  Seconds(1.1f);
  // The text jumps to its final value within two frames, while the slider is checked only after
  // its second of movement.
  EXPECT_FLOAT_EQ(progress->slider->value(), 0.8f);

  level->LoadNextCharacterFromPenProgressPanel();
  RunThroughReload();
  EXPECT_FLOAT_EQ(GetFloat(PrefKeys::PenProgress), 0.8f);  // the next step adds nothing
  EXPECT_EQ(GetInt(PrefKeys::CurrentPenIndex), 0);

  // The new level has its own ordinary step again.
  level->LoadNextCharacterFromPenProgressPanel();
  // 0.8 + 0.2 fills the pen, so the skipped step applied to one level only.
  RunThroughReload();
  EXPECT_FLOAT_EQ(GetFloat(PrefKeys::PenProgress), 0.0f);
  EXPECT_EQ(GetInt(PrefKeys::CurrentPenIndex), 1);
}

// 0.7 + 0.3 = 1.0 completes the pen inside the reward itself, with no next step taken.
TEST_F(LevelTest, ARewardThatReachesAFullPenOffersItsClaim) {
  SetFloat(PrefKeys::PenProgress, 0.7f);
  SetInt(PrefKeys::CurrentPenIndex, 1);
  SetInt(PrefKeys::TotalUnlockedPens, 1);
  StartLevel();
  level->ClickRewardFromPenProgressPanel();
  Frames(2);
  EXPECT_TRUE(claimBtn->activeSelf());
  EXPECT_FALSE(nextBtn->activeSelf());
  // The pen shown is the one just earned, although the stored index has already moved on to 2.
  EXPECT_EQ(LevelManager::currentPenID, 2);  // entry 1 carries pen 2
  EXPECT_EQ(progress->progressText->text, "100%");
  EXPECT_EQ(GetInt(PrefKeys::CurrentPenIndex), 2);
  EXPECT_EQ(GetInt(PrefKeys::TotalUnlockedPens), 2);
  EXPECT_FLOAT_EQ(GetFloat(PrefKeys::PenProgress), 0.0f);
  Seconds(3.05f);
  EXPECT_TRUE(nextBtn->activeSelf());
}

TEST_F(LevelTest, ARewardPastTheLastPenChangesNothing) {
  SetFloat(PrefKeys::PenProgress, 0.4f);
  SetInt(PrefKeys::CurrentPenIndex, 3);  // the list has three entries
  StartLevel();
  // Valid indices are 0 to 2. The ad request still goes out, but its reward finds no entry to
  // fill.
  level->ClickRewardFromPenProgressPanel();
  Frames(2);
  EXPECT_EQ(RequestCount("rewarded"), 1);
  EXPECT_FLOAT_EQ(GetFloat(PrefKeys::PenProgress), 0.4f);
  EXPECT_EQ(progress->progressText->text, "");
  EXPECT_FALSE(level->hasRewarded);
}

TEST_F(LevelTest, FiveOrdinaryStepsCompleteAPenExactly) {
  StartLevel();
  const float expected[] = {0.2f, 0.4f, 0.6f, 0.8f};
  for (float p : expected) {
    level->LoadNextCharacterFromPenProgressPanel();
    RunThroughReload();
    EXPECT_FLOAT_EQ(GetFloat(PrefKeys::PenProgress), p);
    EXPECT_EQ(GetInt(PrefKeys::CurrentPenIndex), 0);
  }
  level->LoadNextCharacterFromPenProgressPanel();
  RunThroughReload();
  EXPECT_TRUE(engine::Log::Contains("$ Pen Current Progress : 1"));  // 1, not 0.99999994
  // Compared exactly: a completed pen leaves no rounding residue to carry into the next one.
  EXPECT_EQ(GetFloat(PrefKeys::PenProgress), 0.0f);
  EXPECT_EQ(GetInt(PrefKeys::CurrentPenIndex), 1);
  EXPECT_EQ(GetInt(PrefKeys::TotalUnlockedPens), 1);
}

TEST_F(LevelTest, OnceEveryPenIsEarnedProgressStopsGrowing) {
  SetInt(PrefKeys::TotalUnlockedPens, 3);
  SetFloat(PrefKeys::PenProgress, 0.4f);
  StartLevel();
  level->LoadNextCharacterFromPenProgressPanel();
  RunThroughReload();
  EXPECT_FLOAT_EQ(GetFloat(PrefKeys::PenProgress), 0.4f);
}

TEST(PercentText, WritesWholePercentCappedAtAWholePen) {
  EXPECT_EQ(PenProgressManager::PercentText(0.0f), "0%");
  // 0.7f lies slightly below 0.7, so cutting off the fraction of its exact product would give 69%.
  EXPECT_EQ(PenProgressManager::PercentText(0.7f), "70%");
  EXPECT_EQ(PenProgressManager::PercentText(0.8f), "80%");
  // A reward can overshoot, as 0.8 + 0.3 = 1.1 does, and the text must still stop at 100%.
  EXPECT_EQ(PenProgressManager::PercentText(1.1f), "100%");
}

}  // namespace
}  // namespace levels_test
