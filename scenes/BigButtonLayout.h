#pragma once
// The larger-buttons layout: with the option on, every control it holds is drawn and hit
// PlayOptions::kBigControlScale times larger (its rectangle, and its label, icon and symbol inside
// it) and moves to its place in a layout re-flowed for the larger size; the bars and hints around
// them move or resize with it, and the camera keeps the picture in the band they leave. A second
// larger layout serves wide windows, where rows fit that a portrait window must stack. With the
// option off everything stands exactly as built. It follows the stored option and the canvas's
// width from frame to frame, so the toggle takes effect at once; controls the left-handed layout
// mirrors keep their side.

#include <optional>
#include <vector>

#include "core/CameraController.h"
#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Vector.h"
#include "scenes/HandedLayout.h"

namespace scenes {

class BigButtonLayout : public engine::Component {
 public:
  // An element's rectangle in one layout, how much larger its content is drawn, and the point of
  // its parent it is anchored to when that differs from the one it was built with.
  struct Placement {
    engine::Vector2 position;
    engine::Vector2 size;
    float contentScale = 1.0f;
    std::optional<engine::Vector2> anchor = std::nullopt;
  };
  // The canvas width (in its units) from which the wide layout is used.
  static constexpr float kWideCanvas = 2000.0f;

  // The camera whose margins follow the layout, and the left-handed layout whose mirrored
  // controls are placed on their mirrored side (either may be unset).
  engine::Ref<CameraController> camera;
  engine::Ref<HandedLayout> handed;
  // The camera's margins (fractions of the screen height) in the two larger layouts.
  struct Margins {
    float top = 0.0f;
    float bottom = 0.0f;
  };
  Margins bigMargins, wideMargins;

  // A control grown by the control scale, placed at `position` (narrow) and `widePosition`.
  void AddControl(engine::RectTransform& rect, engine::Vector2 position, engine::Vector2 widePosition);
  void AddControl(engine::RectTransform& rect, engine::Vector2 position) { AddControl(rect, position, position); }
  // Any element with its own placements in the two larger layouts.
  void Add(engine::RectTransform& rect, Placement big, Placement wide);
  void Add(engine::RectTransform& rect, Placement big) { Add(rect, big, big); }

  void Start() override { Follow(); }
  void Update() override { Follow(); }
  // Whether the larger layout is shown, and whether it is the wide one.
  bool big() const { return shown_ != Shape::normal; }
  bool wide() const { return shown_ == Shape::wide; }
  const char* TypeName() const override { return "BigButtonLayout"; }

 private:
  enum class Shape { normal, big, wide };
  // An element's state as built, children included, to scale from and to return to.
  struct Child {
    engine::Ref<engine::RectTransform> rect;
    engine::Vector2 position, size;
  };
  struct Label {
    engine::Ref<engine::Text> text;
    float fontSize = 0.0f;
  };
  struct Element {
    engine::Ref<engine::RectTransform> rect;
    Placement normal, big, wide;
    engine::Vector2 anchorMin, anchorMax;  // as built, for an element that changes its anchor
    // What is drawn inside a grown control (none for an element that keeps its content's size).
    std::vector<Child> children;
    std::vector<Label> labels;
  };

  Shape Wanted() const;
  void Follow();
  void Apply(const Element& element, Shape shape) const;
  std::vector<Element> elements_;
  Margins normalMargins_;
  bool marginsRecorded_ = false;
  Shape shown_ = Shape::normal;
};

}  // namespace scenes
