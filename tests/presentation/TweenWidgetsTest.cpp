// The tween-driven widgets: the configurable UI tween, the pop chains and the sprite fades.

#include <cmath>
#include <memory>
#include <vector>

#include "engine/RectTransform.h"
#include "engine/Renderers.h"
#include "presentation/TweenWidgets.h"
#include "support/GameTest.h"

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// Plays the tween widgets through simulated time and checks scale, position and colour at chosen
// moments. Widgets that start by themselves are configured between BeginBuild and EndBuild, so
// that their fields are set before the first enable; the others wait for a direct call. Checks in
// mid-play allow a tolerance, while end values are compared closely or exactly. The pop chains are
// checked from a frame-by-frame record of scales, searched for each key size in order. Near
// compares each component separately and strictly below eps.
bool Near(Vector3 a, Vector3 b, float eps = 1e-4f) {
  return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps && std::fabs(a.z - b.z) < eps;
}
bool Near(Color a, Color b, float eps = 1e-4f) {
  return std::fabs(a.r - b.r) < eps && std::fabs(a.g - b.g) < eps && std::fabs(a.b - b.b) < eps &&
         std::fabs(a.a - b.a) < eps;
}

class TweenWidgetsTest : public GameTest {
 protected:
  // A UI element whose tweener is configured before its first enable.
  RectTweenerMain& Tweener(TweenTypeMain type, Vector3 from, Vector3 to, bool loop = false) {
    // Without the build bracket the component could be enabled before its listeners are added, and
    // the first enable would go uncounted.
    E().BeginBuild();
    auto& o = engine::GameObject::Create("Widget");
    o.AddComponent<engine::RectTransform>();
    auto& t = o.AddComponent<RectTweenerMain>();
    t.tweenType = type;
    t.initialVector = from;
    t.targetVector = to;
    t.duration = 0.5f;
    t.easeType = tween::Ease::Linear;
    t.loop = loop;
    t.loopType = tween::LoopType::Yoyo;
    // The counters outlive the fixture: the engine disables the widget as the base class tears down.
    t.onEnable.Add([c = counts] { ++c->enabled; });
    t.onDisable.Add([c = counts] { ++c->disabled; });
    t.onComplete.Add([c = counts] { ++c->completed; });
    E().EndBuild();
    return t;
  }

  struct Counts {
    int enabled = 0;
    int disabled = 0;
    int completed = 0;
  };
  std::shared_ptr<Counts> counts = std::make_shared<Counts>();
  int enabled() const { return counts->enabled; }
  int disabled() const { return counts->disabled; }
  int completed() const { return counts->completed; }
};

TEST_F(TweenWidgetsTest, AScaleTweenPlaysOnceFromItsInitialValueAndRestartsAtEachEnable) {
  auto& t = Tweener(TweenTypeMain::Scale, {0.5f, 0.5f, 0.5f}, {2.0f, 2.0f, 2.0f});
  auto& tr = t.transform();
  EXPECT_EQ(enabled(), 1);
  // No time has passed yet, so the enable itself must apply the initial value.
  EXPECT_EQ(tr.localScale(), (Vector3{0.5f, 0.5f, 0.5f}));
  Seconds(0.25f);
  // Half of the 0.5 s duration: 0.5 + 1.5 * 0.5 = 1.25.
  EXPECT_NEAR(tr.localScale().x, 1.25f, 0.02f);

  // Re-enabled mid-way: the old tween is dropped and the new one starts from the initial value.
  t.gameObject().SetActive(false);
  EXPECT_EQ(disabled(), 1);
  t.gameObject().SetActive(true);
  EXPECT_EQ(enabled(), 2);
  EXPECT_EQ(tr.localScale(), (Vector3{0.5f, 0.5f, 0.5f}));
  // The dropped tween had already played 0.25 s and would have completed within this wait (0.25 +
  // 0.45 = 0.70 s). A count of zero therefore shows that it is gone and that the new one began
  // from the start.
  Seconds(0.45f);
  EXPECT_EQ(completed(), 0);
  Seconds(0.1f);
  EXPECT_EQ(completed(), 1);
  EXPECT_TRUE(Near(tr.localScale(), {2.0f, 2.0f, 2.0f}));
  // A finished tween must not report completion again while the widget stays enabled.
  Seconds(1.0f);
  EXPECT_EQ(completed(), 1);
}

