/*
 * Dresses a level with a praise word that pulses and floats, hints for tracing and painting, marks
 * that vanish once painting starts, and sprites that fade in. The hints and marks poll every
 * frame: they read the level, character and stroke through ServiceManager and the stored flags
 * through PlayerPrefs, and keep no copy of either. A hint that may come back only changes its
 * text's alpha; one that is finished deactivates its whole object. PaintingHasBegun is the shared
 * test that separates tracing from painting.
 */
#include "core/LevelDecorations.h"

#include "core/Character.h"
#include "core/DrawOutline.h"
#include "core/LevelContext.h"
#include "core/PaintColors.h"
#include "core/PenControl.h"
#include "core/ServiceManager.h"
#include "core/UIManager.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "prefs/PlayerPrefs.h"
#include "runtime/EngineTweens.h"
#include "state/PrefKeys.h"
#include "tween/TweenEngine.h"

namespace {

// Tweens only the alpha of a sprite, so a tint given meanwhile is kept.
std::shared_ptr<tween::Tween> FadeSprite(engine::SpriteRenderer& renderer, float to, float duration) {
  // Both lambdas hold the renderer by plain reference, so it has to outlive the tween.
  auto t = tween::TweenEngine::Main().To<float>([&renderer] { return renderer.color.a; },
                                                [&renderer](const float& a) { renderer.color.a = a; }, to, duration);
  t->SetTarget(runtime::TargetOf(renderer));
  t->SetEase(tween::Ease::Linear);
  return t;
}

// The pen controller runs the painting phase: tracing is over for this character.
bool PaintingHasBegun(LevelContext& level, Character& character) {
  // Compares object identity: the pen must be running this character's own painting component. A
  // level without a pen, or a character without paint areas, counts as not painting.
  return level.PenController && character.paintAreas &&
         level.PenController->CurrentDrawing() == character.paintAreas.Get();
}

int StoredHandHolding() {
  return prefs::PlayerPrefs::GetInt(PrefKeys::ShowHandHolding, PrefKeys::ShowHandHolding_Default);
}

}  // namespace

void AddTextWithParticle::AssignRandomSprite() {
  if (!spriteRenderer) return;
  if (!appreciativeTextSprite.empty()) {
    // The pick indexes the list directly, so the upper bound of Range has to be exclusive: three
    // sprites give picks 0 to 2.
    const int pick = engine::Random::Range(0, static_cast<int>(appreciativeTextSprite.size()));
    spriteRenderer->sprite = appreciativeTextSprite[static_cast<std::size_t>(pick)];
  }
  // One leg lasts 0.8 s, so a word that starts at alpha 0 is back there after 1.6 s.
  fadeTween = FadeSprite(*spriteRenderer, 1.0f, 0.8f);
  fadeTween->SetLoops(-1, tween::LoopType::Yoyo);
  // RestUnderTheTitle runs while the arguments are evaluated, before DOMove is entered. It may
  // shift the word itself, so the move begins from the lowered position.
  moveTween = runtime::DOMove(spriteRenderer->transform(), RestUnderTheTitle(engine::Vector3{0.0f, 1.0f, 0.0f}), 3.5f);
  moveTween->SetEase(tween::Ease::Linear);
}

