#pragma once
// The intro scene's controller: counts launches in "SessionID" and hands over to "Gameplay",
// loaded in the background with activation held. The first launch goes on as soon as the load is
// nearly done; later launches hold the intro about 5 s longer. Then 0.25 s scaled, the count is
// stored, 0.25 s real, and the gameplay scene replaces the intro.

#include <memory>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"

class SceneIntro : public engine::Component {
 public:
  static constexpr float kReadyProgress = 0.85f;  // the held load counts as ready above this
  static constexpr float kLaterLaunchHold = 5.0f;

  std::shared_ptr<engine::AsyncOperation> asyncLoad;
  int session_id = 0;

  // Starts the hand-over; the intro's layout calls it. A second call while one runs is ignored.
  void SwitchScene();
  // True while a hand-over is under way.
  bool IsSwitching() const { return switching_.IsRunning(); }

  void OnEnable() override;
  const char* TypeName() const override { return "SceneIntro"; }

 private:
  engine::Routine HandOver();
  engine::RoutineHandle switching_;
};
