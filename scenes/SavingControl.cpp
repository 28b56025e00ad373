/*
 * Polls the save state through an optional hook; with no hook installed the control stays
 * pressable.
 */
#include "scenes/SavingControl.h"

#include "state/KeepsakeActions.h"

namespace scenes {

void SavingControl::Refresh() {
  const bool saving = KeepsakeActions::savingTimelapse && KeepsakeActions::savingTimelapse();
  if (button) button->interactable = !saving;
  if (label) label->text = saving ? kSavingText : idleText;
}

}  // namespace scenes
