#pragma once
// The left-handed layout: the top bar's controls and the palette's swatches mirrored across the
// screen's middle (the pen and gallery buttons on the right, settings and skip on the left, the
// first colour on the right), in the same bands above and below the picture. It follows the
// stored option from frame to frame, so the toggle takes effect at once.

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"

namespace scenes {

class HandedLayout : public engine::Component {
 public:
  // The controls that change sides.
  std::vector<engine::Ref<engine::RectTransform>> controls;

  void Start() override { Follow(); }
  void Update() override { Follow(); }
  bool leftHanded() const { return left_; }
  // Whether `rect` is one of the controls that change sides.
  bool Mirrors(const engine::RectTransform& rect) const;
  const char* TypeName() const override { return "HandedLayout"; }

 private:
  // Mirrors the controls when the option differs from the layout shown.
  void Follow();
  bool left_ = false;
};

}  // namespace scenes
