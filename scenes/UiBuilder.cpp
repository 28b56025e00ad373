/*
 * Builds UI objects in code by stacking small helpers. The image and text makers create a child
 * object, position it through Place and add the graphic. The button makers start from an image and
 * add a Button to that same object, so the picture and the press area share one rectangle. Each
 * maker returns a reference the caller can adjust further.
 */
#include "scenes/UiBuilder.h"

#include "presentation/BannerRoom.h"

namespace scenes::ui {

using namespace engine;

GameObject& MakeCanvas(const std::string& name, int sortingOrder) {
  GameObject& go = GameObject::Create(name);
  go.AddComponent<RectTransform>();
  go.AddComponent<Canvas>().sortingOrder = sortingOrder;
  auto& scaler = go.AddComponent<CanvasScaler>();
  scaler.referenceResolution = {1080.0f, 1920.0f};
  scaler.matchWidthOrHeight = 1.0f;
  // A bottom banner never covers the game's controls.
  go.AddComponent<presentation::BannerRoom>();
  return go;
}

GameObject& MakePanel(const std::string& name, Transform& parent, Color tint, bool active) {
  GameObject& go = GameObject::Create(name, &parent);
  go.AddComponent<RectTransform>().StretchToParent();
  go.AddComponent<Image>().color = tint;
  // Switched last, once the components are in place; with `active` false the panel is built but
  // stays inactive until something activates it.
  go.SetActive(active);
  return go;
}

// Both anchors get the same point, which makes sizeDelta the element's own size instead of a
// difference from the parent's. An existing RectTransform is reused and its placement overwritten.
RectTransform& Place(GameObject& go, Vector2 anchor, Vector2 position, Vector2 size) {
  auto* rt = go.GetComponent<RectTransform>();
  if (!rt) rt = &go.AddComponent<RectTransform>();
  rt->anchorMin = anchor;
  rt->anchorMax = anchor;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return *rt;
}

Image& MakeImage(const std::string& name, Transform& parent, Vector2 anchor, Vector2 position, Vector2 size,
                 Color color, const std::string& sprite) {
  GameObject& go = GameObject::Create(name, &parent);
  Place(go, anchor, position, size);
  auto& image = go.AddComponent<Image>();
  image.color = color;
  // An empty name leaves the sprite unset, as on a panel.
  if (!sprite.empty()) image.sprite = Sprite::Make(sprite, size);
  return image;
}

Text& MakeText(const std::string& name, Transform& parent, Vector2 anchor, Vector2 position, Vector2 size,
               const std::string& text, float fontSize) {
  GameObject& go = GameObject::Create(name, &parent);
  Place(go, anchor, position, size);
  auto& t = go.AddComponent<Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = Color{0.2f, 0.2f, 0.25f, 1.0f};
  return t;
}

Button& MakeButton(const std::string& name, Transform& parent, Vector2 anchor, Vector2 position, Vector2 size,
                   Color color, const std::string& label, std::function<void()> handler) {
  Image& image = MakeImage(name, parent, anchor, position, size, color, "button_bg");
  auto& button = image.gameObject().AddComponent<Button>();
  // An empty handler is not added, because calling an empty std::function throws
  // std::bad_function_call.
  if (handler) button.onClick.Add(std::move(handler));
  if (!label.empty()) {
    // The label is a centred child with the button's full size, and white replaces the dark grey
    // that MakeText sets.
    Text& t = MakeText(name + " label", image.transform(), {0.5f, 0.5f}, {}, size, label, 44.0f);
    t.color = Color::White();
  }
  return button;
}

Button& MakeSwatch(const std::string& name, Transform& parent, Vector2 position, float diameter,
                   std::function<void()> handler) {
  // The anchor is fixed at the parent's centre, so `position` is an offset from there.
  Image& image = MakeImage(name, parent, {0.5f, 0.5f}, position, {diameter, diameter}, Color::White(), "button_round");
  auto& button = image.gameObject().AddComponent<Button>();
  if (handler) button.onClick.Add(std::move(handler));
  return button;
}

Button& MakeCardButton(const std::string& name, Transform& parent, Vector2 anchor, Vector2 position, Vector2 size,
                       Color color, std::function<void()> handler) {
  Image& image = MakeImage(name, parent, anchor, position, size, color, "card");
  auto& button = image.gameObject().AddComponent<Button>();
  if (handler) button.onClick.Add(std::move(handler));
  return button;
}

Button& MakeIconButton(const std::string& name, Transform& parent, Vector2 anchor, Vector2 position, float diameter,
                       Color color, const std::string& icon, std::function<void()> handler) {
  Image& image = MakeImage(name, parent, anchor, position, {diameter, diameter}, color, "button_round");
  auto& button = image.gameObject().AddComponent<Button>();
  if (handler) button.onClick.Add(std::move(handler));
  // The icon takes 60% of the diameter and sits 4 units above centre: a diameter of 100 gives a 60
  // × 60 icon.
  Image& glyph = MakeImage(name + " icon", image.transform(), {0.5f, 0.5f}, {0.0f, 4.0f},
                           {diameter * 0.6f, diameter * 0.6f}, Color::White(), icon);
  glyph.raycastTarget = false;  // presses go to the button
  return button;
}

}  // namespace scenes::ui
