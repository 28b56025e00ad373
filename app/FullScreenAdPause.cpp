#include "app/FullScreenAdPause.h"

#include "engine/Engine.h"
#include "sdk/AdScreen.h"

void FullScreenAdPause::Watch() {
  const bool covered = sdk::AdScreen::FullScreenShowing();
  switch (state_) {
    case State::Playing:
      if (covered) {
        Pause(true);
        state_ = State::Covered;
      }
      break;
    case State::Covered:
      if (!covered) state_ = State::Leaving;
      break;
    case State::Leaving:
      // A second ad straight after the first (an app-open on a close) keeps the game paused.
      if (covered) {
        state_ = State::Covered;
      } else {
        Pause(false);
        state_ = State::Playing;
      }
      break;
  }
}

void FullScreenAdPause::Pause(bool paused) {
  engine_.clock().frozen = paused;
  engine_.audioSuspended = paused;
  engine_.SetApplicationPaused(paused);
}
