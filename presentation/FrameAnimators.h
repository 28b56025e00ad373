#pragma once
// Flip-book animators: a list of sprites shown one after another on the object's sprite renderer
// (SpriteAnimation) or UI image (ImageAnimator). Speed is counted in rendered frames: each sprite
// stays for skipFrames + 1 frames. A run goes forwards (once or looping, optionally pausing
// `delay` real seconds before each start and each new loop) or backwards (down to the first
// sprite, which then stays: a backward run never completes).

#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Graphic.h"
#include "engine/Object.h"
#include "engine/Renderers.h"
#include "engine/Sprite.h"

namespace presentation {

// The behaviour both animators share; subclasses only say where the sprite and colour go.
class FrameAnimator : public engine::Component {
 public:
  std::string basePath;  // folder prefix of spritePaths (loaded only by OnValidate)
  float delay = 0.0f;    // real seconds before a start and between loops, when isDelay is set
  bool isAutoStart = true;
  bool isDelay = false;
  bool isFade = false;  // transparent on enable, opaque at each start
  bool isLoop = true;
  bool isResources = false;    // asks OnValidate to rebuild `sprites` from basePath + spritePaths
  engine::Event<> onComplete;  // a non-looping forward run stepped past its last sprite
  engine::Event<> onDisable;
  engine::Event<> onEnable;
  engine::Event<> onPlay;  // every start of a run, before anything else
  int skipFrames = 0;
  std::vector<std::string> spritePaths;
  std::vector<std::shared_ptr<engine::Sprite>> sprites;  // in playing order; at least one

  // Starts a run forwards (false) or backwards (true); with isDelay the first step waits `delay`.
  void StartAnimation(bool isReverseAnimation);
  // Settings edited: with isResources, rebuilds `sprites` from basePath + each path, then clears it.
  void OnValidate();

  // Finds the target, shows the first sprite, resets the index, fades out and auto-starts.
  void OnEnable() override;
  // Stops the run; a delayed start already scheduled still fires but is undone by the next enable.
  void OnDisable() override;
  // One step of the run (or one held frame).
  void Update() override;

  // Whether a run is active (it may still be holding a sprite).
  bool IsRunning() const { return shouldStart_; }

 protected:
  // Looks up the target on this object; false when there is none.
  virtual bool FindTarget() = 0;
  virtual void ShowSprite(const std::shared_ptr<engine::Sprite>& sprite) = 0;
  virtual void SetTargetColor(engine::Color color) = 0;

 private:
  void Show(int index);
  // Sets shouldStart after `delay` real seconds, unless this component is gone by then.
  void ScheduleStart();
  void ScheduleRestart();

  bool isReverse_ = false;
  bool shouldStart_ = false;
  int skippedFrames_ = 0;
  int spriteID_ = 0;
};

}  // namespace presentation

class SpriteAnimation : public presentation::FrameAnimator {
 public:
  const char* TypeName() const override { return "SpriteAnimation"; }

 protected:
  bool FindTarget() override;
  void ShowSprite(const std::shared_ptr<engine::Sprite>& sprite) override;
  void SetTargetColor(engine::Color color) override;

 private:
  engine::Ref<engine::SpriteRenderer> spriteRendererComponent;
};

class ImageAnimator : public presentation::FrameAnimator {
 public:
  const char* TypeName() const override { return "ImageAnimator"; }

 protected:
  bool FindTarget() override;
  void ShowSprite(const std::shared_ptr<engine::Sprite>& sprite) override;
  void SetTargetColor(engine::Color color) override;

 private:
  engine::Ref<engine::Image> imageComponent;
};
