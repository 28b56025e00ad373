#pragma once
// The ads layer's process-wide values back to their start: the manager's (AdsManager::ResetStatics
// owns that list) and the app-open cancellation's flag.

#include "monetization/AdsManager.h"
#include "monetization/AvoidAppOpen.h"

namespace monetization {

inline void ResetStatics() {
  AdsManager::ResetStatics();
  AvoidAppOpen::ResetStatics();
}

}  // namespace monetization
