// The gallery in the gameplay scene: which murals the level number opens, what a press on each
// kind of entry does, the finished pictures, and the gallery coming back after a reload.

#include <set>
#include <string>
#include <vector>

#include "core/Character.h"
#include "core/PaintColors.h"
#include "prefs/PlayerPrefs.h"
#include "scenes/MuralTestSupport.h"
#include "state/PrefKeys.h"

namespace {

using prefs::PlayerPrefs;

// Five murals: 0 open from the start, 1 to 3 open by level (listed out of order on purpose), 4
// opens by advertisement.
std::vector<scenes::MuralEntry> FiveMurals() {
  // Levels 10, 15 and 20 are the steps at which level murals really open, so this list passes
  // scenes::CheckMuralEntries without a fault. Entries 0 and 3 share the name "Patchwork", and 2
  // and 4 share "Sunburst", so a stored name alone does not tell which entry was pressed; the
  // tests check the number as well.
  return {{0, "Patchwork", "Patchwork", "m0", "m0_done", "level", 0},
          {1, "Target", "Target", "m1", "m1_done", "level", 10},
          {2, "Sunburst", "Sunburst", "m2", "m2_done", "level", 15},
          {3, "Patchwork", "Again", "m3", "m3_done", "level", 20},
          {4, "Sunburst", "Bonus", "m4", "m4_done", "ads", 0}};
}

// Icon 0 is the one shown on a mural locked by level, icon 1 the one shown on an advertisement
// mural. activeSelf() reads the icon's own switch, whatever its parents' state.
bool IconShowing(const MuralLock& badge, std::size_t i) { return badge.icons.at(i)->activeSelf(); }

// The default of -1 tells a status that was never written from one that was stored.
int StoredStatus(int mural) { return PlayerPrefs::GetInt(PrefKeys::Family(PrefKeys::MuralIndex_Status, mural), -1); }

class GalleryTest : public MuralTest {
 protected:
  // The murals and the level go in before the scene starts, because the gallery is built from
  // them. Other stored values a test needs must also be set before this call. A failed ASSERT here
  // leaves only this helper, and the calling test runs on.
  void OpenGalleryAt(int level) {
    scenes::Config().murals = FiveMurals();
    PlayerPrefs::SetInt(PrefKeys::SET_LEVEL_NUM, level);
    StartScene(scenes::kGameplaySceneName);
    ASSERT_TRUE(player_.OpenGallery());
    Frames(3);
    ASSERT_TRUE(GalleryShowing());
  }
};

// `open` holds the numbers of the entries expected to be unlocked at `level`. Mural 4 is in none
// of the sets, as no level opens it.
struct LevelCase {
  int level;
  std::set<int> open;
};

class LevelOpeningTest : public GalleryTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelOpeningTest, TheLevelNumberOpensOneMuralAtTenAndOneMoreEveryFiveLevels) {
  const LevelCase& c = GetParam();
  OpenGalleryAt(c.level);
  for (int m = 0; m < 5; ++m) {
    SCOPED_TRACE("mural " + std::to_string(m));
    const bool open = c.open.count(m) > 0;
    const MuralLock& badge = *Entry(m).muralLock;
    EXPECT_EQ(badge.lockStatus == LockStatus::unlocked, open);
    // This says nothing about closed entries; their icons are checked after the loop.
    EXPECT_FALSE(open && (IconShowing(badge, 0) || IconShowing(badge, 1)));
    if (m != 0) {
      EXPECT_EQ(StoredStatus(m), open ? 1 : -1);  // mural 0 is open without a write
    }
  }
  // The advertisement mural is never opened by level; its badge and frame offer the video.
  const Mural& bonus = Entry(4);
  EXPECT_TRUE(IconShowing(*bonus.muralLock, 1));
  EXPECT_FALSE(IconShowing(*bonus.muralLock, 0));
  ASSERT_TRUE(bonus.selectedImage->gameObject().activeSelf());
  EXPECT_EQ(bonus.selectedImage->color, bonus.selectionColors.at(2));
  // The chosen mural (0, the default) is framed in the first colour; closed ones are not framed.
  EXPECT_EQ(Entry(0).selectedImage->color, Entry(0).selectionColors.at(0));
  EXPECT_TRUE(Entry(0).selectedImage->gameObject().activeSelf());
  // Mural 3 is the last to open by level, so it stands for the closed ones. At level 40 it is open
  // and this part is skipped.
  if (c.open.count(3) == 0) {
    EXPECT_FALSE(Entry(3).selectedImage->gameObject().activeSelf());
    EXPECT_TRUE(IconShowing(*Entry(3).muralLock, 0));
  }
}

