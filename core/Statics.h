#pragma once
// core/'s process-wide values back to their start: no hub, the swipe pad released and still, the
// bloom time at its default.

#include "core/CalculatorHit.h"
#include "core/ServiceManager.h"
#include "core/SwipePad.h"

namespace core {

inline void ResetStatics() {
  ServiceManager::instance.Reset();
  SwipePad::Pressed = false;
  SwipePad::Output = {};
  CalculatorHit::timerOffset = CalculatorHit::kDefaultTimerOffset;
}

}  // namespace core
