/*
 * Turns a property of an engine object into a tween on the shared TweenEngine: a getter supplies
 * the current value and a setter writes the interpolated one. The property functions pick that
 * pair and leave the rest to Make, which also attaches the target that Kill looks up. Shortest-way
 * rotation and delayed calls go to the engine themselves.
 */
#include "runtime/EngineTweens.h"

#include "engine/Quaternion.h"

namespace runtime {

using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using tween::TweenEngine;

// The check holds the life token, not the object, so asking whether the target is alive never
// reads through the object's address.
tween::TweenTarget TargetOf(const engine::Object& object) {
  return tween::TweenTarget{&object, [life = object.LifeToken()] { return life->alive; }};
}

namespace {
// The closures hold the object by reference and the accessors by value, so the target set here is
// what ties the tween to the object's life.
template <class T, class Obj, class Get, class Set>
TweenPtr Make(Obj& o, T to, float duration, Get get, Set set) {
  auto t = TweenEngine::Main().To<T>([&o, get] { return get(o); }, [&o, set](const T& v) { set(o, v); }, to, duration);
  t->SetTarget(TargetOf(o));
  return t;
}
}  // namespace

TweenPtr DOMove(engine::Transform& t, Vector3 to, float d) {
  return Make<Vector3>(
      t, to, d, [](auto& x) { return x.position(); }, [](auto& x, Vector3 v) { x.SetPosition(v); });
}
TweenPtr DOLocalMove(engine::Transform& t, Vector3 to, float d) {
  return Make<Vector3>(
      t, to, d, [](auto& x) { return x.localPosition(); }, [](auto& x, Vector3 v) { x.SetLocalPosition(v); });
}
TweenPtr DOScale(engine::Transform& t, Vector3 to, float d) {
  return Make<Vector3>(
      t, to, d, [](auto& x) { return x.localScale(); }, [](auto& x, Vector3 v) { x.SetLocalScale(v); });
}
TweenPtr DOScale(engine::Transform& t, float uniform, float d) {
  return DOScale(t, Vector3{uniform, uniform, uniform}, d);
}

TweenPtr DOLocalRotate(engine::Transform& t, Vector3 euler, float d, RotateMode mode) {
  // Interpolates the Euler numbers themselves: 0 to 720 about one axis makes two turns, while as
  // quaternions both ends are the same orientation and nothing would turn.
  if (mode == RotateMode::FastBeyond360) {
    return Make<Vector3>(
        t, euler, d, [](auto& x) { return x.localEulerAngles(); },
        [](auto& x, Vector3 v) { x.SetLocalEulerAngles(v); });
  }
  // Shortest way: interpolate between the start rotation (read when the tween starts) and the target.
  struct Span {
    Quaternion from;
    Quaternion to;
  };
  // Shared because two callbacks use it: OnStart writes the start rotation and the setter reads
  // it. Identity only fills the place until then.
  auto span = std::make_shared<Span>(Span{Quaternion::Identity(), Quaternion::Euler(euler)});
  // The tween runs a progress number from 0 to 1. The unclamped slerp lets an overshooting ease,
  // say 1.1, swing past the target and come back.
  auto tw = TweenEngine::Main().To<float>(
      [] { return 0.0f; },
      [&t, span](const float& k) { t.SetLocalRotation(Quaternion::SlerpUnclamped(span->from, span->to, k)); }, 1.0f, d);
  tw->OnStart([&t, span] { span->from = t.localRotation(); });
  tw->SetTarget(TargetOf(t));
  return tw;
}

// Writes alpha alone and leaves red, green and blue; DOColor writes all four, so the two compete
// for alpha on one graphic.
TweenPtr DOFade(engine::Graphic& g, float to, float d) {
  return Make<float>(
      g, to, d, [](auto& x) { return x.color.a; }, [](auto& x, float v) { x.color.a = v; });
}
TweenPtr DOColor(engine::Graphic& g, Color to, float d) {
  return Make<Color>(
      g, to, d, [](auto& x) { return x.color; }, [](auto& x, Color v) { x.color = v; });
}
TweenPtr DOColor(engine::SpriteRenderer& r, Color to, float d) {
  return Make<Color>(
      r, to, d, [](auto& x) { return x.color; }, [](auto& x, Color v) { x.color = v; });
}
TweenPtr DOFillAmount(engine::Image& image, float to, float d) {
  return Make<float>(
      image, to, d, [](auto& x) { return x.fillAmount; }, [](auto& x, float v) { x.fillAmount = v; });
}
TweenPtr DOAnchorPos(engine::RectTransform& rt, Vector2 to, float d) {
  return Make<Vector2>(
      rt, to, d, [](auto& x) { return x.anchoredPosition; }, [](auto& x, Vector2 v) { x.anchoredPosition = v; });
}
TweenPtr DOValue(engine::Slider& s, float to, float d) {
  return Make<float>(
      s, to, d, [](auto& x) { return x.value(); }, [](auto& x, float v) { x.SetValue(v); });
}
TweenPtr DOOrthoSize(engine::Camera& c, float to, float d) {
  return Make<float>(
      c, to, d, [](auto& x) { return x.orthographicSize; }, [](auto& x, float v) { x.orthographicSize = v; });
}

TweenPtr DelayedCall(float seconds, std::function<void()> fn, bool unscaled) {
  // No engine object is attached here, so Kill(object) has nothing to match; keep the returned
  // tween to stop it.
  return TweenEngine::Main().DelayedCall(seconds, std::move(fn), unscaled);
}

// Matches the address TargetOf stored. Both take engine::Object, so the pointers agree whatever
// the derived type.
void Kill(const engine::Object& target, bool complete) { TweenEngine::Main().Kill(&target, complete); }

}  // namespace runtime
