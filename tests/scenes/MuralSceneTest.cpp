// The mural scene: restoring the painted regions, recording each completed region at once, the
// finished mural's buttons, the replay, and what the gallery shows afterwards.

#include <string>

#include "app/AutoplayBot.h"
#include "core/Character.h"
#include "core/PaintArea.h"
#include "core/PaintColors.h"
#include "core/UIManager.h"
#include "engine/Renderers.h"
#include "prefs/PlayerPrefs.h"
#include "scenes/MuralTestSupport.h"
#include "scenes/ObjectNames.h"
#include "state/PrefKeys.h"

namespace {

using prefs::PlayerPrefs;

constexpr int kPatchworkRegions = 20;

std::string Progress() { return PrefKeys::Family(PrefKeys::PaintingProgression, 0); }
std::string Completed() { return PrefKeys::Family(PrefKeys::MuralArtCompleted, 0); }

class MuralSceneTest : public MuralTest {
 protected:
  // Mural 0 ("Patchwork", 20 regions) chosen in the gallery with `painted` regions done.
  void OpenPatchwork(int painted, int completed = 0) {
    PlayerPrefs::SetString(PrefKeys::MuralName, "Patchwork");
    PlayerPrefs::SetInt(PrefKeys::CurrentMural, 0);
    PlayerPrefs::SetInt(Progress(), painted);
    PlayerPrefs::SetInt(Completed(), completed);
    StartScene(scenes::kMuralSceneName);
  }
  static PaintColors& Painter() { return *Level()->currentCharacter->paintAreas; }
  static UIManager& Ui() { return *ServiceManager::instance->uiManager; }
  // A region shows its colour when it has been filled or tinted; unpainted it is white.
  static bool Coloured(int region) {
    PaintArea& area = *Painter().PaintAreas.at(static_cast<std::size_t>(region));
    return area.gameObject().GetComponent<engine::MeshRenderer>()->materialColor == area.colors.front();
  }
  bool Play(AutoplayBot& bot, const std::function<bool()>& until, float seconds) {
    return bot.PlayUntil(until, seconds, kStep);
  }
};

TEST_F(MuralSceneTest, StoredProgressFillsThePaintedRegionsAndPaintingResumesAfterThem) {
  OpenPatchwork(3);
  ASSERT_EQ(Painter().PaintAreas.size(), static_cast<std::size_t>(kPatchworkRegions));
  EXPECT_TRUE(Coloured(0));
  EXPECT_TRUE(Coloured(1));
  EXPECT_TRUE(Coloured(2));
  for (int r = 3; r < kPatchworkRegions; ++r) EXPECT_FALSE(Coloured(r)) << "region " << r;
  Seconds(1.2f);
  EXPECT_EQ(Painter().index, 3);
  EXPECT_FALSE(Ui().ColorsPallet->activeSelf());  // a mural never shows the palette
  EXPECT_FALSE(Ui().NextBtnMuralArt->gameObject().activeSelf());
  EXPECT_FALSE(Ui().ReplayBtnMuralArt->gameObject().activeSelf());
}

TEST_F(MuralSceneTest, NoStoredProgressStartsAtTheFirstRegion) {
  OpenPatchwork(0);
  for (int r = 0; r < kPatchworkRegions; ++r) EXPECT_FALSE(Coloured(r)) << "region " << r;
  Seconds(1.2f);
  EXPECT_EQ(Painter().index, 0);
}

TEST_F(MuralSceneTest, EachRegionIsStoredWhenCompletedAndTheLastFinishesTheMural) {
  OpenPatchwork(kPatchworkRegions - 2);
  AutoplayBot bot(E());
  const int interstitials = Requests("interstitial");

  // The last region but one: stored at once, the mural is not finished yet.
  ASSERT_TRUE(Play(
      bot, [&] { return PlayerPrefs::GetInt(Progress(), 0) == kPatchworkRegions - 1; }, 120.0f))
      << "stuck " << bot.PhaseName();
  EXPECT_EQ(PlayerPrefs::GetInt(Completed(), -1), 0);
  EXPECT_EQ(Requests("interstitial"), interstitials + 1);
  EXPECT_FALSE(Ui().NextBtnMuralArt->gameObject().activeSelf());

  // The last region marks the mural finished; its next button follows shortly.
  ASSERT_TRUE(Play(
      bot, [&] { return PlayerPrefs::GetInt(Completed(), 0) == 1; }, 120.0f))
      << "stuck " << bot.PhaseName();
  EXPECT_EQ(PlayerPrefs::GetInt(Progress(), 0), kPatchworkRegions);
  EXPECT_EQ(Requests("interstitial"), interstitials + 2);
  EXPECT_FALSE(Ui().NextBtnMuralArt->gameObject().activeSelf());
  Seconds(0.5f);
  EXPECT_TRUE(Ui().NextBtnMuralArt->gameObject().activeSelf());
  EXPECT_FALSE(Ui().CompleteBtn->gameObject().activeSelf());  // a finished mural is not watched

  // Next: back in the gameplay scene the gallery shows the finished picture.
  ASSERT_TRUE(player_.Tap(scenes::names::kNextMuralButton));
  ASSERT_TRUE(E().RunUntil([&] { return ActiveScene() == scenes::kGameplaySceneName && Level(); }, 5.0f, kStep));
  Frames(3);
  ASSERT_TRUE(player_.OpenGallery());
  Frames(2);
  ASSERT_TRUE(Gallery());
  EXPECT_EQ(PictureOf(0), "mural_patchwork_done");
  EXPECT_EQ(PictureOf(1), "mural_target");
}

TEST_F(MuralSceneTest, AMuralLeftHalfwayResumesAtTheNextRegion) {
  OpenPatchwork(kPatchworkRegions - 2);
  AutoplayBot bot(E());
  ASSERT_TRUE(Play(
      bot, [&] { return PlayerPrefs::GetInt(Progress(), 0) == kPatchworkRegions - 1; }, 120.0f));
  // The player leaves (or the game is closed) before the next region is done.
  StartScene(scenes::kMuralSceneName);
  for (int r = 0; r < kPatchworkRegions - 1; ++r) EXPECT_TRUE(Coloured(r)) << "region " << r;
  EXPECT_FALSE(Coloured(kPatchworkRegions - 1));
  Seconds(1.2f);
  EXPECT_EQ(Painter().index, kPatchworkRegions - 1);
}

TEST_F(MuralSceneTest, AFinishedMuralOffersReplayWhichClearsItsProgressAndItsFinishedPicture) {
  OpenPatchwork(kPatchworkRegions, 1);
  Seconds(1.2f);
  EXPECT_FALSE(Ui().CompleteBtn->gameObject().activeSelf());
  EXPECT_TRUE(Ui().ReplayBtnMuralArt->gameObject().activeSelf());
  EXPECT_TRUE(Ui().NextBtnMuralArt->gameObject().activeSelf());
  for (int r = 0; r < kPatchworkRegions; ++r) EXPECT_TRUE(Coloured(r)) << "region " << r;

  ASSERT_TRUE(player_.Tap(scenes::names::kReplayMuralButton));
  ASSERT_TRUE(E().RunUntil([&] { return PlayerPrefs::GetInt(Completed(), -1) == 0; }, 3.0f, kStep));
  EXPECT_EQ(PlayerPrefs::GetInt(Progress(), -1), 0);
  // The scene reloads with the mural blank again.
  ASSERT_TRUE(E().RunUntil([&] { return Level() && Level()->currentCharacter && !Coloured(0); }, 5.0f, kStep));
  EXPECT_EQ(ActiveScene(), scenes::kMuralSceneName);
  for (int r = 0; r < kPatchworkRegions; ++r) EXPECT_FALSE(Coloured(r)) << "region " << r;
  Seconds(1.2f);
  EXPECT_FALSE(Ui().ReplayBtnMuralArt->gameObject().activeSelf());

  // Back in the gameplay scene the gallery shows the authored picture.
  ASSERT_TRUE(player_.Tap(scenes::names::kBackButton));
  ASSERT_TRUE(E().RunUntil([&] { return ActiveScene() == scenes::kGameplaySceneName && Level(); }, 5.0f, kStep));
  Frames(3);
  ASSERT_TRUE(player_.OpenGallery());
  Frames(2);
  EXPECT_EQ(PictureOf(0), "mural_patchwork");
}

TEST(DemoMuralsTest, EveryDemoMuralIsASoundMuralOfTwentyOrMoreSingleColourRegions) {
  const auto murals = scenes::DemoMurals();
  ASSERT_EQ(murals.size(), scenes::Config().murals.size());
  for (std::size_t i = 0; i < murals.size(); ++i) {
    const auto& m = murals[i];
    SCOPED_TRACE(m.name);
    EXPECT_EQ(m.name, scenes::Config().murals[i].name);
    std::string error;
    EXPECT_TRUE(assets::ValidateCharacterAsset(m, m.name, &error)) << error;
    EXPECT_TRUE(m.isMural);
    EXPECT_TRUE(m.outlines.empty());
    EXPECT_GE(m.regions.size(), 20u);
    for (const auto& r : m.regions) {
      EXPECT_EQ(r.colors.size(), 1u) << r.name;
      EXPECT_GE(r.triangles.size(), 3u) << r.name;
    }
  }
}

}  // namespace
