#pragma once
// Controls that a screen covers: while the screen's object is shown, presses cannot reach them,
// so they are drawn dimmed and stop taking presses, and come back as they were when it goes.

#include <vector>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Object.h"

namespace presentation {

class DimmedWhileShown : public engine::Component {
 public:
  // The covered controls and every picture of theirs to dim (set by the scene builder).
  std::vector<engine::Ref<engine::Button>> controls;
  std::vector<engine::Ref<engine::Graphic>> pictures;
  float dimmedAlpha = 0.4f;

  void OnEnable() override;
  void OnDisable() override;
  const char* TypeName() const override { return "DimmedWhileShown"; }

 private:
  struct Kept {
    engine::Ref<engine::Graphic> picture;
    float alpha = 1.0f;
  };
  std::vector<Kept> kept_;
  std::vector<engine::Ref<engine::Button>> disabled_;
};

}  // namespace presentation
