// The switches and the key table.

#include "prefs/PlayerPrefs.h"
#include "state/Delegates.h"
#include "state/PrefKeys.h"
#include "support/GameTest.h"

namespace {

using prefs::PlayerPrefs;

// Nothing is stored yet, so the results here come from defaults. The default of an index family
// depends on the id: PenIndexStatusDefault gives 1 for id 0 and 0 for id 1. A caller must
// therefore pass the same id to Family and to the default function.
TEST_F(GameTest, AFreshInstallHasEverySwitchOnAndPenAndMuralZeroOpen) {
  EXPECT_TRUE(Constants::MusicState());
  EXPECT_TRUE(Constants::SfxState());
  EXPECT_TRUE(Constants::HapticState());
  EXPECT_FALSE(Constants::isMuralSelectionOpen());
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Family(PrefKeys::PenIndex_Status, 0), PrefKeys::PenIndexStatusDefault(0)), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Family(PrefKeys::PenIndex_Status, 1), PrefKeys::PenIndexStatusDefault(1)), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Family(PrefKeys::MuralIndex_Status, 0), PrefKeys::MuralIndexStatusDefault(0)),
            1);
}

TEST_F(GameTest, OnlyAStoredOneSwitchesOn) {
  struct Case {
    int stored;
    bool on;
  };
  // The values 2 and -1 separate "equal to 1" from "not zero": both read as off, exactly like 0.
  for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
    PlayerPrefs::SetInt(PrefKeys::MusicState, c.stored);
    PlayerPrefs::SetInt(PrefKeys::SfxState, c.stored);
    PlayerPrefs::SetInt(PrefKeys::HapticsState, c.stored);
    // The values were written past the Constants setters, so the switches have to be read from the
    // store again before they are compared.
    Constants::Reload();  // as after a restart
    EXPECT_EQ(Constants::MusicState(), c.on) << c.stored;
    EXPECT_EQ(Constants::SfxState(), c.on) << c.stored;
    EXPECT_EQ(Constants::HapticState(), c.on) << c.stored;
  }
}

TEST_F(GameTest, SettersStoreTheSwitchAndRaiseTheirNotification) {
  int music = 0, sfx = 0, haptic = 0;
  Delegates::musicOnOff().Add(this, [&] { ++music; });
  Delegates::sfxOnOff().Add(this, [&] { ++sfx; });
  Delegates::hapticsOnOff().Add(this, [&] { ++haptic; });

  Constants::SetMusicState(false);
  // The fallback of 1 is the opposite of the value expected, so a key that was not written would
  // fail the check.
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::MusicState, 1), 0);
  Constants::SetMusicState(true);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::MusicState, 1), 1);
  // Two calls, one to false and one back to true, give one notification each.
  EXPECT_EQ(music, 2);
  Constants::SetSfxState(false);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::SfxState, 1), 0);
  Constants::SetHapticState(false);
  // The key is spelled with an s although the property is not.
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::HapticsState, 1), 0);
  EXPECT_FALSE(PlayerPrefs::HasKey("HapticState"));
  EXPECT_EQ(sfx, 1);
  EXPECT_EQ(haptic, 1);
  // The setters do not flush: the write waits for the end of the frame.
  EXPECT_TRUE(store_->IsDirty());

  // The handlers capture the counters by reference, so they are removed before those locals go out
  // of scope. The owner passed to Add is the handle for removal.
  Delegates::musicOnOff().RemoveOwner(this);
  Delegates::sfxOnOff().RemoveOwner(this);
  Delegates::hapticsOnOff().RemoveOwner(this);
  Constants::SetMusicState(false);  // no subscriber: nothing happens
  EXPECT_EQ(music, 2);
}

// The default for pen 0 is 1, but GetInt falls back to it only while the key is absent. A stored 0
// counts as a value and wins, so the pen reads as locked.
TEST_F(GameTest, AnExplicitZeroForIdZeroReadsAsLocked) {
  const std::string key = PrefKeys::Family(PrefKeys::PenIndex_Status, 0);
  EXPECT_EQ(key, "PenIndex_Status0");
  PlayerPrefs::SetInt(key, 0);
  EXPECT_EQ(PlayerPrefs::GetInt(key, PrefKeys::PenIndexStatusDefault(0)), 0);
}

// The number is appended without separator or padding: 3 becomes "3" and 12 becomes "12". The
// literals pin names under which progress is stored, and changing one would orphan the saved
// values.
TEST(PrefKeys, FamilyKeysAreThePrefixAndTheNumberInDecimal) {
  EXPECT_EQ(PrefKeys::Family(PrefKeys::Set_Reward_Status, 3), "Set_Reward_Status3");
  EXPECT_EQ(PrefKeys::Family(PrefKeys::PaintingProgression, 12), "PaintingProgression12");
  EXPECT_EQ(PrefKeys::Family(PrefKeys::MuralArtCompleted, 0), "MuralArtCompleted0");
}

}  // namespace
