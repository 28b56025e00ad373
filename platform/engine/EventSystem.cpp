/*
 * Delivers pointer presses and releases to handlers on UI objects: a hit test over the registered
 * graphics picks the topmost one, then a walk up its parents finds the first usable handler.
 * Process repeats this on press and release, and remembers between them which objects took the
 * press. That state is held in Refs and tested for null before use, since an object may be gone by
 * the release.
 */
#include "engine/EventSystem.h"

#include <algorithm>
#include <map>

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"

namespace engine {

namespace {

// The nearest object wins, and a disabled handler is passed over in favour of one higher up.
// `owner` is written only on success, so callers set it to nullptr first.
template <class H>
H* FindHandler(GameObject* go, GameObject** owner) {
  for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      auto* h = dynamic_cast<H*>(c.get());
      if (h && c->isActiveAndEnabled()) {
        if (owner) *owner = &t->gameObject();
        return h;
      }
    }
  }
  return nullptr;
}

// Depth-first position of every object under the canvases: later ones draw on top.
void Order(const Transform& t, int& counter, std::map<const GameObject*, int>& out) {
  // A parent is numbered before its children: root 0, first child 1, its child 2, second child 3.
  out[&t.gameObject()] = counter++;
  for (const Transform* c : t.children()) Order(*c, counter, out);
}

}  // namespace

// The list holds raw pointers that RaycastAll dereferences, so a graphic must be unregistered
// before it is destroyed.
void UiEventSystem::RegisterGraphic(Graphic& g) { graphics_.push_back(&g); }
void UiEventSystem::UnregisterGraphic(Graphic& g) { std::erase(graphics_, &g); }

std::vector<Graphic*> UiEventSystem::RaycastAll(Vector2 screen) const {
  struct Hit {
    Graphic* g;
    int canvasOrder;
    int depth;
  };
  std::map<const GameObject*, int> order;
  int counter = 0;
  std::vector<Hit> hits;
  for (Graphic* g : graphics_) {
    if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
    RectTransform* rt = g->rectTransform();
    Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (!rt || !canvas || !rt->ContainsScreenPoint(screen)) continue;
    const Transform& root = canvas->transform();
    // Each canvas is numbered when first needed, and the counter runs on: if one takes 0 to 4, a
    // separate one starts at 5.
    if (!order.count(&root.gameObject())) Order(root, counter, order);
    hits.push_back({g, canvas->sortingOrder, order[&g->gameObject()]});
  }
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.canvasOrder != b.canvasOrder) return a.canvasOrder > b.canvasOrder;
    return a.depth > b.depth;
  });
  std::vector<Graphic*> out;
  out.reserve(hits.size());
  for (const auto& h : hits) out.push_back(h.g);
  return out;
}

Graphic* UiEventSystem::RaycastTop(Vector2 screen) const {
  auto all = RaycastAll(screen);
  return all.empty() ? nullptr : all.front();
}

GameObject* UiEventSystem::ClickTargetAt(Vector2 screen) const {
  Graphic* hit = RaycastTop(screen);
  GameObject* owner = nullptr;
  FindHandler<IPointerClickHandler>(hit ? &hit->gameObject() : nullptr, &owner);
  return owner;
}

void UiEventSystem::Process(const std::vector<PointerEvent>& events) {
  for (const auto& ev : events) {
    PointerEventData data;
    data.position = ev.position;
    data.pressPosition = pressPosition_;
    if (ev.kind == PointerEvent::Kind::Down) {
      pressPosition_ = ev.position;
      data.pressPosition = ev.position;
      Graphic* hit = RaycastTop(ev.position);
      GameObject* hitObject = hit ? &hit->gameObject() : nullptr;
      GameObject* downOwner = nullptr;
      GameObject* clickOwner = nullptr;
      auto* down = FindHandler<IPointerDownHandler>(hitObject, &downOwner);
      FindHandler<IPointerClickHandler>(hitObject, &clickOwner);
      // Without a down handler, the click handler's object counts as pressed.
      pressed_ = downOwner ? downOwner : clickOwner;
      pressedClickTarget_ = clickOwner;
      data.pointerPress = pressed_.Get();
      if (down) down->OnPointerDown(data);
    } else if (ev.kind == PointerEvent::Kind::Up) {
      GameObject* pressed = pressed_.Get();
      data.pointerPress = pressed;
      if (pressed) {
        // The release goes to the pressed object even if the pointer has moved off it.
        if (auto* up = FindHandler<IPointerUpHandler>(pressed, nullptr)) up->OnPointerUp(data);
      }
      // A click needs the release over the element that took the press.
      if (GameObject* target = pressedClickTarget_.Get()) {
        // Owners are compared, not graphics: pressing a button's label and releasing on its icon
        // still clicks.
        Graphic* hit = RaycastTop(ev.position);
        GameObject* clickOwner = nullptr;
        auto* click = FindHandler<IPointerClickHandler>(hit ? &hit->gameObject() : nullptr, &clickOwner);
        if (click && clickOwner == target) click->OnPointerClick(data);
      }
      pressed_.Reset();
      pressedClickTarget_.Reset();
    }
  }
}

}  // namespace engine
