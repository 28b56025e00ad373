#pragma once
// The rectangle of a UI element inside its parent's rectangle: anchors (fractions of the parent),
// a pivot (fraction of itself), the anchored position (pivot offset from the anchor point) and the
// size delta (size beyond the anchors' span). The object's transform adds scale and rotation
// about the pivot. Canvas units have their origin at the canvas's bottom-left corner.

#include "engine/Component.h"
#include "engine/Vector.h"

namespace engine {

struct Rect {
  float x = 0.0f;  // left
  float y = 0.0f;  // bottom
  float width = 0.0f;
  float height = 0.0f;
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

class Canvas;

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{};
  Vector2 sizeDelta{100.0f, 100.0f};

  // Stretches over the whole parent rectangle.
  void StretchToParent();
  // The local rectangle, relative to the pivot.
  Rect rect() const;
  // A point of this element's local space (relative to the pivot) in canvas units.
  Vector2 LocalToCanvas(Vector2 local) const;
  // Canvas units to this element's local space; false when its scale is zero on an axis.
  bool CanvasToLocal(Vector2 canvasPoint, Vector2& local) const;
  // The axis-aligned bounds of the element in canvas units.
  Rect CanvasRect() const;
  // Whether a screen pixel lies inside the element (scale and rotation included).
  bool ContainsScreenPoint(Vector2 screen) const;
  // The canvas this element belongs to, or nullptr.
  Canvas* canvas() const;

  const char* TypeName() const override { return "RectTransform"; }

 private:
  const RectTransform* ParentRect() const;
  Vector2 PivotInParent() const;
};

}  // namespace engine
