#pragma once
// UI drawables: the Graphic base (colour, raycast target), Image (sprite, alpha, fill amount) and
// Text. A Graphic needs a RectTransform on its object. Plain data that the backend draws.

#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Sprite.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
 public:
  Color color = Color::White();
  // Whether pointer events can hit this element.
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }

  void OnEnable() override;
  void OnDisable() override;
  const char* TypeName() const override { return "Graphic"; }
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1.0f;  // 0..1, used when type is Filled
  bool preserveAspect = false;

  const char* TypeName() const override { return "Image"; }
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 48.0f;
  bool bold = false;
  TextAnchor alignment = TextAnchor::MiddleCenter;

  Text() { raycastTarget = false; }
  const char* TypeName() const override { return "Text"; }
};

}  // namespace engine
