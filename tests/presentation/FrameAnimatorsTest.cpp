// The flip-book animators: frame order, held frames, completion, fades, backward runs, delays
// and the enable/disable cycle, on both the sprite-renderer and the UI-image twin.

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/Renderers.h"
#include "presentation/FrameAnimators.h"
#include "support/GameTest.h"

namespace {

using presentation::FrameAnimator;

struct Counts {
  int play = 0;
  int complete = 0;
  int enable = 0;
  int disable = 0;
};

struct Options {
  int skipFrames = 0;
  bool loop = true;
  bool autoStart = true;
  bool fade = false;
  bool delay = false;
  float delaySeconds = 0.0f;
};

class FrameAnimatorsTest : public GameTest {
 protected:
  // An object with a sprite renderer and an animator over four sprites "f0".."f3".
  SpriteAnimation& Animator(const Options& s) {
    E().BeginBuild();
    auto& go = engine::GameObject::Create("Flipbook");
    renderer_ = &go.AddComponent<engine::SpriteRenderer>();
    auto& a = go.AddComponent<SpriteAnimation>();
    Configure(a, s);
    E().EndBuild();
    return a;
  }

  void Configure(FrameAnimator& a, const Options& s) {
    for (int i = 0; i < 4; ++i) a.sprites.push_back(engine::Sprite::Make("f" + std::to_string(i), {10.0f, 10.0f}));
    a.skipFrames = s.skipFrames;
    a.isLoop = s.loop;
    a.isAutoStart = s.autoStart;
    a.isFade = s.fade;
    a.isDelay = s.delay;
    a.delay = s.delaySeconds;
    // The counters outlive the fixture: the engine disables the animator as the base class tears down.
    a.onPlay.Add([c = counts_] { ++c->play; });
    a.onComplete.Add([c = counts_] { ++c->complete; });
    a.onEnable.Add([c = counts_] { ++c->enable; });
    a.onDisable.Add([c = counts_] { ++c->disable; });
  }

  std::string Shown() const { return renderer_->sprite ? renderer_->sprite->texture : "(none)"; }
  // The sprite shown after each of the next n frames.
  std::string Play(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
      Frames(1);
      out += Shown().substr(1);
    }
    return out;
  }

  engine::SpriteRenderer* renderer_ = nullptr;
  std::shared_ptr<Counts> counts_ = std::make_shared<Counts>();
};

