/*
 * Keeps a Graphic registered for pointer raycasts while it is enabled, and looks up its
 * RectTransform afresh on each call.
 */
#include "engine/Graphic.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }
void Graphic::OnEnable() { Engine::Current().ui().RegisterGraphic(*this); }
void Graphic::OnDisable() { Engine::Current().ui().UnregisterGraphic(*this); }

}  // namespace engine
