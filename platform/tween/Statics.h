#pragma once
// The tween library's process-wide state back to its start: no running tweens on the main engine
// and the error handler that prints to stderr.

#include "tween/TweenEngine.h"
#include "tween/TweenError.h"

namespace tween {

inline void ResetStatics() {
  TweenEngine::Main().KillAll();
  SetErrorHandler(nullptr);
}

}  // namespace tween
