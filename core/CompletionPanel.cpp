/*
 * Enabling starts the image fades, the god-ray fade and the picture's sequence together and keeps
 * handles to them; disabling starts one-frame fades, then kills what the handles hold.
 */
#include "core/CompletionPanel.h"

#include "engine/Time.h"
#include "engine/Transform.h"
#include "runtime/EngineTweens.h"
#include "tween/TweenEngine.h"

void CompletionPanel::FadingCompleteScreen(float fadeValue, float time) {
  for (const auto& image : CompleteScreenObject) {
    if (!image) continue;
    itemToFadeTween = runtime::DOFade(*image, fadeValue, time);
    itemToFadeTween->SetEase(tween::Ease::Linear);
  }
}

void CompletionPanel::FadingGodRays(float fadingvalue, float timeToFade) {
  if (godRays) godRayTween = runtime::DOFade(*godRays, fadingvalue, timeToFade);
}

void CompletionPanel::MoveRawImgToCenter() {
  if (!rawImage) return;
  mySeq = tween::TweenEngine::Main().MakeSequence();
  auto move = runtime::DOAnchorPos(*rawImage, engine::Vector2{8.0f, 30.0f}, 0.5f);
  move->SetEase(tween::Ease::Linear);
  auto grow = runtime::DOScale(rawImage->transform(), 1.0f, 0.5f);
  grow->SetEase(tween::Ease::Linear);
  // Join runs the growth alongside the slide, so the sequence lasts 0.5 s rather than 1 s.
  mySeq->Append(move).Join(grow);
}

void CompletionPanel::OnEnable() {
  FadingCompleteScreen(1.0f, 0.5f);
  FadingGodRays(0.7f, 0.5f);
  MoveRawImgToCenter();
}

void CompletionPanel::OnDisable() {
  // The fade-outs take one frame; the image fade just started becomes the remembered one and is
  // stopped with the entrance tweens.
  const float frame = engine::Time::deltaTime();
  FadingCompleteScreen(0.0f, frame);
  // Started directly, not through FadingGodRays, so godRayTween still holds the entrance fade and
  // the Kill below stops that one, not this fade-out.
  if (godRays) runtime::DOFade(*godRays, 0.0f, frame);
  auto& tweens = tween::TweenEngine::Main();
  tweens.Kill(itemToFadeTween);
  tweens.Kill(godRayTween);
  tweens.Kill(mySeq);
}
