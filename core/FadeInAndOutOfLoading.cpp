#include "core/FadeInAndOutOfLoading.h"

#include "engine/Log.h"
#include "runtime/EngineTweens.h"

void FadeInAndOutOfLoading::FadingEffectOfLoading(float fadeValue, float time, std::function<void()> callback) {
  engine::Log::Info("enter the method of loading");
  runtime::DOFade(*loadingImg, fadeValue, time)
      ->SetEase(tween::Ease::Linear)
      .OnComplete([callback = std::move(callback)] {
        engine::Log::Info("OnComplete 1");
        if (callback) callback();
        engine::Log::Info("OnComplete 2");
      });
}
