// A whole level played from scene start through the input layer, then the next level.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/AdAreas.h"
#include "app/AutoplayBot.h"
#include "assets/AssetLoader.h"
#include "core/Character.h"
#include "core/DrawOutline.h"
#include "core/LevelDecorations.h"
#include "core/OutlinePath.h"
#include "core/PaintArea.h"
#include "core/PaintColors.h"
#include "engine/Graphic.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "progression/LevelManager.h"
#include "scenes/CharacterTemplate.h"
#include "scenes/DemoContent.h"
#include "scenes/GameConfig.h"
#include "scenes/GameplayScene.h"
#include "scenes/ObjectNames.h"
#include "scenes/ServiceHub.h"
#include "sdk/AdScreen.h"
#include "state/PrefKeys.h"
#include "support/GameTest.h"

namespace {

using prefs::PlayerPrefs;

// Sets up the real gameplay scene with the demo catalogue and lets an AutoplayBot play it through
// touches, while the tests read the stored preferences, the scene's objects and the recorded
// events.
class GameLoopTest : public GameTest {
 protected:
  GameLoopTest() {
    // The templates, the catalogue, the scene's builder and the service hub are all in place
    // before LoadScene, which finds the scene by its registered name.
    scenes::InstallCharacterTemplates();
    scenes::Config().catalogue = scenes::RegisterDemoCatalogue();
    E().RegisterScene(scenes::kGameplaySceneName, scenes::BuildGameplayScene);
    scenes::BuildServiceHub();
    engine::SceneManager::LoadScene(scenes::kGameplaySceneName);
  }

  // Runs the bot at the fixed frame step until the condition holds. The tests assert the result,
  // so a bot that gets stuck fails at its time limit instead of hanging.
  bool Play(AutoplayBot& bot, const std::function<bool()>& until, float seconds) {
    return bot.PlayUntil(until, seconds, kStep);
  }
  // Looked up anew on each call because the next level reloads the scene. The cast is to a
  // reference, so another kind of level service throws std::bad_cast here.
  LevelManager& Level() { return dynamic_cast<LevelManager&>(ServiceManager::Level()); }
  bool Recorded(const std::string& text) { return records_->Contains(text); }
};

TEST_F(GameLoopTest, AFirstLevelPlaysFromFirstOutlineToTheNextLevel) {
  AutoplayBot bot(E());
  // Two lifts on the first outline, on either side of the point where it counts as complete: 0.94
  // leaves it open, 0.95 finishes it.
  bot.liftAt = {0.94, 0.95};
  std::vector<std::string> milestones;
  bot.onMilestone = [&](const std::string& m) { milestones.push_back(m); };

  // The character is loaded by address on the level manager's first frame.
  ASSERT_TRUE(Play(
      bot,
      [&] {
        // Any of the three may still be missing during the first frames, so each is tested before
        // the next is reached through it.
        ServiceManager* hub = ServiceManager::instance.Get();
        return hub && hub->level && hub->level->currentCharacter;
      },
      5.0f));
  // This reference and `outline` below belong to the first level's scene, so they are not used
  // after the reload; later checks go through Level() again.
  Character& character = *Level().currentCharacter;
  ASSERT_TRUE(character.outlines);
  // Three outlines and three areas are the figures the bot's counters are held to once the level
  // is done.
  EXPECT_EQ(character.outlines->Outlines.size(), 3u);
  EXPECT_EQ(character.paintAreas->PaintAreas.size(), 3u);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::SET_LEVEL_NUM, 0), 1);  // stored by the label

  // A lift at 0.94 stops the pen there; the next press continues the same outline.
  DrawOutline& outline = *character.outlines;
  ASSERT_TRUE(Play(
      bot, [&] { return !bot.liftAt.empty() && outline.OutlineFollower->GetPercent() >= 0.94; }, 30.0f));
  // These frames run without the bot, so no new press arrives and the pen has to stay where the
  // lift left it.
  E().RunFrames(2, kStep);
  // Still on the first outline: 0.94 of the way does not move on to the next one.
  EXPECT_EQ(outline.index, 0);
  EXPECT_GE(outline.OutlineFollower->GetPercent(), 0.94);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ShowHandHolding, 0), 1);

  // Play on: the lift at 0.95 completes the first outline, the others are traced to the end.
  ASSERT_TRUE(Play(
      bot, [&] { return bot.levelsCompleted() == 1; }, 400.0f))
      << "stuck " << bot.PhaseName();
  // The bot's counters run on over levels: 3 here, and 6 outlines after the second level.
  EXPECT_EQ(bot.outlinesTraced(), 3);
  EXPECT_EQ(bot.regionsPainted(), 3);
  EXPECT_TRUE(Recorded("Level_Started_01"));
  EXPECT_TRUE(Recorded("Level_Completed_01"));
  EXPECT_TRUE(Recorded("Outline_Complete"));
  EXPECT_TRUE(Recorded("Color_Selected"));

  // Completion screen → pen progress → next level: the scene reloads with the next character.
  ASSERT_TRUE(Play(
      bot, [&] { return PlayerPrefs::GetInt(PrefKeys::CHARACTER_ID, 0) == 1; }, 30.0f));
  // The new character id is awaited first, so the Tracing phase seen here is that of the second
  // level and not left over from the first.
  ASSERT_TRUE(Play(
      bot, [&] { return bot.phase() == AutoplayBot::Phase::Tracing; }, 30.0f));
  // Level numbers start at 1 and character ids at 0, so the second level pairs number 2 with id 1.
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::SET_LEVEL_NUM, 0), 2);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::CHARACTER_ID, 0), 1);
  // One finished level brings the pen progress to 0.2 and unlocks no pen. The fallback of -1 keeps
  // a missing key from passing for a real value.
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(PrefKeys::PenProgress, -1.0f), 0.2f);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::CurrentPenIndex, PrefKeys::CurrentPenIndex_Default), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::TotalUnlockedPens, PrefKeys::TotalUnlockedPens_Default), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ShowHandHolding, 0), 1);
  EXPECT_TRUE(Recorded("Next_Tapped_01"));
  EXPECT_TRUE(Recorded("Level_Started_02"));
  engine::GameObject* label = engine::GameObject::Find(scenes::names::kLevelLabel);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetComponent<engine::Text>()->text, "LEVEL 02");
  ASSERT_TRUE(Level().characterName);
  EXPECT_EQ(Level().characterName->text, "Sun");

  // The second level plays through as well (its first press lands while the cover fades out).
  ASSERT_TRUE(Play(
      bot, [&] { return bot.levelsCompleted() == 2; }, 400.0f))
      << "stuck " << bot.PhaseName();
  EXPECT_EQ(bot.outlinesTraced(), 6);
  EXPECT_TRUE(Recorded("Level_Completed_02"));
}

