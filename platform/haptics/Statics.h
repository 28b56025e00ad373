#pragma once
// The haptics library's process-wide state back to its start: no player, no recorded requests.

#include "haptics/Haptics.h"

namespace haptics {

inline void ResetStatics() {
  Haptics::SetPlayer(nullptr);
  Haptics::ClearHistory();
}

}  // namespace haptics
