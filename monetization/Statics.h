#pragma once
// The ads layer's process-wide values back to their start (AdsManager::ResetStatics owns the
// list). The dispatcher's queue is not cleared: SDK threads may still hold it, and the frame
// drains it.

#include "monetization/AdsManager.h"

namespace monetization {

inline void ResetStatics() { AdsManager::ResetStatics(); }

}  // namespace monetization