TEST_F(GameLoopTest, HintsAndOutlineDotsFollowThePhasesOfAFirstLevel) {
  AutoplayBot bot(E());
  // Only root objects are counted. A root has no parent that could hide it, so its own active flag
  // is enough.
  auto activeDots = [] {
    int n = 0;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
      if (root->GetComponent<TracingMark>() && root->activeSelf()) ++n;
    return n;
  };
  // Tells three states apart: -1 for a hint that is absent or inactive, 0 for one that is there
  // but transparent, and 1 for one in full view.
  auto alpha = [](const char* name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    return go && go->activeInHierarchy() ? go->GetComponent<engine::Text>()->color.a : -1.0f;
  };
  // One outline is done and the bot is tracing again, so the dots counted belong to an outline in
  // progress.
  ASSERT_TRUE(Play(
      bot, [&] { return bot.outlinesTraced() >= 1 && bot.phase() == AutoplayBot::Phase::Tracing; }, 60.0f));
  EXPECT_GT(activeDots(), 0) << "the dots mark the traced outline's ends while tracing";
  EXPECT_FLOAT_EQ(alpha("PaintingHint"), 0.0f) << "no painting hint while tracing";

  ASSERT_TRUE(Play(
      bot, [&] { return bot.phase() == AutoplayBot::Phase::Painting; }, 200.0f))
      << "stuck " << bot.PhaseName();
  // Gives the scene two frames without bot input after the phase change before the dots and the
  // hint are read.
  E().RunFrames(2, kStep);
  EXPECT_EQ(activeDots(), 0) << "painting shows the picture without the tracing dots";
  EXPECT_FLOAT_EQ(alpha("PaintingHint"), 1.0f) << "the first painting of the game says how to paint";
  // The key is still 0 while the hint is up; it turns to 1 only with the first completed region,
  // checked below.
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ShowPaintHint, PrefKeys::ShowPaintHint_Default), 0);

  ASSERT_TRUE(Play(
      bot, [&] { return bot.regionsPainted() >= 1; }, 200.0f))
      << "stuck " << bot.PhaseName();
  // Waits for the next painting phase, because a hint that is gone between two phases would prove
  // nothing.
  ASSERT_TRUE(Play(
      bot, [&] { return bot.phase() == AutoplayBot::Phase::Painting; }, 30.0f));
  E().RunFrames(2, kStep);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ShowPaintHint, 0), 1) << "a completed region ends the hint for good";
  // The hint must now be inactive, not just transparent, which would give 0.
  EXPECT_FLOAT_EQ(alpha("PaintingHint"), -1.0f);
}

