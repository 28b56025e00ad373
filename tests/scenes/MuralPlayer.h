#pragma once
// What a player does around murals that the autoplay bot does not do yet: opening the gallery
// from the gameplay scene, choosing an entry and closing the gallery. Everything goes through the
// input layer: a tap is a pointer down on the element's centre, then up on the next frame. Like a
// player, it waits (up to a few seconds) while something covers the element, the loading cover
// for instance.

#include <string>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "scenes/ObjectNames.h"

class MuralPlayer {
 public:
  explicit MuralPlayer(engine::Engine& engine, float step) : engine_(engine), step_(step) {}

  // Taps the named UI element; false (and no input) when no such element is showing or it stays
  // covered.
  bool Tap(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    if (!go) return false;
    const engine::Ref<engine::GameObject> target(go);
    const auto* rect = go->GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return false;
    const engine::Vector2 at = rect->CanvasRect().center() * canvas->scaleFactor();
    const auto reachable = [&] {
      if (!target || !target->activeInHierarchy()) return false;
      const engine::Graphic* top = engine_.ui().RaycastTop(at);
      for (const engine::Transform* t = top ? &top->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == target.Get()) return true;
      return false;
    };
    if (!engine_.RunUntil(reachable, 3.0f, step_)) return false;
    engine_.input().PointerDown(0, at);
    engine_.RunFrames(1, step_);
    engine_.input().PointerUp(0);
    engine_.RunFrames(2, step_);
    return true;
  }
  bool OpenGallery() { return Tap(scenes::names::kGalleryButton); }
  bool Choose(int mural) { return Tap(scenes::names::MuralEntry(mural)); }
  bool CloseGallery() { return Tap(scenes::names::kMuralGalleryClose); }

 private:
  engine::Engine& engine_;
  float step_;
};