// The pairs 9/10 and 14/15 sit on either side of an opening step. At level 40 the steps alone
// would give (40 - 10) / 5 + 1 = 7 murals, but only three open by level, so the count stops there.
INSTANTIATE_TEST_SUITE_P(Levels, LevelOpeningTest,
                         ::testing::Values(LevelCase{9, {0}}, LevelCase{10, {0, 1}}, LevelCase{14, {0, 1}},
                                           LevelCase{15, {0, 1, 2}}, LevelCase{40, {0, 1, 2, 3}}),
                         [](const ::testing::TestParamInfo<LevelCase>& p) {
                           // The suffix becomes part of the test's name, so each case needs a
                           // different level.
                           return "Level" + std::to_string(p.param.level);
                         });

TEST_F(GalleryTest, AMuralReachedWhileTheGalleryWasClosedOpensTheNextTimeItIsShown) {
  OpenGalleryAt(14);
  ASSERT_TRUE(player_.CloseGallery());
  EXPECT_FALSE(GalleryShowing());
  // The scene is not reloaded between the two showings, so mural 2 can open only if showing the
  // gallery reads the level number again.
  PlayerPrefs::SetInt(PrefKeys::SET_LEVEL_NUM, 15);
  ASSERT_TRUE(player_.OpenGallery());
  Frames(2);
  EXPECT_EQ(StoredStatus(2), 1);
  EXPECT_EQ(Entry(2).muralLock->lockStatus, LockStatus::unlocked);
  EXPECT_FALSE(IconShowing(*Entry(2).muralLock, 0));
}

TEST_F(GalleryTest, AnOpenMuralStoresItsNameAndNumberAndLoadsTheMuralSceneAfterAnInterstitial) {
  OpenGalleryAt(1);
  // Counted before the press, so that only the interstitial this press asks for is measured.
  const int interstitials = Requests("interstitial");
  ASSERT_TRUE(player_.Choose(0));
  EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::MuralName, ""), "Patchwork");
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::CurrentMural, -1), 0);
  ASSERT_TRUE(E().RunUntil([&] { return ActiveScene() == scenes::kMuralSceneName; }, 5.0f, kStep));
  EXPECT_EQ(Requests("interstitial"), interstitials + 1);
  // The mural scene becomes active before its character is ready, hence a second wait.
  ASSERT_TRUE(E().RunUntil([&] { return Level() && Level()->currentCharacter; }, 5.0f, kStep));
  EXPECT_TRUE(Level()->currentCharacter->isMural);
}

TEST_F(GalleryTest, AnAdsMuralOpensByRewardAndTakesThePlayerIntoTheMuralScene) {
  OpenGalleryAt(1);
  ASSERT_TRUE(player_.Choose(4));
  EXPECT_EQ(Requests("rewarded"), 1);
  ASSERT_TRUE(E().RunUntil([&] { return ActiveScene() == scenes::kMuralSceneName; }, 5.0f, kStep));
  EXPECT_EQ(StoredStatus(4), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::CurrentMural, -1), 4);
  EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::MuralName, ""), "Sunburst");
  // The reward does not replace the interstitial: this path asks for one of each.
  EXPECT_EQ(Requests("interstitial"), 1);
  ASSERT_TRUE(E().RunUntil([&] { return Level() && Level()->currentCharacter; }, 5.0f, kStep));
  EXPECT_EQ(Level()->currentCharacter->paintAreas->PaintAreas.size(), 24u);
}

