// The settings toggles: each flips its own switch, shows it on its icon and closes its panel.

#include "audio/SettingsButtonScript.h"
#include "engine/RectTransform.h"
#include "state/Constants.h"
#include "state/PrefKeys.h"
#include "support/GameTest.h"

namespace {

// Builds a panel holding a toggle that holds an icon. The toggle is a child of the panel it
// closes, so tests reopen the panel before they go on watching the icon.
class SettingsButtonScriptTest : public GameTest {
 protected:
  // Each call builds a new tree and points `panel` at the newest one. With withPanel false the
  // panel still exists but the script has no reference to it, so a test can see that it stays
  // open.
  SettingsButtonScript& Toggle(SettingButtonType type, bool withPanel = true) {
    E().BeginBuild();
    auto& panelObject = engine::GameObject::Create("SettingsPanel");
    panel = &panelObject;
    auto& o = engine::GameObject::Create("Toggle", &panelObject.transform());
    o.AddComponent<engine::RectTransform>();
    auto& script = o.AddComponent<SettingsButtonScript>();
    auto& icon = engine::GameObject::Create("Icon", &o.transform());
    icon.AddComponent<engine::RectTransform>();
    script.btnIcon = &icon.AddComponent<engine::Image>();
    // Differs from both 1.0 (on) and 0.5 (off), so an icon the script never touched can be
    // recognised.
    script.btnIcon->SetAlpha(0.2f);
    script.buttonType = type;
    if (withPanel) script.settingPanel = &panelObject;
    E().EndBuild();
    return script;
  }
  float Icon(const SettingsButtonScript& s) const { return s.btnIcon->alpha(); }

  engine::GameObject* panel = nullptr;
};

TEST_F(SettingsButtonScriptTest, TheMusicToggleFadesItsIconAndTwoPressesRestoreTheStart) {
  auto& music = Toggle(SettingButtonType::music_btn);
  Seconds(0.1f);  // the first frame shows the switch, on by default, with a 0.2 s fade
  // The fade runs from 0.2 to 1.0, so halfway through an even fade would be at 0.6. The wide
  // bounds only show that it is under way and neither jumped nor stood still.
  EXPECT_GT(Icon(music), 0.3f);
  EXPECT_LT(Icon(music), 0.9f);
  Seconds(0.15f);
  EXPECT_FLOAT_EQ(Icon(music), 1.0f);

  music.OnButtonClickResponse();
  EXPECT_FALSE(Constants::MusicState());
  // The fallback is the opposite of the expected value, here and after the second press, so a key
  // that was never stored fails the check.
  EXPECT_EQ(prefs::PlayerPrefs::GetInt(PrefKeys::MusicState, 1), 0);
  EXPECT_FALSE(panel->activeSelf());
  Seconds(0.25f);
  EXPECT_FLOAT_EQ(Icon(music), 0.5f);

  // The first press closed the panel. Unless it is reopened, the check after the second press
  // would pass without the toggle doing anything.
  panel->SetActive(true);
  music.OnButtonClickResponse();
  EXPECT_TRUE(Constants::MusicState());
  EXPECT_EQ(prefs::PlayerPrefs::GetInt(PrefKeys::MusicState, 0), 1);
  EXPECT_FALSE(panel->activeSelf());
  panel->SetActive(true);  // the icon sits on the panel; reopened, its fade goes on
  Seconds(0.25f);
  EXPECT_FLOAT_EQ(Icon(music), 1.0f);
}

// The switch is said in words on the toggle's label, not only by the icon's transparency.
TEST_F(SettingsButtonScriptTest, TheLabelSaysWhetherTheSwitchIsOnOrOff) {
  auto& sounds = Toggle(SettingButtonType::sfx_btn);
  auto& label = engine::GameObject::Create("Label", &sounds.transform());
  label.AddComponent<engine::RectTransform>();
  sounds.stateText = &label.AddComponent<engine::Text>();
  sounds.switchName = "Sounds";
  // One frame without a press is enough for the label to show the stored state.
  Frames(1);
  EXPECT_EQ(sounds.stateText->text, "Sounds: On");
  sounds.OnButtonClickResponse();
  EXPECT_EQ(sounds.stateText->text, "Sounds: Off");
  sounds.OnButtonClickResponse();
  EXPECT_EQ(sounds.stateText->text, "Sounds: On");
}

// Each row names the five switches as they should stand after one press, starting from all on. At
// most one is false; the row for `none` changes nothing.
TEST_F(SettingsButtonScriptTest, EachToggleFlipsOnlyItsOwnSwitch) {
  struct Case {
    SettingButtonType type;
    bool music, sfx, haptics, hints, progressBar;
  };
  const Case cases[] = {
      {SettingButtonType::music_btn, false, true, true, true, true},
      {SettingButtonType::sfx_btn, true, false, true, true, true},
      {SettingButtonType::haptics_btn, true, true, false, true, true},
      {SettingButtonType::hints_btn, true, true, true, false, true},
      {SettingButtonType::progress_bar_btn, true, true, true, true, false},
      {SettingButtonType::none, true, true, true, true, true},
  };
  const auto progressBar = [] {
    // The key is deleted before each row, so the default has to be passed for a missing key to
    // read as on.
    return prefs::PlayerPrefs::GetInt(PrefKeys::ShowProgressBar, PrefKeys::ShowProgressBar_Default) == 1;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // The switches outlive a turn of the loop, so the one flipped by the previous row must be set
    // back.
    Constants::SetMusicState(true);
    Constants::SetSfxState(true);
    Constants::SetHapticState(true);
    Constants::SetFindHintsState(true);
    prefs::PlayerPrefs::DeleteKey(PrefKeys::ShowProgressBar);  // on by default
    auto& toggle = Toggle(c.type);
    // Longer than the 0.2 s fade, so the press starts from a settled icon.
    Seconds(0.3f);
    toggle.OnButtonClickResponse();
    EXPECT_EQ(Constants::MusicState(), c.music);
    EXPECT_EQ(Constants::SfxState(), c.sfx);
    EXPECT_EQ(Constants::HapticState(), c.haptics);
    EXPECT_EQ(Constants::FindHintsState(), c.hints);
    EXPECT_EQ(progressBar(), c.progressBar);
    EXPECT_FALSE(panel->activeSelf()) << "every toggle closes its panel";
    panel->SetActive(true);
    Seconds(0.3f);
    // A flipped switch makes this false, which expects 0.5. The `none` row is picked out first,
    // since its icon keeps the starting 0.2.
    const bool on = c.music && c.sfx && c.haptics && c.hints && c.progressBar;
    EXPECT_FLOAT_EQ(Icon(toggle), c.type == SettingButtonType::none ? 0.2f : (on ? 1.0f : 0.5f));
  }
}

// The press turns the stored-off switch on, and the panel stays open because the script was given
// none to close.
TEST_F(SettingsButtonScriptTest, ASwitchStoredOffShowsHalfAlphaAndAToggleWithoutPanelStillWorks) {
  Constants::SetSfxState(false);
  auto& sfx = Toggle(SettingButtonType::sfx_btn, false);
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(Icon(sfx), 0.5f);
  sfx.OnButtonClickResponse();
  EXPECT_TRUE(Constants::SfxState());
  EXPECT_TRUE(panel->activeSelf());
}

}  // namespace