TEST_F(TweenWidgetsTest, ALoopingTweenNeverCompletes) {
  auto& t = Tweener(TweenTypeMain::Scale, {1.0f, 1.0f, 1.0f}, {3.0f, 3.0f, 3.0f}, true);
  // The first 0.5 s goes from 1 to 3, and the next 0.25 s covers half of the way back: 3 - 2 * 0.5
  // = 2.
  Seconds(0.75f);  // half-way back on the second play
  EXPECT_NEAR(t.transform().localScale().x, 2.0f, 0.05f);
  Seconds(3.0f);
  EXPECT_EQ(completed(), 0);
}

TEST_F(TweenWidgetsTest, APositionTweenMovesTheAnchoredPositionAfterItsDelay) {
  E().BeginBuild();
  auto& o = engine::GameObject::Create("Widget");
  auto& rect = o.AddComponent<engine::RectTransform>();
  auto& t = o.AddComponent<RectTweenerMain>();
  // tweenType is not set, so this test relies on its default being the position tween. The z of 99
  // has no place in the two-component anchored position.
  t.initialVector = {10.0f, 20.0f, 99.0f};
  t.targetVector = {30.0f, -20.0f, 99.0f};
  t.duration = 0.5f;
  t.delay = 0.2f;
  t.easeType = tween::Ease::Linear;
  E().EndBuild();
  // The initial position is applied at enable and does not wait for the delay.
  EXPECT_EQ(rect.anchoredPosition, (Vector2{10.0f, 20.0f}));
  Seconds(0.15f);
  EXPECT_EQ(rect.anchoredPosition, (Vector2{10.0f, 20.0f}));
  // In all 0.45 s have passed, less the 0.2 s delay. At the halfway point x is 10 + 20 * 0.5 = 20
  // and y is 20 - 40 * 0.5 = 0; y travels twice as far, so its tolerance is doubled.
  Seconds(0.3f);  // 0.25 s into the play
  EXPECT_NEAR(rect.anchoredPosition.x, 20.0f, 0.3f);
  EXPECT_NEAR(rect.anchoredPosition.y, 0.0f, 0.6f);
  Seconds(0.3f);
  EXPECT_EQ(rect.anchoredPosition, (Vector2{30.0f, -20.0f}));
}

// Records the scale each frame until the chain has settled.
std::vector<Vector3> RecordScales(engine::Engine& engine, engine::Transform& tr, float seconds, float step,
                                  std::vector<float>* times) {
  // Each entry is taken after its tick, so it holds the scale at the end of that frame, and the
  // matching time is the end of the frame too. Pass null for `times` when only the order of the
  // scales matters.
  std::vector<Vector3> scales;
  for (float t = 0.0f; t < seconds; t += step) {
    engine.Tick(step);
    scales.push_back(tr.localScale());
    if (times) times->push_back(t + step);
  }
  return scales;
}

// Index of the first recorded scale at `value` at or after `from`, or -1.
int FirstAt(const std::vector<Vector3>& scales, Vector3 value, int from) {
  for (int i = from; i < static_cast<int>(scales.size()); ++i)
    if (Near(scales[static_cast<std::size_t>(i)], value)) return i;
  return -1;
}

