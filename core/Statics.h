#pragma once
// core/'s process-wide values back to their start: no hub, the bloom time at its default.

#include "core/CalculatorHit.h"
#include "core/ServiceManager.h"

namespace core {

inline void ResetStatics() {
  ServiceManager::instance.Reset();
  CalculatorHit::timerOffset = CalculatorHit::kDefaultTimerOffset;
}

}  // namespace core
