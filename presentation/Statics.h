#pragma once
// The presentation library's process-wide values back to their start: no frame-rate display and
// no overlay label drawer. The UI event dispatchers' lists and Singleton<T>'s instances hold
// handles that read empty once their objects are gone, so they need no reset.

#include "presentation/ScreenUtilities.h"

namespace presentation {

inline void ResetStatics() {
  FPSDisplay::Instance.Reset();
  FPSDisplay::drawLabel = nullptr;
}

}  // namespace presentation