TEST_F(TweenWidgetsTest, ButtonAnimationPopsThroughBothKeySizesAndBackInThreeLegs) {
  E().BeginBuild();
  auto& o = engine::GameObject::Create("Button");
  // A scale unlike any key size, so the record shows the very frame on which the start size is
  // applied.
  o.transform().SetLocalScale({0.3f, 0.3f, 0.3f});
  auto& pop = o.AddComponent<ButtonAnimation1>();
  pop.startPos = 1.0f;
  pop.animPos1 = {1.2f, 0.8f};
  pop.animPos2 = {0.9f, 1.1f};
  pop.delay = 0.1f;
  E().EndBuild();

  std::vector<float> times;
  const auto scales = RecordScales(E(), o.transform(), 1.2f, kStep, &times);
  // Each search begins where the one before it matched. This matters because the chain starts and
  // ends at the same size: searching for the last one from 0 would find the start again. The key
  // sizes have z 0 because animPos1 and animPos2 give only x and y.
  const int start = FirstAt(scales, {1.0f, 1.0f, 1.0f}, 0);
  const int first = FirstAt(scales, {1.2f, 0.8f, 0.0f}, start);
  const int second = FirstAt(scales, {0.9f, 1.1f, 0.0f}, first);
  const int back = FirstAt(scales, {1.0f, 1.0f, 1.0f}, second);
  ASSERT_GE(start, 0);
  ASSERT_GT(first, start);
  ASSERT_GT(second, first);
  ASSERT_GT(back, second);
  EXPECT_TRUE(Near(scales[static_cast<std::size_t>(start) - 1], {0.3f, 0.3f, 0.3f}))
      << "the start size waits for the delay";
  EXPECT_NEAR(times[static_cast<std::size_t>(start)], 0.1f, 2 * kStep);
  // Three legs of 0.22 s, each begun on the frame after the one before ended.
  EXPECT_NEAR(times[static_cast<std::size_t>(back)] - times[static_cast<std::size_t>(start)], 0.66f, 4 * kStep);
  // The chain needs about 0.76 s with its delay, so the rest of the 1.2 s record shows that it
  // stays at rest.
  EXPECT_TRUE(Near(scales.back(), {1.0f, 1.0f, 1.0f}));
}

TEST_F(TweenWidgetsTest, MeshAnimationPopsOnlyWhenAskedAndReturnsToItsStartScale) {
  auto& o = engine::GameObject::Create("Mesh");
  auto& pop = o.AddComponent<MeshAnimation>();
  pop.startScale = {2.0f, 2.0f, 2.0f};
  pop.animPos1 = {2.5f, 1.5f};
  pop.animPos2 = {1.5f, 2.5f};
  // Nothing has asked for a pop yet, so neither adding the component nor the passing frames may
  // change the scale, not even to startScale.
  Seconds(0.5f);
  EXPECT_EQ(o.transform().localScale(), (Vector3{1.0f, 1.0f, 1.0f}));

  pop.MeshAnimater();
  const auto scales = RecordScales(E(), o.transform(), 1.0f, kStep, nullptr);
  // The inner search finds the start scale, and the outer one looks for the first key size from
  // that frame on.
  const int first = FirstAt(scales, {2.5f, 1.5f, 0.0f}, FirstAt(scales, {2.0f, 2.0f, 2.0f}, 0));
  ASSERT_GE(first, 0);
  EXPECT_GE(FirstAt(scales, {1.5f, 2.5f, 0.0f}, first), 0);
  EXPECT_TRUE(Near(scales.back(), {2.0f, 2.0f, 2.0f}));
}

class SpriteFadeTest : public GameTest {
 protected:
  // The object is set up without a build bracket, since this widget animates when AnimateSprite is
  // called. The active state is applied last, after the fields are filled in.
  SpriteFadeAndScale& Sprite(bool active) {
    auto& o = engine::GameObject::Create("Marker");
    auto& s = o.AddComponent<SpriteFadeAndScale>();
    s.Renderer = &o.AddComponent<engine::SpriteRenderer>();
    s.defaultScale = {2.0f, 2.0f, 2.0f};
    s.duration = 0.5f;
    o.SetActive(active);
    return s;
  }
};

