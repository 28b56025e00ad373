#pragma once
// Tweens of engine objects on the game's tween engine. Each tween is targeted at the object it
// changes: it dies with the object, and Kill(object) stops every tween of it.

#include <memory>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Color.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/Renderers.h"
#include "engine/Transform.h"
#include "tween/TweenEngine.h"

namespace runtime {

using TweenPtr = std::shared_ptr<tween::Tween>;

enum class RotateMode { Fast, FastBeyond360, WorldAxisAdd, LocalAxisAdd };

// The tween target of an engine object: keyed by its address, alive while it exists.
tween::TweenTarget TargetOf(const engine::Object& object);

TweenPtr DOMove(engine::Transform& t, engine::Vector3 to, float duration);
TweenPtr DOLocalMove(engine::Transform& t, engine::Vector3 to, float duration);
TweenPtr DOScale(engine::Transform& t, engine::Vector3 to, float duration);
TweenPtr DOScale(engine::Transform& t, float uniform, float duration);
// Local rotation to Euler angles; Fast takes the shortest way, FastBeyond360 turns the full angle.
TweenPtr DOLocalRotate(engine::Transform& t, engine::Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);
TweenPtr DOFade(engine::Graphic& g, float to, float duration);
TweenPtr DOColor(engine::Graphic& g, engine::Color to, float duration);
TweenPtr DOColor(engine::SpriteRenderer& r, engine::Color to, float duration);
TweenPtr DOFillAmount(engine::Image& image, float to, float duration);
TweenPtr DOAnchorPos(engine::RectTransform& rt, engine::Vector2 to, float duration);
TweenPtr DOValue(engine::Slider& slider, float to, float duration);
TweenPtr DOOrthoSize(engine::Camera& camera, float to, float duration);
// A real-time delayed call (the game's delays between screens run on the real clock).
TweenPtr DelayedCall(float seconds, std::function<void()> fn, bool unscaled = true);
// Kills every tween of the object without completing it (or completing it when asked).
void Kill(const engine::Object& target, bool complete = false);

}  // namespace runtime
