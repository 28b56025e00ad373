#pragma once
// The root of a UI tree, drawn over the world in screen space; its scaler fits a reference
// resolution to the screen, weighted between matching width (0) and height (1).

#include "engine/Component.h"
#include "engine/Vector.h"

namespace engine {

class CanvasScaler;

class Canvas : public Component {
 public:
  int sortingOrder = 0;
  // Canvas units kept free along the bottom edge (an ad banner there): the canvas's own rectangle
  // starts above them, so what is anchored to the bottom moves up.
  float bottomInset = 0.0f;

  // Canvas units per screen pixel inverse: screen pixels = canvas units × scaleFactor.
  float scaleFactor() const;
  // The canvas size in canvas units.
  Vector2 size() const;

  const char* TypeName() const override { return "Canvas"; }
};

class CanvasScaler : public Component {
 public:
  Vector2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.0f;  // 0 width, 1 height

  float ScaleFactorFor(Vector2 screenSize) const;

  const char* TypeName() const override { return "CanvasScaler"; }
};

}  // namespace engine
