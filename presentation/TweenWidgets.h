#pragma once
// Tween-driven widgets: a configurable tween of a UI element's position, rotation or scale, two
// scale pop chains, a scale-and-fade-in of a sprite along a curve, and a colour fade on enable.

#include "engine/AnimationCurve.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Renderers.h"
#include "engine/Routine.h"
#include "engine/Vector.h"
#include "runtime/EngineTweens.h"
#include "tween/Ease.h"
#include "tween/Tween.h"

enum class TweenTypeMain : int { Position = 0, Rotation = 1, Scale = 2 };

class RectTweenerMain : public engine::Component {
 public:
  float delay = 0.0f;
  float duration = 1.0f;
  tween::Ease easeType = tween::Ease::OutQuad;  // the tween engine's default
  engine::Vector3 initialVector{1.0f, 1.0f, 1.0f};
  bool loop = false;
  tween::LoopType loopType = tween::LoopType::Restart;
  engine::Event<> onComplete;
  engine::Event<> onDisable;
  engine::Event<> onEnable;
  runtime::RotateMode rotateMode = runtime::RotateMode::Fast;
  engine::Vector3 targetVector{1.0f, 1.0f, 1.0f};
  TweenTypeMain tweenType = TweenTypeMain::Position;

  // Stops earlier tweens of the element, raises onEnable and starts the configured tween.
  void OnEnable() override;
  // Raises onDisable only; the tween is stopped at the next enable.
  void OnDisable() override;
  const char* TypeName() const override { return "RectTweenerMain"; }
};

// Pops the object's scale: start size, (animPos1, 0), (animPos2, 0), start size, 0.22 s each.
class ButtonAnimation1 : public engine::Component {
 public:
  static constexpr float animationDuration = 0.22f;
  engine::Vector2 animPos1{};
  engine::Vector2 animPos2{};
  float startPos = 1.0f;
  float delay = 0.0f;

  // Starts a pop chain beside any running one.
  void OnEnable() override;
  const char* TypeName() const override { return "ButtonAnimation1"; }
};

class MeshAnimation : public engine::Component {
 public:
  static constexpr float animationDuration = 0.22f;
  engine::Vector2 animPos1{};
  engine::Vector2 animPos2{};
  float delay = 0.0f;
  engine::Vector3 startScale{1.0f, 1.0f, 1.0f};

  // Starts the pop chain from startScale; nothing runs until it is called.
  void MeshAnimater();
  const char* TypeName() const override { return "MeshAnimation"; }
};

class SpriteFadeAndScale : public engine::Component {
 public:
  static constexpr engine::Color transparent{0.0f, 0.0f, 0.0f, 0.0f};
  engine::AnimationCurve Anim = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  engine::Vector3 defaultScale{1.0f, 1.0f, 1.0f};
  float duration = 1.0f;
  engine::Ref<engine::SpriteRenderer> Renderer;

  // Shrinks to zero; on an active object, grows and fades in after `delay` seconds.
  void AnimateSprite(float delay);
  const char* TypeName() const override { return "SpriteFadeAndScale"; }

 private:
  engine::Routine Animate(float delay);
};

class SpriteFadeOnEnable : public engine::Component {
 public:
  float duration = 1.0f;
  engine::Color from = engine::Color::Clear();
  engine::Color target = engine::Color::White();
  engine::Ref<engine::SpriteRenderer> Renderer;

  // Fades from `from` to `target` over `duration` (once per component; 0 reaches the target at once).
  void Start() override;
  const char* TypeName() const override { return "SpriteFadeOnEnable"; }

 private:
  engine::Routine Fade();
};
