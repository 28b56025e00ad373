#pragma once
// The pulsing hint on the region to be painted next: its material alpha runs to 0.8 and back.

#include <memory>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Renderers.h"
#include "tween/Tween.h"

class PaintIndication : public engine::Component {
 public:
  engine::Ref<engine::MeshRenderer> meshRenderer;

  // Starts the pulse (the renderer on this object when none is set).
  void OnEnable() override;
  // Stops the pulse where it is.
  void OnDisable() override;
  const char* TypeName() const override { return "PaintIndication"; }

 private:
  std::shared_ptr<tween::Tween> pulse_;  // the running pulse, stopped when the hint is hidden
};