TEST_F(GameLoopTest, TheCatalogueWrapsAfterItsLastCharacter) {
  // Starts on the last of the three demo characters, ids 0 to 2. Both values are stored before the
  // bot plays its first frame, in which the level manager picks its character.
  PlayerPrefs::SetInt(PrefKeys::SET_LEVEL_NUM, 3);
  PlayerPrefs::SetInt(PrefKeys::CHARACTER_ID, 2);
  AutoplayBot bot(E());
  ASSERT_TRUE(Play(
      bot, [&] { return bot.levelsCompleted() == 1; }, 400.0f))
      << "stuck " << bot.PhaseName();
  // Level 3 asks for a rating; the bot gives five stars, which opens the store page.
  ASSERT_TRUE(Play(
      bot, [&] { return PlayerPrefs::GetInt(PrefKeys::CHARACTER_ID, 2) == 0; }, 30.0f));
  // The level number goes back to 1 together with the character id, instead of counting on to 4.
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::SET_LEVEL_NUM, 0), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::AlreadyRate, 0), PrefKeys::AlreadyRate_Done);
  // Asserted first, because back() on an empty list is undefined.
  ASSERT_FALSE(E().app().openedUrls.empty());
  EXPECT_NE(E().app().openedUrls.back().find("/store/apps/details?id=com.larchway.tracepaint"), std::string::npos);
}

// Before a viewer the next step's interstitial stays up until the bot presses its close control,
// which it does once the control is up; the consent form is answered with everything granted.
TEST_F(GameLoopTest, BeforeAViewerTheBotClosesTheInterstitialOnceItMayAndAnswersTheConsentForm) {
  // The viewing mode is static and would carry over into later tests. A destructor puts it back
  // even when a failed ASSERT leaves the test early.
  struct TimedAgain {
    ~TimedAgain() { sdk::AdScreen::SetViewing(sdk::AdViewing::Timed); }
  } timedAgain;
  sdk::AdScreen::SetViewing(sdk::AdViewing::Viewer);
  AutoplayBot bot(E());
  ASSERT_TRUE(Play(
      bot, [&] { return bot.levelsCompleted() == 1; }, 400.0f))
      << "stuck " << bot.PhaseName();
  ASSERT_TRUE(Play(
      bot, [] { return sdk::AdScreen::FullScreenShowing(); }, 30.0f));
  // Fetched while the ad is up, since its `closeAfter` is still needed after it has been closed.
  const auto ad = sdk::AdScreen::FullScreen();
  EXPECT_EQ(ad->kind, "interstitial");
  const double shownAt = E().clock().unscaledTime;
  ASSERT_TRUE(Play(
      bot, [] { return !sdk::AdScreen::FullScreenShowing(); }, 30.0f));
  // With a `closeAfter` of 5 the ad would have to go between 4.9 and 5.1 seconds after it was
  // seen: an earlier close fails as much as a late one.
  EXPECT_NEAR(E().clock().unscaledTime - shownAt, ad->closeAfter, 0.1) << "closed as soon as it may be";
  EXPECT_EQ(bot.adsClosed(), 1);
  ASSERT_TRUE(Play(
      bot, [&] { return bot.phase() == AutoplayBot::Phase::Tracing && Level().currentCharacter; }, 30.0f));
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::CHARACTER_ID, 0), 1);

  // Filled by the form's callback. It starts empty, so the comparison below also fails if the
  // callback never runs.
  std::map<int, bool> answer;
  sdk::AdScreen::ShowConsentForm({{1, 2, 3}}, [&](const std::map<int, bool>& granted) { answer = granted; });
  ASSERT_TRUE(Play(
      bot, [] { return !sdk::AdScreen::ConsentForm(); }, 1.0f));
  EXPECT_EQ(answer, (std::map<int, bool>{{1, true}, {2, true}, {3, true}}));
}

