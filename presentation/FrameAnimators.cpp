/*
 * Steps through a sprite list by frame count, leaving the drawing to the subclass's target.
 * OnEnable finds the target and resets the run, StartAnimation places the index just outside the
 * list, and Update moves it inwards and shows the sprite there. shouldStart_ gates the stepping:
 * delayed starts and loops leave it to a timer callback to set it again.
 */
#include "presentation/FrameAnimators.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "runtime/EngineTweens.h"

namespace {

constexpr engine::Color kHidden{1.0f, 1.0f, 1.0f, 0.0f};
constexpr engine::Color kShown{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

using presentation::FrameAnimator;

void FrameAnimator::OnEnable() {
  // The lookup comes first because Show and SetTargetColor write through the reference it stores,
  // and do nothing when that is empty.
  if (!FindTarget())
    engine::Log::Error(std::string(TypeName()) + ": '" + gameObject().name() + "' has nothing to show the sprites on");
  if (sprites.empty())
    engine::Log::Error(std::string(TypeName()) + ": '" + gameObject().name() + "' has no sprites to play");
  else
    Show(0);
  shouldStart_ = false;
  spriteID_ = -1;
  // Hiding must precede the auto-start, which makes the target opaque again at once, even when the
  // first step is delayed.
  if (isFade) SetTargetColor(kHidden);
  if (isAutoStart) StartAnimation(false);
  onEnable.Invoke();
}

void FrameAnimator::OnDisable() {
  shouldStart_ = false;
  onDisable.Invoke();
}

void FrameAnimator::StartAnimation(bool isReverseAnimation) {
  onPlay.Invoke();
  isReverse_ = isReverseAnimation;
  // One step outside the list, so the first Update lands on an end: with 4 sprites, forwards goes
  // from -1 to 0 and backwards from 4 to 3.
  spriteID_ = isReverse_ ? static_cast<int>(sprites.size()) : -1;
  if (isFade) SetTargetColor(kShown);
  if (isDelay)
    ScheduleStart();
  else
    shouldStart_ = true;
}

void FrameAnimator::Update() {
  // An empty list can never show a frame; the enable already said so.
  if (!shouldStart_ || sprites.empty()) return;
  if (skipFrames > 0) {
    // With skipFrames at 2, the counter goes 2, 1, 0 and then -1, so two updates return here and
    // the third moves on.
    --skippedFrames_;
    if (skippedFrames_ >= 0) return;
  }
  // Clamping at 0 keeps a backward run below the size test, so it goes on showing the first sprite
  // until something stops it.
  spriteID_ = isReverse_ ? std::max(spriteID_ - 1, 0) : spriteID_ + 1;
  if (spriteID_ >= static_cast<int>(sprites.size())) {
    if (!isLoop) {
      onComplete.Invoke();
      shouldStart_ = false;
      return;
    }
    if (isDelay) {
      shouldStart_ = false;
      // The delayed loop goes back through StartAnimation, so onPlay fires again; the plain wrap
      // to 0 below does not fire it.
      ScheduleRestart();
      return;
    }
    spriteID_ = 0;
  }
  Show(spriteID_);
  skippedFrames_ = skipFrames;
}

void FrameAnimator::OnValidate() {
  if (!isResources) return;
  std::vector<std::shared_ptr<engine::Sprite>> loaded;
  loaded.reserve(spritePaths.size());
  for (const std::string& path : spritePaths) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = basePath + path;  // joined as written: the base carries its own separator
    loaded.push_back(std::move(sprite));
  }
  // The list is replaced as a whole, so empty spritePaths leave no sprites. Clearing the flag
  // stops a later call from rebuilding it.
  sprites = std::move(loaded);
  isResources = false;
}

void FrameAnimator::Show(int index) {
  if (index >= 0 && index < static_cast<int>(sprites.size())) ShowSprite(sprites[static_cast<std::size_t>(index)]);
}

void FrameAnimator::ScheduleStart() {
  // Not tied to the object: a start scheduled before a disable still lands (the next enable
  // resets it), but one outliving the component does nothing.
  runtime::DelayedCall(delay, [self = engine::Ref<FrameAnimator>(this)] {
    if (FrameAnimator* a = self.Get()) a->shouldStart_ = true;
  });
}

void FrameAnimator::ScheduleRestart() {
  // The weak-style check in the callback matters because the component may be destroyed during the
  // wait; the direction is read when the timer fires, not when it is set.
  runtime::DelayedCall(delay, [self = engine::Ref<FrameAnimator>(this)] {
    if (FrameAnimator* a = self.Get()) a->StartAnimation(a->isReverse_);
  });
}

bool SpriteAnimation::FindTarget() {
  spriteRendererComponent = gameObject().GetComponent<engine::SpriteRenderer>();
  return static_cast<bool>(spriteRendererComponent);
}

void SpriteAnimation::ShowSprite(const std::shared_ptr<engine::Sprite>& sprite) {
  if (auto* r = spriteRendererComponent.Get()) r->sprite = sprite;
}

void SpriteAnimation::SetTargetColor(engine::Color color) {
  if (auto* r = spriteRendererComponent.Get()) r->color = color;
}

bool ImageAnimator::FindTarget() {
  imageComponent = gameObject().GetComponent<engine::Image>();
  return static_cast<bool>(imageComponent);
}

void ImageAnimator::ShowSprite(const std::shared_ptr<engine::Sprite>& sprite) {
  if (auto* image = imageComponent.Get()) image->sprite = sprite;
}

void ImageAnimator::SetTargetColor(engine::Color color) {
  if (auto* image = imageComponent.Get()) image->color = color;
}
