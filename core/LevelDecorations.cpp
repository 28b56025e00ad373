#include "core/LevelDecorations.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "prefs/PlayerPrefs.h"
#include "state/PrefKeys.h"
#include "runtime/EngineTweens.h"
#include "tween/TweenEngine.h"

namespace {

// Tweens only the alpha of a sprite, so a tint given meanwhile is kept.
std::shared_ptr<tween::Tween> FadeSprite(engine::SpriteRenderer& renderer, float to, float duration) {
  auto t = tween::TweenEngine::Main().To<float>([&renderer] { return renderer.color.a; },
                                                [&renderer](const float& a) { renderer.color.a = a; }, to, duration);
  t->SetTarget(runtime::TargetOf(renderer));
  t->SetEase(tween::Ease::Linear);
  return t;
}

int StoredHandHolding() {
  return prefs::PlayerPrefs::GetInt(PrefKeys::ShowHandHolding, PrefKeys::ShowHandHolding_Default);
}

}  // namespace

void AddTextWithParticle::AssignRandomSprite() {
  if (!spriteRenderer) return;
  if (!appreciativeTextSprite.empty()) {
    const int pick = engine::Random::Range(0, static_cast<int>(appreciativeTextSprite.size()));
    spriteRenderer->sprite = appreciativeTextSprite[static_cast<std::size_t>(pick)];
  }
  fadeTween = FadeSprite(*spriteRenderer, 1.0f, 0.8f);
  fadeTween->SetLoops(-1, tween::LoopType::Yoyo);
  moveTween = runtime::DOMove(spriteRenderer->transform(), engine::Vector3{0.0f, 1.0f, 0.0f}, 3.5f);
  moveTween->SetEase(tween::Ease::Linear);
}

void AddTextWithParticle::Start() { AssignRandomSprite(); }

void AddTextWithParticle::OnDisable() {
  auto& tweens = tween::TweenEngine::Main();
  tweens.Kill(fadeTween);
  tweens.Kill(moveTween);
}

void HandHolding::TextFading() {
  if (!text) return;
  fadingTween = runtime::DOFade(*text, 1.0f, 1.0f);
  fadingTween->SetEase(tween::Ease::Linear).SetDelay(0.3f).SetLoops(-1, tween::LoopType::Yoyo);
}

void HandHolding::Start() {
  if (StoredHandHolding() != 0) {
    gameObject().SetActive(false);
    return;
  }
  TextFading();
}

void HandHolding::Update() {
  // The outline phase stores the flag as soon as the pen first goes down.
  if (fadingTween && StoredHandHolding() == 1) gameObject().SetActive(false);
}

void OtherObjects::Start() {
  if (!objectSprite) objectSprite = gameObject().GetComponent<engine::SpriteRenderer>();
  if (objectSprite) FadeSprite(*objectSprite, 1.0f, 0.7f);
}
