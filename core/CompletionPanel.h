#pragma once
// The completion screen's entrance: its images fade in, the god rays fade to 0.7 and the picture
// slides to the centre and grows to full size.

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "tween/Sequence.h"
#include "tween/Tween.h"

class CompletionPanel : public engine::Component {
 public:
  // Set by the scene builder.
  std::vector<engine::Ref<engine::Image>> CompleteScreenObject;
  engine::Ref<engine::Image> godRays;
  engine::Ref<engine::RectTransform> rawImage;

  // Fades every image of the screen to `fadeValue` (linear), remembering the last tween.
  void FadingCompleteScreen(float fadeValue, float time);
  // Fades the god rays to a value, remembering the tween.
  void FadingGodRays(float fadingvalue, float timeToFade);
  // Slides the picture to the centre while it grows to full size, in 0.5 s.
  void MoveRawImgToCenter();

  // Plays the entrance.
  void OnEnable() override;
  // Fades out in one frame and stops the remembered entrance tweens.
  void OnDisable() override;
  const char* TypeName() const override { return "CompletionPanel"; }

 private:
  std::shared_ptr<tween::Tween> itemToFadeTween;
  std::shared_ptr<tween::Tween> godRayTween;
  std::shared_ptr<tween::Sequence> mySeq;
};
