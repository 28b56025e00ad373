#pragma once
// progression/'s process-wide values back to their start: the first pen selected.

#include "progression/LevelManager.h"

namespace progression {

inline void ResetStatics() { LevelManager::currentPenID = 0; }

}  // namespace progression
