#pragma once
// A marker on a character whose visibility drives the camera's start zoom: isZooming is true
// while its renderer's bounds overlap some camera's view, false once they are outside all views.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Renderers.h"

class VisibilityChecker : public engine::Component {
 public:
  bool isZooming = false;
  // The renderer whose bounds are tested; the sprite renderer of this object when unset.
  engine::Ref<engine::SpriteRenderer> target;

  // Updates isZooming from the renderer's bounds and every enabled camera's view.
  void LateUpdate() override;
  void Start() override;
  const char* TypeName() const override { return "VisibilityChecker"; }
};
