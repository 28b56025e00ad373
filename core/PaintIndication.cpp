#include "core/PaintIndication.h"

#include "engine/GameObject.h"
#include "runtime/EngineTweens.h"
#include "tween/TweenEngine.h"

namespace {

constexpr float kPulseAlpha = 0.8f;
constexpr float kPulseSeconds = 0.8f;

}  // namespace

void PaintIndication::OnEnable() {
  if (!meshRenderer) meshRenderer = gameObject().GetComponent<engine::MeshRenderer>();
  engine::MeshRenderer* renderer = meshRenderer.Get();
  if (!renderer) return;
  // The renderer's material colour belongs to this renderer alone, so the pulse touches no other hint.
  engine::Ref<engine::MeshRenderer> target = renderer;
  pulse_ = tween::TweenEngine::Main().To<float>([target] { return target ? target->materialColor.a : 0.0f; },
                                                [target](const float& a) {
                                                  if (target) target->materialColor.a = a;
                                                },
                                                kPulseAlpha, kPulseSeconds);
  pulse_->SetEase(tween::Ease::InOutSine).SetLoops(-1, tween::LoopType::Yoyo).SetTarget(runtime::TargetOf(*renderer));
}

void PaintIndication::OnDisable() {
  // A hint shown again starts one fresh pulse instead of stacking a second one on the first.
  if (pulse_) tween::TweenEngine::Main().Kill(pulse_);
  pulse_.reset();
}
