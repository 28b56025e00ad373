#pragma once
// The completion screen's "Save time-lapse" while the program saves one (it takes a few seconds,
// on a worker): the control reads "Saving…" and cannot be pressed, then reads as before.

#include <string>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Object.h"

namespace scenes {

class SavingControl : public engine::Component {
 public:
  static constexpr const char* kSavingText = "Saving…";

  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> label;
  std::string idleText;

  // Follows the installed save: pressable with its own words, or waiting with "Saving…".
  void Refresh();
  void OnEnable() override { Refresh(); }
  void Update() override { Refresh(); }
  const char* TypeName() const override { return "SavingControl"; }
};

}  // namespace scenes
