#pragma once
// The full-screen loading cover: an image whose alpha is tweened; at alpha 1 it hides the screen.
// It lives on an object kept across scene loads, so it can cover the switch it hides.

#include <functional>

#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Object.h"

class FadeInAndOutOfLoading : public engine::Component {
 public:
  engine::Ref<engine::Image> loadingImg;

  // Tweens the cover's alpha to fadeValue over `time` seconds (linear), then runs the callback.
  void FadingEffectOfLoading(float fadeValue, float time, std::function<void()> callback);

  const char* TypeName() const override { return "FadeInAndOutOfLoading"; }
};