// Where the banner and MREC views sit, by each network's own position values, in screen pixels
// with the origin at the bottom left: a banner across the width, an MREC 300 x 250 dp.
TEST_F(GameLoopTest, AdAreasFollowEachNetworksPositions) {
  struct Case {
    sdk::AdOnScreen item;
    engine::Rect area;
  };
  // About 1.85 pixels per dp: a banner of 50 dp is 92.6 pixels high, and an MREC is 555.6 by
  // 463.0.
  const float dp = 1000.0f / 540.0f;  // the short side is 540 dp, as the window draws them
  const float banner = 50 * dp;
  // The origin is at the bottom, so top positions subtract the height: the TopLeft banner starts
  // at 2000 - 92.6 = 1907.4. The centred one starts half its height below the middle, at 953.7,
  // and the BottomRight MREC at x = 1000 - 555.6 = 444.4.
  const Case cases[] = {
      {{.network = "admob", .kind = "banner", .position = static_cast<int>(sdk::AdMobPosition::Bottom)},
       {0, 0, 1000, banner}},
      {{.network = "admob", .kind = "banner", .position = static_cast<int>(sdk::AdMobPosition::TopLeft)},
       {0, 2000 - banner, 1000, banner}},
      {{.network = "admob",
        .kind = "banner",
        .position = static_cast<int>(sdk::AdMobPosition::Bottom),
        .collapsible = true},
       {0, 0, 1000, 90 * dp}},
      {{.network = "max", .kind = "banner", .position = static_cast<int>(sdk::MaxPosition::Centered)},
       {0, 1000 - banner / 2, 1000, banner}},
      {{.network = "max", .kind = "mrec", .position = static_cast<int>(sdk::MaxPosition::BottomRight)},
       {1000 - 300 * dp, 0, 300 * dp, 250 * dp}},
      {{.network = "max", .kind = "mrec", .position = static_cast<int>(sdk::MaxPosition::TopLeft)},
       {0, 2000 - 250 * dp, 300 * dp, 250 * dp}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item.network + " " + c.item.kind + " " + std::to_string(c.item.position));
    // Clears the previous case's ads, so the count of areas below is this case's alone.
    sdk::AdScreen::Clear();
    sdk::AdScreen::Put("view", c.item);
    // A full-screen ad is up next to each view, and the single area expected below shows that it
    // is left out.
    sdk::AdScreen::Put("full", {.network = "max", .kind = "interstitial", .fullScreen = true});
    const auto areas = app::AdAreas(1000, 2000);
    ASSERT_EQ(areas.size(), 1u) << "a full-screen ad is no area to keep off: nothing else can be pressed";
    EXPECT_FLOAT_EQ(areas[0].x, c.area.x);
    EXPECT_FLOAT_EQ(areas[0].y, c.area.y);
    EXPECT_FLOAT_EQ(areas[0].width, c.area.width);
    EXPECT_FLOAT_EQ(areas[0].height, c.area.height);
  }
  sdk::AdScreen::Clear();
}

// The bot's finger keeps off the banner and an MREC over the middle of the screen, as a player's
// would, and still plays the level to its end.
TEST_F(GameLoopTest, TheBotsFingerKeepsOffTheBannerAndTheMrec) {
  sdk::AdScreen::Put("test/mrec",
                     {.network = "max", .kind = "mrec", .position = static_cast<int>(sdk::MaxPosition::Centered)});
  sdk::AdScreen::Put("test/banner",
                     {.network = "admob", .kind = "banner", .position = static_cast<int>(sdk::AdMobPosition::Bottom)});
  // Computed once and used for every touch, which holds as long as the two ads stay where they
  // were put.
  const auto areas = app::AdAreas(static_cast<float>(E().screenWidth), static_cast<float>(E().screenHeight));
  ASSERT_EQ(areas.size(), 2u);
  AutoplayBot bot(E());
  int touches = 0, onAds = 0;
  ASSERT_TRUE(Play(
      bot,
      [&] {
        // The counting is done inside the stop condition, which is tested again and again while
        // the bot plays, so touches are sampled during the whole level. A finger held down counts
        // each time it is seen.
        for (int i = 0; i < engine::Input::touchCount(); ++i) {
          ++touches;
          onAds += app::InAnyArea(areas, engine::Input::GetTouch(i).position) ? 1 : 0;
        }
        return bot.levelsCompleted() == 1;
      },
      400.0f))
      << "stuck " << bot.PhaseName();
  // Without this the next check could pass on a run with hardly any touches, as no touches also
  // means none on the ads.
  EXPECT_GT(touches, 100);
  EXPECT_EQ(onAds, 0);
}

}  // namespace
