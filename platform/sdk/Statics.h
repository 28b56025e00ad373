#pragma once
// The SDK facades' process-wide state back to its start: no continuation waiting, nothing on the ad screen. The
// installed services (each facade's slot, the remote-configuration client) are not touched: the simulation that
// installs one removes it when it stops.

#include "sdk/AdScreen.h"
#include "sdk/Continuations.h"

namespace sdk {

inline void ResetStatics() {
  Continuations::Clear();
  AdScreen::ResetStatics();
}

}  // namespace sdk
