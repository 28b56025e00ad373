/*
 * Ties one settings toggle to the switch it stands for. buttonType picks the store: Constants for
 * sound, haptics and hints, PlayerPrefs for the progress bar, and PlayOptions for the ways to
 * play. A click writes the opposite of the current value, and ShowState then reads it back for the
 * icon and label, so the component keeps no copy of the switch that could go stale.
 */
#include "audio/SettingsButtonScript.h"

#include <optional>

#include "prefs/PlayerPrefs.h"
#include "runtime/EngineTweens.h"
#include "state/Constants.h"
#include "state/PlayOptions.h"
#include "state/PrefKeys.h"

namespace {
// The way to play a toggle flips, if it is one.
std::optional<PlayOption> OptionOf(SettingButtonType type) {
  switch (type) {
    case SettingButtonType::assist_btn:
      return PlayOption::Assist;
    case SettingButtonType::big_buttons_btn:
      return PlayOption::BigButtons;
    case SettingButtonType::symbols_btn:
      return PlayOption::ColourSymbols;
    case SettingButtonType::left_handed_btn:
      return PlayOption::LeftHanded;
    default:
      return std::nullopt;
  }
}

bool ProgressBarShown() {
  // Only 1 counts as shown. The default stands in while nothing is stored.
  return prefs::PlayerPrefs::GetInt(PrefKeys::ShowProgressBar, PrefKeys::ShowProgressBar_Default) == 1;
}

}  // namespace

void SettingsButtonScript::ShowState() {
  bool on = false;
  switch (buttonType) {
    case SettingButtonType::music_btn:
      on = Constants::MusicState();
      break;
    case SettingButtonType::sfx_btn:
      on = Constants::SfxState();
      break;
    case SettingButtonType::haptics_btn:
      on = Constants::HapticState();
      break;
    case SettingButtonType::hints_btn:
      on = Constants::FindHintsState();
      break;
    case SettingButtonType::progress_bar_btn:
      on = ProgressBarShown();
      break;
    case SettingButtonType::none:
      // A button with no type leaves its icon and label as they were set up.
      return;
    default:
      // The optional is not checked, so each type that lands here must be listed in OptionOf. A
      // new type that is no way to play needs its own case both here and in OnButtonClickResponse.
      on = PlayOptions::On(*OptionOf(buttonType));
      break;
  }
  if (btnIcon) runtime::DOFade(*btnIcon, on ? 1.0f : 0.5f, 0.2f)->SetEase(tween::Ease::Linear);
  // Transparency alone does not say which way a switch is: the label says it.
  if (stateText) stateText->text = switchName + (on ? ": On" : ": Off");
}

void SettingsButtonScript::Start() { ShowState(); }

void SettingsButtonScript::OnButtonClickResponse() {
  switch (buttonType) {
    case SettingButtonType::haptics_btn:
      Constants::SetHapticState(!Constants::HapticState());
      break;
    case SettingButtonType::sfx_btn:
      Constants::SetSfxState(!Constants::SfxState());
      break;
    case SettingButtonType::music_btn:
      Constants::SetMusicState(!Constants::MusicState());
      break;
    case SettingButtonType::hints_btn:
      Constants::SetFindHintsState(!Constants::FindHintsState());
      break;
    case SettingButtonType::progress_bar_btn:
      // Writes 0 or 1 from what is shown, not from the raw number: a stored 5 reads as hidden and
      // becomes 1.
      prefs::PlayerPrefs::SetInt(PrefKeys::ShowProgressBar, ProgressBarShown() ? 0 : 1);
      break;
    case SettingButtonType::none:
      break;
    default:
      PlayOptions::Set(*OptionOf(buttonType), !PlayOptions::On(*OptionOf(buttonType)));
      break;
  }
  // Runs after the write, because ShowState reads the stored value. A button of type none changes
  // nothing, yet still closes its panel below.
  ShowState();
  // A toggle closes the settings panel it sits on.
  if (settingPanel) settingPanel->SetActive(false);
}
