// Music, effects and haptics with their switches.

#include "audio/SoundManager.h"
#include "engine/Resources.h"
#include "support/GameTest.h"

namespace {

// The manager is made by Make and not by the constructor, so a test can set the switches before
// the manager exists and see them applied from the start.
class SoundTest : public GameTest {
 protected:
  void Make() {
    auto& o = engine::GameObject::Create("SoundManager");
    sound = &o.AddComponent<SoundManager>();
    // Clips are chosen by position in this list: PlayBtnClick(5) plays "button" and
    // PlayBtnClick(6) plays "select".
    sound->audioClips = {"music", "click", "pick", "line", "region", "button", "select"};
  }
  // The enum value is the index into the manager's list of sources. The entry is dereferenced
  // without a check, so it has to refer to a living source.
  engine::AudioSource& Source(AudioSources s) { return *sound->GetAudioSources()[static_cast<std::size_t>(s)]; }
  SoundManager* sound = nullptr;
};

TEST_F(SoundTest, CreatesItsThreeSourcesAsNamedChildren) {
  Make();
  ASSERT_EQ(sound->transform().childCount(), 3);
  EXPECT_EQ(sound->transform().GetChild(0)->gameObject().name(), "BGMusic");
  EXPECT_EQ(sound->transform().GetChild(1)->gameObject().name(), "Click");
  EXPECT_EQ(sound->transform().GetChild(2)->gameObject().name(), "LineAndColorComplete");
  EXPECT_FALSE(Source(AudioSources::Click).playOnAwake);
}

TEST_F(SoundTest, ALostSourceIsMadeAgainAloneAndTheOthersPlayOn) {
  Constants::SetSfxState(false);
  Make();
  sound->PlayBGMusic();
  // The addresses are kept to show later that these two sources are the same objects and not
  // copies made anew.
  engine::AudioSource* music = &Source(AudioSources::BGMusic);
  engine::AudioSource* complete = &Source(AudioSources::LineAndColorComplete);
  engine::Destroy(Source(AudioSources::Click).gameObject());
  // One frame lets the destruction take effect before the next click needs the source.
  Frames(1);

  sound->PlayBtnClick(5);
  EXPECT_EQ(&Source(AudioSources::BGMusic), music);
  EXPECT_EQ(&Source(AudioSources::LineAndColorComplete), complete);
  EXPECT_TRUE(music->isPlaying());
  // A count of 1 means that the music was not started a second time while the click source was
  // replaced.
  EXPECT_EQ(music->playCount(), 1);
  engine::AudioSource& click = Source(AudioSources::Click);
  EXPECT_EQ(click.gameObject().name(), "Click");
  EXPECT_TRUE(click.isPlaying());
  EXPECT_TRUE(click.mute);  // the effects switch holds for the new source too
  EXPECT_EQ(sound->transform().childCount(), 3);
}

TEST_F(SoundTest, MusicSwitchedOffPlaysMutedAndSwitchingOnResumesWithoutRestart) {
  Constants::SetMusicState(false);
  Make();
  sound->PlayBGMusic();
  auto& music = Source(AudioSources::BGMusic);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_TRUE(music.mute);
  Constants::SetMusicState(true);
  EXPECT_FALSE(music.mute);
  // The source was playing all along and was only muted. Switching on lifts the mute, so the play
  // count stays at 1.
  EXPECT_EQ(music.playCount(), 1);
}

TEST_F(SoundTest, EffectsSwitchMutesClicksAndCompletionsButNotMusic) {
  Make();
  Constants::SetSfxState(false);
  EXPECT_TRUE(Source(AudioSources::Click).mute);
  EXPECT_TRUE(Source(AudioSources::LineAndColorComplete).mute);
  EXPECT_FALSE(Source(AudioSources::BGMusic).mute);
}

TEST_F(SoundTest, HapticsSwitchSilencesHapticsOnly) {
  Make();
  sound->PlayHaptic(haptics::HapticTypes::Selection);
  ASSERT_EQ(haptics::Haptics::History().size(), 1u);
  EXPECT_FALSE(haptics::Haptics::History()[0].defaultToRegularVibrate);
  Constants::SetHapticState(false);
  sound->PlayHaptic(haptics::HapticTypes::Selection);
  // With haptics off, the click adds nothing to the history but its sound still plays.
  sound->PlayBtnClick(5);
  EXPECT_EQ(haptics::Haptics::History().size(), 1u);
  EXPECT_TRUE(Source(AudioSources::Click).isPlaying());
}

TEST_F(SoundTest, ASecondClickRestartsTheClickSourceWithItsClip) {
  Make();
  sound->PlayBtnClick(5);
  sound->PlayBtnClick(6);
  auto& click = Source(AudioSources::Click);
  EXPECT_EQ(click.playCount(), 2);
  EXPECT_EQ(click.clip, "select");
  EXPECT_FLOAT_EQ(click.volume, 0.9f);
  EXPECT_FALSE(click.loop);
}

TEST_F(SoundTest, ADisabledManagerStopsListening) {
  Make();
  sound->gameObject().SetActive(false);
  Constants::SetSfxState(false);
  // The switch changed while the object was inactive, and the source did not follow.
  EXPECT_FALSE(Source(AudioSources::Click).mute);
  sound->gameObject().SetActive(true);  // re-enabling applies the switches at once
  EXPECT_TRUE(Source(AudioSources::Click).mute);
}

}  // namespace
