#pragma once
// A settings toggle: flips the music, effects, haptics, hints or progress bar switch, or a way to
// play, and shows it on its icon (alpha 1 on, 0.5 off) and, when it has one, in words on its label
// ("Music: On", "Music: Off"); a toggle also closes the settings panel it sits on.

#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Object.h"

enum class SettingButtonType : int {
  none = 0,
  music_btn = 1,
  sfx_btn = 2,
  haptics_btn = 3,
  hints_btn = 4,
  // The ways to play (PlayOptions).
  assist_btn = 5,
  big_buttons_btn = 6,
  symbols_btn = 7,
  left_handed_btn = 8,
  progress_bar_btn = 9
};

class SettingsButtonScript : public engine::Component {
 public:
  engine::Ref<engine::Image> btnIcon;
  SettingButtonType buttonType = SettingButtonType::none;
  engine::Ref<engine::GameObject> settingPanel;
  // The label that says the switch in words, and the switch's name in it (both may be unset).
  engine::Ref<engine::Text> stateText;
  std::string switchName;

  // Flips this toggle's switch, shows it on the icon and closes the settings panel when set.
  void OnButtonClickResponse();
  // Shows the switch on the icon.
  void Start() override;
  const char* TypeName() const override { return "SettingsButtonScript"; }

 private:
  void ShowState();
};