TEST_F(GalleryTest, AnUnwatchedVideoLeavesTheAdsMuralClosedAndPressesWithinASecondAreIgnored) {
  OpenGalleryAt(1);
  // This affects one video only, so it is called again before the second one below.
  ads_test::CloseNextRewardedEarly(Ads());
  ASSERT_TRUE(player_.Choose(4));
  ASSERT_TRUE(player_.Choose(4));  // a few frames later: ignored
  EXPECT_EQ(Requests("rewarded"), 1);
  Seconds(1.6f);  // past the ads manager's 1.5 s of real time between rewarded videos
  ads_test::CloseNextRewardedEarly(Ads());
  ASSERT_TRUE(player_.Choose(4));
  EXPECT_EQ(Requests("rewarded"), 2);
  // Leaves time for a scene change that should not come; checking at once would miss a late one.
  Seconds(1.0f);
  EXPECT_EQ(ActiveScene(), scenes::kGameplaySceneName);
  EXPECT_EQ(StoredStatus(4), -1);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::CurrentMural, -1), -1);
  EXPECT_EQ(Entry(4).muralLock->lockStatus, LockStatus::ads);
  // The name of the pressed entry is stored all the same; only an opening press uses it.
  EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::MuralName, ""), "Sunburst");
}

TEST_F(GalleryTest, ALockedMuralDoesNothing) {
  OpenGalleryAt(9);
  const std::size_t requests = AllRequests();
  // Choose() returns true although nothing opens: it reports the press, not its effect. Level 9 is
  // one short of mural 1's level 10.
  ASSERT_TRUE(player_.Choose(1));
  Seconds(1.5f);
  EXPECT_EQ(AllRequests(), requests);
  EXPECT_EQ(ActiveScene(), scenes::kGameplaySceneName);
  EXPECT_TRUE(GalleryShowing());
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::CurrentMural, -1), -1);
  EXPECT_EQ(StoredStatus(1), -1);
  EXPECT_EQ(Entry(1).muralLock->lockStatus, LockStatus::locked);
  EXPECT_EQ(Entry(0).muralStatus, MuralStatus::selected);
}

TEST_F(GalleryTest, AFinishedMuralShowsItsFinishedPicture) {
  // Murals 2 and 3 are both still closed at level 1, so the finished picture depends on the stored
  // completion and not on the lock.
  PlayerPrefs::SetInt(PrefKeys::Family(PrefKeys::MuralArtCompleted, 2), 1);
  PlayerPrefs::SetInt(PrefKeys::Family(PrefKeys::MuralArtCompleted, 3), 2);  // only 1 means finished
  OpenGalleryAt(1);
  EXPECT_EQ(PictureOf(0), "m0");
  EXPECT_EQ(PictureOf(2), "m2_done");
  EXPECT_EQ(PictureOf(3), "m3");
}

TEST_F(GalleryTest, TheStoredCurrentMuralIsFramedAndAnUnknownEntryIsRefused) {
  PlayerPrefs::SetInt(PrefKeys::CurrentMural, 1);
  OpenGalleryAt(10);
  EXPECT_EQ(Entry(1).muralStatus, MuralStatus::selected);
  EXPECT_EQ(Entry(0).muralStatus, MuralStatus::unselected);
  EXPECT_TRUE(Entry(1).selectedImage->gameObject().activeSelf());
  EXPECT_EQ(Entry(1).selectedImage->color, Entry(1).selectionColors.at(0));
  EXPECT_FALSE(Entry(0).selectedImage->gameObject().activeSelf());

  // The refusals are checked through their log messages, so logging has to be on before the calls.
  engine::Log::SetEnabled(true);
  const std::size_t requests = AllRequests();
  // Called directly, since no entry on screen has these numbers: 5 is one past the last index, and
  // -1 is below the first.
  Gallery()->OnClick(5);
  Gallery()->OnClick(-1);
  EXPECT_TRUE(engine::Log::Contains("MuralManager: no gallery entry 5 (the gallery has 5)"));
  EXPECT_TRUE(engine::Log::Contains("MuralManager: no gallery entry -1"));
  // A refused number returns before the name is stored, unlike a press on an advertisement mural
  // whose video is not watched.
  EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::MuralName, "unset"), "unset");
  EXPECT_EQ(AllRequests(), requests);
}

