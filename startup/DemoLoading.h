#pragma once
// A stand-alone loading bar: fills over LoadingDuration seconds of scaled time, then loads the
// scene with build index SceneToLoadIndex. No scene of the game places it; it is kept for scenes
// that want a timed loading screen.

#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class DemoLoading : public engine::Component {
 public:
  engine::Ref<engine::Image> LoadingBar;
  float LoadingDuration = 7.0f;
  int SceneToLoadIndex = 0;

  // Registers four sample remote-configuration defaults (nothing reads them), then sets the
  // target frame rate to 60.
  void Awake() override;
  void Start() override;
  const char* TypeName() const override { return "DemoLoading"; }

 private:
  engine::Routine Fill();
};
