/*
 * Carries a level number from the shared event to the label: while enabled, LevelNumber listens
 * and passes each number to ChangeText.
 */
#include "state/LevelTextDelegates.h"

#include <fmt/format.h>

#include "prefs/PlayerPrefs.h"
#include "state/PrefKeys.h"

engine::Event<int>& LevelTextDelegates::changeLevelText() {
  static engine::Event<int> e;
  return e;
}

void LevelNumber::ChangeText(int levelIndex) {
  // Done before both uses, so 0 shows "LEVEL 01" and stores 1; the number is stored even without a
  // label.
  if (levelIndex == 0) levelIndex = 1;
  if (levelText)
    levelText->text = levelIndex > 9 ? fmt::format("LEVEL {}", levelIndex) : fmt::format("LEVEL 0{}", levelIndex);
  prefs::PlayerPrefs::SetInt(PrefKeys::SET_LEVEL_NUM, levelIndex);
}

void LevelNumber::OnEnable() {
  LevelTextDelegates::changeLevelText().Add(this, [this](int level) { ChangeText(level); });
}

// The subscribed lambda captures this, so it must not outlive the component.
void LevelNumber::OnDisable() { LevelTextDelegates::changeLevelText().RemoveOwner(this); }