TEST_F(GalleryTest, TheGalleryReopensAfterTheGameplaySceneReloadsUntilItIsClosed) {
  OpenGalleryAt(1);
  EXPECT_TRUE(Constants::isMuralSelectionOpen());
  // Nothing opens the gallery after this reload. The flag in Constants outlives the scene and
  // brings it back, until closing the gallery clears it.
  StartScene(scenes::kGameplaySceneName);
  EXPECT_TRUE(GalleryShowing());
  ASSERT_TRUE(player_.CloseGallery());
  EXPECT_FALSE(Constants::isMuralSelectionOpen());
  StartScene(scenes::kGameplaySceneName);
  EXPECT_FALSE(GalleryShowing());
}

TEST(MuralEntriesTest, TheGalleryListsItsByLevelMuralsInOpeningOrderAndNamesEveryFault) {
  std::vector<scenes::MuralEntry> murals = FiveMurals();
  // Sorted by claimed level the order is 3 (5), 2 (15), 1 (22), and the places in that order open
  // at 10, 15 and 20. Mural 2 claims exactly what its place gives, so only two faults are
  // expected.
  murals[1].level = 22;  // 3 now opens first, 1 last
  murals[3].level = 5;
  EXPECT_EQ(scenes::LockedMuralNumbers(murals), (std::vector<int>{3, 2, 1}));
  // 3 claims level 5 but, first in line, opens at 10; 1 claims 22 but opens at 20.
  const auto faults = scenes::CheckMuralEntries(murals);
  ASSERT_EQ(faults.size(), 2u);
  EXPECT_NE(faults[0].find("entry 3 ('Patchwork') says it opens at level 5"), std::string::npos) << faults[0];
  EXPECT_NE(faults[1].find("opens at level 20"), std::string::npos) << faults[1];

  EXPECT_TRUE(scenes::CheckMuralEntries(FiveMurals()).empty());
  EXPECT_TRUE(scenes::CheckMuralEntries(scenes::Config().murals).empty());
  // Starts from a fresh list, so the level faults made above do not add to the count. An entry's
  // number must equal its position, and 7 at position 2 does not.
  murals = FiveMurals();
  murals[2].number = 7;
  murals[4].opens = "coins";
  const auto bad = scenes::CheckMuralEntries(murals);
  ASSERT_EQ(bad.size(), 2u);
  EXPECT_NE(bad[0].find("entry 2 ('Sunburst') has number 7"), std::string::npos) << bad[0];
  EXPECT_NE(bad[1].find("opens by 'coins'"), std::string::npos) << bad[1];
}

// A card shows the player's own progress on a mural begun and left: its share of the regions
// painted, in words and as a bar; none on a mural not begun or finished.
TEST_F(GalleryTest, ABegunMuralsCardShowsItsShareOfRegionsPainted) {
  scenes::Config().murals = FiveMurals();
  PlayerPrefs::SetInt(PrefKeys::Family(PrefKeys::PaintingProgression, 0), 2);
  PlayerPrefs::SetInt(PrefKeys::Family(PrefKeys::PaintingProgression, 4), 3);
  // Mural 4 has three regions painted as well as the completion mark, which shows that the mark
  // wins over the progress.
  PlayerPrefs::SetInt(PrefKeys::Family(PrefKeys::MuralArtCompleted, 4), 1);
  OpenGalleryAt(12);
  const Mural& begun = Entry(0);
  // With more than two regions, two painted ones are a true part of the whole, and the divisions
  // below cannot be by zero.
  ASSERT_GT(begun.regionCount, 2);
  ASSERT_TRUE(begun.progressBand);
  EXPECT_TRUE(begun.progressBand->activeInHierarchy());
  // The words drop the fraction while the bar keeps it: with 24 regions, for example, 200 / 24
  // gives "8%" and the fill is about 0.083.
  EXPECT_EQ(begun.progressText->text, std::to_string(200 / begun.regionCount) + "%");
  EXPECT_FLOAT_EQ(begun.progressFill->fillAmount, 2.0f / static_cast<float>(begun.regionCount));
  // Level 12 has opened mural 1, so its band is hidden for want of progress and not because of a
  // lock.
  EXPECT_FALSE(Entry(1).progressBand->activeSelf());  // not begun
  EXPECT_FALSE(Entry(4).progressBand->activeSelf());  // finished
}

}  // namespace
