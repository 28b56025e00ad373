#include "presentation/TweenWidgets.h"

#include <limits>
#include <memory>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "tween/TweenEngine.h"

namespace {

// The pop chain: start size after `delay`, then the two key sizes (flat in depth) and back, each
// leg started by the completion of the one before.
void PopChain(engine::Transform& transform, engine::Vector3 start, engine::Vector2 first, engine::Vector2 second,
              float delay, float legDuration) {
  engine::Ref<engine::Transform> target(&transform);
  runtime::DOScale(transform, start, 0.0f)->SetDelay(delay).OnComplete([=] {
    if (!target) return;
    runtime::DOScale(*target, engine::Vector3{first.x, first.y, 0.0f}, legDuration)->OnComplete([=] {
      if (!target) return;
      runtime::DOScale(*target, engine::Vector3{second.x, second.y, 0.0f}, legDuration)->OnComplete([=] {
        if (target) runtime::DOScale(*target, start, legDuration);
      });
    });
  });
}

// Progress of one frame of a routine lasting `duration`; a duration of 0 or less ends at once.
float Step(float duration) {
  if (duration <= 0.0f) return std::numeric_limits<float>::infinity();
  return engine::Time::deltaTime() / duration;
}

}  // namespace

void RectTweenerMain::OnEnable() {
  auto* rect = gameObject().GetComponent<engine::RectTransform>();
  // Scale and rotation run on the transform, the position on the rectangle: stop both.
  if (rect) runtime::Kill(*rect);
  runtime::Kill(transform());

  onEnable.Invoke();

  runtime::TweenPtr tween;
  switch (tweenType) {
    case TweenTypeMain::Position:
      if (!rect) {
        engine::Log::Error("RectTweenerMain: '" + gameObject().name() + "' has no RectTransform to move");
        return;
      }
      rect->anchoredPosition = engine::Vector2{initialVector.x, initialVector.y};
      tween = runtime::DOAnchorPos(*rect, engine::Vector2{targetVector.x, targetVector.y}, duration);
      break;
    case TweenTypeMain::Rotation:
      transform().SetLocalEulerAngles(initialVector);
      tween = runtime::DOLocalRotate(transform(), targetVector, duration, rotateMode);
      break;
    case TweenTypeMain::Scale:
      transform().SetLocalScale(initialVector);
      tween = runtime::DOScale(transform(), targetVector, duration);
      break;
  }
  if (!tween) return;

  engine::Ref<RectTweenerMain> self(this);
  tween->SetDelay(delay).SetEase(easeType).SetLoops(loop ? -1 : 1, loopType).OnComplete([self] {
    // A forever loop never gets here.
    if (self) self->onComplete.Invoke();
  });
}

void RectTweenerMain::OnDisable() { onDisable.Invoke(); }

void ButtonAnimation1::OnEnable() {
  PopChain(transform(), engine::Vector3{startPos, startPos, startPos}, animPos1, animPos2, delay, animationDuration);
}

void MeshAnimation::MeshAnimater() { PopChain(transform(), startScale, animPos1, animPos2, delay, animationDuration); }

void SpriteFadeAndScale::AnimateSprite(float delay) {
  transform().SetLocalScale(engine::Vector3{0.0f, 0.0f, 0.0f});
  if (gameObject().activeSelf()) StartRoutine(Animate(delay));
}

engine::Routine SpriteFadeAndScale::Animate(float delay) {
  if (delay > 0.0f) co_await engine::WaitForSeconds{delay};
  float timer = 0.0f;
  do {
    timer += Step(duration);
    const float c = Anim.Evaluate(timer);
    // Not clamped: the curve may overshoot the full size.
    transform().SetLocalScale(defaultScale * c);
    if (Renderer) Renderer->color = engine::Color::Lerp(transparent, engine::Color::White(), c);
    co_await engine::NextFrame{};
  } while (timer < 1.0f);
}

void SpriteFadeOnEnable::Start() { StartRoutine(Fade()); }

engine::Routine SpriteFadeOnEnable::Fade() {
  float timer = 0.0f;
  do {
    timer += Step(duration);
    if (Renderer) Renderer->color = engine::Color::Lerp(from, target, timer);
    co_await engine::NextFrame{};
  } while (timer < 1.0f);
}
