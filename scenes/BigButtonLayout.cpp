/*
 * Moves and scales registered interface elements between three shapes: normal, big and wide.
 * AddControl and Add record an element as it stands at that moment. Follow, run at the start and
 * on each update, asks Wanted for the shape and, on a change, has Apply place the elements from
 * those records, then sets the camera's margins.
 */
#include "scenes/BigButtonLayout.h"

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "state/PlayOptions.h"

namespace scenes {

using engine::Vector2;

void BigButtonLayout::AddControl(engine::RectTransform& rect, Vector2 position, Vector2 widePosition) {
  const float k = PlayOptions::kBigControlScale;
  const Vector2 size = rect.sizeDelta * k;
  Add(rect, {position, size, k}, {widePosition, size, k});
}

void BigButtonLayout::Add(engine::RectTransform& rect, Placement big, Placement wide) {
  // These values are what the normal shape returns to and what the content is scaled from, so an
  // element must be added while it still stands as built.
  Element element{&rect, {rect.anchoredPosition, rect.sizeDelta}, big, wide, rect.anchorMin, rect.anchorMax, {}, {}};
  if (big.contentScale != 1.0f || wide.contentScale != 1.0f) {
    for (engine::Text* text : rect.gameObject().GetComponentsInChildren<engine::Text>(true))
      element.labels.push_back({text, text->fontSize});
    for (engine::RectTransform* child : rect.gameObject().GetComponentsInChildren<engine::RectTransform>(true))
      if (child != &rect) element.children.push_back({child, child->anchoredPosition, child->sizeDelta});
  }
  elements_.push_back(std::move(element));
}

BigButtonLayout::Shape BigButtonLayout::Wanted() const {
  if (!PlayOptions::On(PlayOption::BigButtons)) return Shape::normal;
  const engine::Canvas* canvas = gameObject().GetComponentInParent<engine::Canvas>();
  // A canvas 1999 units wide gets the big shape, one of 2000 the wide; with no canvas found it is
  // big.
  return canvas && canvas->size().x >= kWideCanvas ? Shape::wide : Shape::big;
}

void BigButtonLayout::Follow() {
  // Recorded once, before the code below first overwrites them.
  if (CameraController* c = camera.Get(); c && !marginsRecorded_) {
    normalMargins_ = {c->topMargin, c->bottomMargin};
    marginsRecorded_ = true;
  }
  const Shape shape = Wanted();
  // An element added while a larger shape shows is therefore not placed until the shape next
  // changes.
  if (shape == shown_) return;
  shown_ = shape;
  for (const Element& element : elements_) Apply(element, shape);
  if (CameraController* c = camera.Get()) {
    const Margins m = shape == Shape::normal ? normalMargins_ : shape == Shape::wide ? wideMargins : bigMargins;
    c->topMargin = m.top;
    c->bottomMargin = m.bottom;
  }
}

void BigButtonLayout::Apply(const Element& element, Shape shape) const {
  engine::RectTransform* rect = element.rect.Get();
  if (!rect) return;
  const Placement& p = shape == Shape::normal ? element.normal : shape == Shape::wide ? element.wide : element.big;
  Vector2 position = p.position;
  // A control the left-handed layout has mirrored stays on its mirrored side.
  if (const HandedLayout* h = handed.Get(); h && h->leftHanded() && h->Mirrors(*rect)) position.x = -position.x;
  rect->anchoredPosition = position;
  rect->sizeDelta = p.size;
  if (element.big.anchor || element.wide.anchor) {
    rect->anchorMin = p.anchor.value_or(element.anchorMin);
    rect->anchorMax = p.anchor.value_or(element.anchorMax);
  }
  for (const Child& child : element.children)
    if (engine::RectTransform* r = child.rect.Get()) {
      // Scaled from the recorded values, not the current ones, so repeated switches do not add up:
      // 10 at scale 1.5 is 15 each time.
      r->anchoredPosition = child.position * p.contentScale;
      r->sizeDelta = child.size * p.contentScale;
    }
  for (const Label& label : element.labels)
    if (engine::Text* t = label.text.Get()) t->fontSize = label.fontSize * p.contentScale;
}

}  // namespace scenes
