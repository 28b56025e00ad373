#pragma once
// The shared state's process-wide values back to their start: the switches read from the bound
// store again, the gallery flag down, and no subscriber on any notification.

#include "state/Constants.h"
#include "state/Delegates.h"
#include "state/LevelTextDelegates.h"

namespace state {

inline void ResetStatics() {
  Constants::Reload();
  Constants::SetIsMuralSelectionOpen(false);
  Delegates::musicOnOff().Clear();
  Delegates::sfxOnOff().Clear();
  Delegates::hapticsOnOff().Clear();
  Delegates::cameraMovement().Clear();
  Delegates::changePenStatus().Clear();
  LevelTextDelegates::changeLevelText().Clear();
}

}  // namespace state
