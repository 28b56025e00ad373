/*
 * Lays out UI rectangles by recursion up the parent chain, recomputing on each call with nothing
 * cached. Sizes come down from the canvas through rect, while points go up through LocalToCanvas
 * and back through CanvasToLocal, which must stay exact inverses. An object with a Canvas ends the
 * recursion, since its local space is canvas space. Hit tests divide screen pixels by the canvas
 * scale first.
 */
#include "engine/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

namespace {
// Rotation about z only: UI elements turn in the screen plane.
Vector2 Rotate(Vector2 p, float degrees) {
  const float r = degrees * 3.14159265358979f / 180.0f;
  const float c = std::cos(r);
  const float s = std::sin(r);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}
}  // namespace

void RectTransform::StretchToParent() {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  anchoredPosition = {};
  sizeDelta = {};
}

const RectTransform* RectTransform::ParentRect() const {
  const Transform* p = transform().parent();
  return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Rect RectTransform::rect() const {
  Vector2 parentSize;
  if (gameObject().GetComponent<Canvas>()) {
    const Canvas* c = gameObject().GetComponent<Canvas>();
    const Vector2 s = c->size();
    // The canvas's own space starts at its bottom-left corner, above any inset kept free.
    const float inset = std::clamp(c->bottomInset, 0.0f, s.y);
    // A canvas of 800 by 600 with an inset of 50 gives {0, 50, 800, 550}, so children anchored to
    // the bottom sit above the inset.
    return {0.0f, inset, s.x, s.y - inset};
  }
  if (const RectTransform* pr = ParentRect()) {
    const Rect r = pr->rect();
    parentSize = {r.width, r.height};
  }
  // With a parent 400 wide, anchors at 0.25 and 0.75 and a size delta of 20, the width is 400 *
  // 0.5 + 20 = 220; a centred pivot then puts the left edge at -110.
  const float w = parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x;
  const float h = parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y;
  return {-pivot.x * w, -pivot.y * h, w, h};
}

// The result is relative to the parent's pivot, because the parent's rect already starts at minus
// its pivot offset. LocalToCanvas adds this point and CanvasToLocal subtracts it.
Vector2 RectTransform::PivotInParent() const {
  const RectTransform* pr = ParentRect();
  if (!pr) return anchoredPosition;
  const Rect r = pr->rect();
  const Vector2 aMin{r.x + r.width * anchorMin.x, r.y + r.height * anchorMin.y};
  const Vector2 aMax{r.x + r.width * anchorMax.x, r.y + r.height * anchorMax.y};
  // The anchored position is measured from the anchor point under the pivot.
  return aMin + Vector2{(aMax.x - aMin.x) * pivot.x, (aMax.y - aMin.y) * pivot.y} + anchoredPosition;
}

Vector2 RectTransform::LocalToCanvas(Vector2 local) const {
  if (gameObject().GetComponent<Canvas>()) return local;
  const Vector3 s = transform().localScale();
  // Scale, then rotation, then the pivot offset: the point is still relative to the pivot here, so
  // both act about it.
  const Vector2 scaled{local.x * s.x, local.y * s.y};
  const Vector2 inParent = Rotate(scaled, transform().localEulerAngles().z) + PivotInParent();
  const RectTransform* pr = ParentRect();
  return pr ? pr->LocalToCanvas(inParent) : inParent;
}

bool RectTransform::CanvasToLocal(Vector2 p, Vector2& local) const {
  if (gameObject().GetComponent<Canvas>()) {
    local = p;
    return true;
  }
  Vector2 inParent = p;
  if (const RectTransform* pr = ParentRect()) {
    // Ancestors convert first, so the point arrives in the parent's space before this element's
    // own steps are undone in reverse order.
    if (!pr->CanvasToLocal(p, inParent)) return false;
  }
  const Vector3 s = transform().localScale();
  // A zero scale flattens the element and cannot be divided out; local is left unwritten.
  if (s.x == 0.0f || s.y == 0.0f) return false;
  const Vector2 unrotated = Rotate(inParent - PivotInParent(), -transform().localEulerAngles().z);
  local = {unrotated.x / s.x, unrotated.y / s.y};
  return true;
}

Rect RectTransform::CanvasRect() const {
  const Rect r = rect();
  // Rotation can make any corner the outermost, so all four are converted before taking the
  // minimum and maximum.
  const Vector2 corners[4] = {LocalToCanvas({r.x, r.y}), LocalToCanvas({r.x + r.width, r.y}),
                              LocalToCanvas({r.x, r.y + r.height}), LocalToCanvas({r.x + r.width, r.y + r.height})};
  float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
  for (const auto& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  const Canvas* c = canvas();
  const float scale = c ? c->scaleFactor() : 1.0f;
  // Checked before the division below; a canvas without a positive scale contains no point.
  if (scale <= 0.0f) return false;
  Vector2 local;
  if (!CanvasToLocal(screen / scale, local)) return false;
  return rect().Contains(local);
}

}  // namespace engine
