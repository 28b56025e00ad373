#pragma once
// Small components that dress a level: a floating praise word, the first-time tracing hint and
// the fade-in of decorative sprites.

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Renderers.h"
#include "engine/Sprite.h"
#include "tween/Tween.h"

// A random praise word that fades in and out and floats up.
class AddTextWithParticle : public engine::Component {
 public:
  std::vector<std::shared_ptr<engine::Sprite>> appreciativeTextSprite;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  // A screen text the word must not pass over (the completion screen's title): when its rest
  // would reach it, the whole flight is lowered to end just under it, as far and as fast as ever.
  engine::Ref<engine::RectTransform> stayBelow;

  // Shows a random word (when there are any), fading in and out forever and floating up.
  void AssignRandomSprite();
  void Start() override;
  // Stops both tweens.
  void OnDisable() override;
  const char* TypeName() const override { return "AddTextWithParticle"; }

 private:
  // The flight from where the word stands to its rest, kept under stayBelow.
  engine::Vector3 RestUnderTheTitle(engine::Vector3 rest);

  std::shared_ptr<tween::Tween> fadeTween;
  std::shared_ptr<tween::Tween> moveTween;
};

// The tracing hint shown until the pen first goes down.
class HandHolding : public engine::Component {
 public:
  engine::Ref<engine::Text> text;

  // Fades the text in and out forever after 0.3 s.
  void TextFading();
  // Hides the hint at once when the player has traced before.
  void Start() override;
  // Hides the hint once the pen has gone down.
  void Update() override;
  const char* TypeName() const override { return "HandHolding"; }

 private:
  std::shared_ptr<tween::Tween> fadingTween;
};

// The painting hint: shown while the player first picks colours and paints, until the first
// region of the game is completed (stored, so it is shown once per player).
class PaintingHint : public engine::Component {
 public:
  engine::Ref<engine::Text> text;

  void Update() override;
  const char* TypeName() const override { return "PaintingHint"; }
};

// Between two outlines: the pen waits at the next outline's start until the player presses
// again, which nothing else on the screen says.
class NextLineHint : public engine::Component {
 public:
  engine::Ref<engine::Text> text;
  // The words between two lines, and at the end of a line while the button is still held (empty:
  // the text keeps its words, or is not shown then).
  std::string pressAgain;
  std::string letGo;

  void Update() override;
  const char* TypeName() const override { return "NextLineHint"; }
};

// A mark that belongs to tracing (the dots the pen leaves at the ends of outlines): it hides
// once the character's outline phase is over, so painting and the completion screen show only
// the picture.
class TracingMark : public engine::Component {
 public:
  void Update() override;
  const char* TypeName() const override { return "TracingMark"; }
};

// A decorative sprite that fades in on its first frame.
class OtherObjects : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> objectSprite;
  // Fades the sprite (its own renderer when unset) to alpha 1 in 0.7 s.
  void Start() override;
  const char* TypeName() const override { return "OtherObjects"; }
};
