#include "core/FadeInAndOutOfLoading.h"

#include "engine/Log.h"
#include "runtime/EngineTweens.h"

void FadeInAndOutOfLoading::FadingEffectOfLoading(float fadeValue, float time, std::function<void()> callback) {
  engine::Log::Info("enter the method of loading");
  // While the cover is on screen it takes the taps, so nothing under it is pressed twice during
  // a scene switch; once it has faded out it lets them through again.
  if (fadeValue > 0.0f) loadingImg->raycastTarget = true;
  engine::Ref<engine::Image> image = loadingImg;
  runtime::DOFade(*loadingImg, fadeValue, time)
      ->SetEase(tween::Ease::Linear)
      .OnComplete([callback = std::move(callback), image, fadeValue] {
        engine::Log::Info("OnComplete 1");
        if (fadeValue <= 0.0f && image) image->raycastTarget = false;
        if (callback) callback();
        engine::Log::Info("OnComplete 2");
      });
}