TEST_F(SpriteFadeTest, AnimateSpriteOnAnInactiveObjectLeavesItAtScaleZero) {
  auto& s = Sprite(false);
  // An unchanged count shows that the call started no routine, so activating the object later has
  // nothing to resume.
  const int routines = E().routines().Count();
  s.AnimateSprite(0.0f);
  EXPECT_EQ(s.transform().localScale(), (Vector3{0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(E().routines().Count(), routines);
  s.gameObject().SetActive(true);
  Seconds(1.0f);
  EXPECT_EQ(s.transform().localScale(), (Vector3{0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(s.Renderer->color, Color::White());
}

TEST_F(SpriteFadeTest, AnimateSpriteWaitsItsDelayThenGrowsAndFadesInAlongTheCurve) {
  auto& s = Sprite(true);
  // Four different channel values, so that a colour write during the delay would show in the check
  // below.
  s.Renderer->color = Color{0.2f, 0.4f, 0.6f, 0.8f};
  s.AnimateSprite(0.25f);
  Seconds(0.2f);
  EXPECT_EQ(s.transform().localScale(), (Vector3{0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(s.Renderer->color, (Color{0.2f, 0.4f, 0.6f, 0.8f}));

  // 0.5 s in all, less the 0.25 s delay, is half of the growth: 2 * 0.5 = 1. Alpha near 0.5 shows
  // that the fade starts from 0 and not from the 0.8 set above, which would give 0.9 here.
  Seconds(0.3f);  // half of the 0.5 s growth
  EXPECT_NEAR(s.transform().localScale().x, 1.0f, 0.06f);
  EXPECT_NEAR(s.Renderer->color.a, 0.5f, 0.03f);
  Seconds(0.3f);
  EXPECT_TRUE(Near(s.transform().localScale(), {2.0f, 2.0f, 2.0f}));
  EXPECT_EQ(s.Renderer->color, Color::White());
}

TEST_F(SpriteFadeTest, ACurveThatOvershootsGrowsPastTheFullSize) {
  auto& s = Sprite(true);
  // The curve is read over the share of the duration that has passed, from 0 to 1, and not in
  // seconds. Its end value of 1.5 gives 2 * 1.5 = 3.
  s.Anim = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.5f);
  s.AnimateSprite(0.0f);
  Seconds(0.6f);
  EXPECT_TRUE(Near(s.transform().localScale(), {3.0f, 3.0f, 3.0f}));
  EXPECT_EQ(s.Renderer->color, Color::White());  // the colour blend is clamped
}

TEST_F(SpriteFadeTest, SpriteFadeOnEnableReachesItsTargetAndStops) {
  const Color from{1, 0, 0, 0};
  const Color target{0, 0, 1, 1};
  // The zero duration covers the division by zero in the progress step, which has to land on the
  // target and not on an undefined colour.
  for (const float duration : {0.5f, 0.0f}) {
    SCOPED_TRACE(duration);
    E().BeginBuild();
    auto& o = engine::GameObject::Create("Decoration");
    auto& fade = o.AddComponent<SpriteFadeOnEnable>();
    fade.Renderer = &o.AddComponent<engine::SpriteRenderer>();
    fade.duration = duration;
    fade.from = from;
    fade.target = target;
    E().EndBuild();
    if (duration > 0.0f) {
      // Half of 0.5 s, so blue is halfway from 0 to 1.
      Seconds(0.25f);
      EXPECT_NEAR(fade.Renderer->color.b, 0.5f, 0.03f);
      Seconds(0.26f);
    } else {
      Frames(1);  // an infinite first step: the target at once
    }
    EXPECT_TRUE(Near(fade.Renderer->color, target));
    // Gives the routine one more frame to finish, so that a last write cannot land on the black
    // set next.
    Frames(1);
    // The routine has ended: nothing writes the colour any more, at a later enable neither.
    fade.Renderer->color = Color::Black();
    // Unlike RectTweenerMain, which restarts at each enable, this fade is expected to play only
    // once.
    o.SetActive(false);
    o.SetActive(true);
    Seconds(0.5f);
    EXPECT_EQ(fade.Renderer->color, Color::Black());
  }
}

}  // namespace
