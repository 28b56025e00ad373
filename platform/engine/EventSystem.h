#pragma once
// UI pointer events. At the start of each frame the primary pointer's down, up and click are
// delivered to the topmost UI element under the pointer that takes them (a handler on the hit
// element or one of its parents), before any per-frame call.

#include <vector>

#include "engine/Object.h"
#include "engine/Vector.h"

namespace engine {

class GameObject;
class Graphic;
struct PointerEvent;

struct PointerEventData {
  Vector2 position{};       // screen pixels
  Vector2 pressPosition{};  // where the pointer went down
  GameObject* pointerPress = nullptr;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class UiEventSystem {
 public:
  // Delivers the frame's primary-pointer events.
  void Process(const std::vector<PointerEvent>& events);
  // The topmost raycast-target graphic under a screen point, or nullptr.
  Graphic* RaycastTop(Vector2 screen) const;
  // Every raycast-target graphic under a screen point, topmost first.
  std::vector<Graphic*> RaycastAll(Vector2 screen) const;
  // The object whose click handler a press at a screen point reaches (the handler on the topmost
  // hit element or one of its parents), or nullptr: what a click there would press.
  GameObject* ClickTargetAt(Vector2 screen) const;

  void RegisterGraphic(Graphic& g);
  void UnregisterGraphic(Graphic& g);
  // False switches pointer delivery off (the event-dispatcher guard of the game uses it).
  bool enabled = true;

 private:
  std::vector<Graphic*> graphics_;
  Ref<GameObject> pressed_;
  Ref<GameObject> pressedClickTarget_;
  Vector2 pressPosition_{};
};

}  // namespace engine