TEST_F(FrameAnimatorsTest, FramesAdvanceOncePerRenderedFrameOrEverySkipPlusOneFrames) {
  struct Case {
    int skipFrames;
    bool loop;
    const char* frames;
    int completions;
  };
  const Case cases[] = {
      {0, true, "0123012301", 0},
      {2, true, "000111222333000", 0},
      {0, false, "0123333333", 1},  // the step past the last sprite completes; the last stays
      {1, false, "0011223333", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    counts_ = std::make_shared<Counts>();
    SpriteAnimation& a = Animator({.skipFrames = c.skipFrames, .loop = c.loop});
    EXPECT_EQ(Shown(), "f0");  // shown on enable, before any step
    EXPECT_EQ(Play(static_cast<int>(std::string(c.frames).size())), c.frames);
    EXPECT_EQ(counts_->complete, c.completions);
    EXPECT_EQ(counts_->play, 1);
    EXPECT_EQ(a.IsRunning(), c.loop);
    engine::Destroy(a.gameObject());
    Frames(1);
  }
}

TEST_F(FrameAnimatorsTest, ABackwardRunEndsHeldOnTheFirstSpriteWithoutCompleting) {
  SpriteAnimation& a = Animator({.loop = false, .autoStart = false});
  EXPECT_EQ(Play(2), "00");  // not started: the first sprite just stays
  a.StartAnimation(true);
  EXPECT_EQ(Play(8), "32100000");
  EXPECT_EQ(counts_->complete, 0);
  EXPECT_TRUE(a.IsRunning());
}

TEST_F(FrameAnimatorsTest, AFadingAnimatorIsHiddenUntilItStarts) {
  Animator({.autoStart = false, .fade = true});
  EXPECT_FLOAT_EQ(renderer_->color.a, 0.0f);
  EXPECT_EQ(Play(3), "000");

  SpriteAnimation& started = Animator({.autoStart = true, .fade = true});
  // Opaque within the enable itself, before the first step.
  EXPECT_FLOAT_EQ(renderer_->color.a, 1.0f);
  EXPECT_EQ(Shown(), "f0");
  EXPECT_EQ(counts_->play, 1);
  EXPECT_TRUE(started.IsRunning());
}

TEST_F(FrameAnimatorsTest, DisablingStopsTheRunAndReEnablingStartsOverFromTheFirstSprite) {
  SpriteAnimation& a = Animator({});
  EXPECT_EQ(Play(3), "012");
  a.gameObject().SetActive(false);
  EXPECT_EQ(counts_->disable, 1);
  EXPECT_FALSE(a.IsRunning());
  a.gameObject().SetActive(true);
  EXPECT_EQ(Shown(), "f0");
  EXPECT_EQ(counts_->enable, 2);
  EXPECT_EQ(counts_->play, 2);
  EXPECT_EQ(Play(5), "01230");
}

TEST_F(FrameAnimatorsTest, ADelayedLoopWaitsBeforeItsFirstFrameAndTwiceBetweenLoops) {
  Animator({.delay = true, .delaySeconds = 0.5f});
  // 120 frames a second: half a second is 60 frames.
  const std::string frames = Play(300);
  // The first sprite through the start delay, one frame each, then the last one held for the
  // step's wait plus the restart's wait, then the next loop.
  EXPECT_TRUE(std::regex_search(frames, std::regex("^0{59,63}123{119,124}0123"))) << frames;
  EXPECT_EQ(counts_->play, 3);  // the first start and two restarts
  EXPECT_EQ(counts_->complete, 0);
}

TEST_F(FrameAnimatorsTest, ADelayedStartOutlivingItsAnimatorDoesNothing) {
  SpriteAnimation& a = Animator({.delay = true, .delaySeconds = 0.2f});
  engine::Destroy(a.gameObject());
  Seconds(0.5f);  // the delayed call fires after the animator is gone
  EXPECT_EQ(counts_->play, 1);
}

TEST_F(FrameAnimatorsTest, TheImageTwinDrivesTheImageAndFadesItsColour) {
  E().BeginBuild();
  auto& go = engine::GameObject::Create("UiFlipbook");
  go.AddComponent<engine::RectTransform>();
  auto& image = go.AddComponent<engine::Image>();
  image.color = engine::Color{0.2f, 0.4f, 0.6f, 1.0f};
  auto& a = go.AddComponent<ImageAnimator>();
  Configure(a, {.loop = false, .autoStart = false, .fade = true});
  E().EndBuild();
  EXPECT_FLOAT_EQ(image.color.a, 0.0f);
  EXPECT_FLOAT_EQ(image.color.r, 1.0f);  // transparent white, not a faded tint
  a.StartAnimation(false);
  EXPECT_FLOAT_EQ(image.color.a, 1.0f);
  std::string seen;
  for (int i = 0; i < 6; ++i) {
    Frames(1);
    seen += image.sprite->texture.substr(1);
  }
  EXPECT_EQ(seen, "012333");
  EXPECT_EQ(counts_->complete, 1);
}

TEST_F(FrameAnimatorsTest, WithoutSpritesOrTargetTheAnimatorSaysSoAndKeepsRunningTheFrame) {
  engine::Log::SetEnabled(true);
  E().BeginBuild();
  auto& go = engine::GameObject::Create("Empty");
  go.AddComponent<SpriteAnimation>();
  E().EndBuild();
  Frames(3);
  EXPECT_TRUE(engine::Log::Contains("'Empty' has no sprites to play"));
  EXPECT_TRUE(engine::Log::Contains("'Empty' has nothing to show the sprites on"));
}

TEST_F(FrameAnimatorsTest, EditedSettingsRebuildTheSpritesFromTheirPathsOnlyWhenAsked) {
  SpriteAnimation& a = Animator({.autoStart = false});
  a.basePath = "Anim/";
  a.spritePaths = {"a", "b"};
  a.OnValidate();
  ASSERT_EQ(a.sprites.size(), 4u);  // not asked: untouched
  a.isResources = true;
  a.OnValidate();
  ASSERT_EQ(a.sprites.size(), 2u);
  EXPECT_EQ(a.sprites[0]->texture, "Anim/a");
  EXPECT_EQ(a.sprites[1]->texture, "Anim/b");
  EXPECT_FALSE(a.isResources);
}

}  // namespace