engine::Vector3 AddTextWithParticle::RestUnderTheTitle(engine::Vector3 rest) {
  const engine::Camera* camera = engine::Camera::main();
  const engine::Canvas* canvas = stayBelow ? stayBelow->canvas() : nullptr;
  // Without a title, canvas or camera there is nothing to measure against, and the word is not
  // moved.
  if (!camera || !canvas || !spriteRenderer) return rest;
  engine::Transform& word = spriteRenderer->transform();
  const engine::Vector3 from = word.position();
  const engine::Bounds b = spriteRenderer->bounds();
  // The word's top at its rest, and the title's bottom edge, in world units.
  const float top = rest.y + (b.center.y + b.extents.y - from.y);
  // The rect's y serves as the title's lower edge in canvas units; the scale factor turns it into
  // screen pixels, so 300 at scale 2 becomes 600.
  const float screenBottom = stayBelow->CanvasRect().y * canvas->scaleFactor();
  const float limit = camera->ScreenToWorldPoint(engine::Vector3{0.0f, screenBottom, 0.0f}).y;
  if (top <= limit) return rest;
  // Start and rest drop by the same amount, which keeps the flight's length and speed. With a
  // start at 0, a rest at 1.0, a top 0.4 above the pivot and a limit of 1.1, the drop is 0.3 and
  // the flight runs from -0.3 to 0.7.
  const float lower = top - limit;
  word.SetPosition(engine::Vector3{from.x, from.y - lower, from.z});
  return engine::Vector3{rest.x, rest.y - lower, rest.z};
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
  // Returning before TextFading leaves fadingTween empty, and Update relies on that to skip its
  // lookup.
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

void PaintingHint::Update() {
  if (!text) return;
  if (prefs::PlayerPrefs::GetInt(PrefKeys::ShowPaintHint, PrefKeys::ShowPaintHint_Default) == 1) {
    gameObject().SetActive(false);
    return;
  }
  UIManager* ui = ServiceManager::CurrentUIManager();
  LevelContext* level = ServiceManager::CurrentLevel();
  Character* character = level ? level->currentCharacter.Get() : nullptr;
  // The object stays active here, so the hint can still appear once the level and character exist.
  // Murals keep it invisible.
  if (!ui || !character || character->isMural) {
    text->color.a = 0.0f;
    return;
  }
  // The flag is stored before hiding, so later sessions stop at the first check above.
  if (ui->HasCompletedARegion()) {
    prefs::PlayerPrefs::SetInt(PrefKeys::ShowPaintHint, 1);
    gameObject().SetActive(false);
    return;
  }
  // Shown from the first palette until the first region is done; tracing has its own hint.
  const bool palette = ui->ColorsPallet && ui->ColorsPallet->activeInHierarchy();
  // A character is found only through a level, so level needs no null test of its own here.
  text->color.a = palette || PaintingHasBegun(*level, *character) ? 1.0f : 0.0f;
}

void NextLineHint::Update() {
  if (!text) return;
  LevelContext* level = ServiceManager::CurrentLevel();
  Character* character = level ? level->currentCharacter.Get() : nullptr;
  const DrawOutline* outlines = character ? character->outlines.Get() : nullptr;
  const bool tracing = outlines && !PaintingHasBegun(*level, *character) && outlines->gameObject().activeInHierarchy();
  const int count = outlines ? static_cast<int>(outlines->Outlines.size()) : 0;
  const bool held = ServiceManager::CurrentStroke().Pressed;
  // Up between two lines: press again. Held at the end of a line that has another after it: the
  // line completes only on release, so the player is told to let go first.
  const bool pressNext =
      tracing && !held && outlines->index >= 1 && outlines->index < count && !outlines->IsPenTweening();
  // With three outlines this can hold at index 0 and 1 but not at 2, where no line follows. It
  // needs the press held and pressNext needs it released, so the two never compete for the text.
  const bool letGoFirst = tracing && held && outlines->hasReached && outlines->index + 1 < count && !letGo.empty();
  if (letGoFirst) text->text = letGo;
  if (pressNext && !pressAgain.empty()) text->text = pressAgain;
  text->color.a = pressNext || letGoFirst ? 1.0f : 0.0f;
}

void TracingMark::Update() {
  LevelContext* level = ServiceManager::CurrentLevel();
  Character* character = level ? level->currentCharacter.Get() : nullptr;
  if (level && character && PaintingHasBegun(*level, *character)) gameObject().SetActive(false);
}

void OtherObjects::Start() {
  if (!objectSprite) objectSprite = gameObject().GetComponent<engine::SpriteRenderer>();
  // The fade starts from the sprite's present alpha, so it is visible only if that was set below 1
  // beforehand.
  if (objectSprite) FadeSprite(*objectSprite, 1.0f, 0.7f);
}
