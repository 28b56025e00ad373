#pragma once
// The shared service pieces' process-wide values back to their start: no app-open flag installed.
// The dispatcher's queue is not cleared: SDK threads may still hold it, and the frame drains it.

#include "servicebase/AdConstants.h"

namespace servicebase {

inline void ResetStatics() { AdConstants::ResetStatics(); }

}  // namespace servicebase
