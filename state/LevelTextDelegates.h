#pragma once
// The level number's way to the level label, and the label itself.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Graphic.h"
#include "engine/Object.h"

class LevelTextDelegates {
 public:
  static engine::Event<int>& changeLevelText();
};

// Shows "LEVEL 0{n}" up to 9 and "LEVEL {n}" from 10 (0 counts as 1), and stores the shown
// number under "SET_LEVEL_NUM".
class LevelNumber : public engine::Component {
 public:
  engine::Ref<engine::Text> levelText;

  void ChangeText(int levelIndex);
  void OnEnable() override;
  void OnDisable() override;
  const char* TypeName() const override { return "LevelNumber"; }
};
