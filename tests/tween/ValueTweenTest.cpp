/*
 * Drives tweens of plain values through a real engine with hand-picked frame times and checks what
 * each frame leaves in the target. A test makes a tween from a getter, a setter, an end value and
 * a duration, configures it through chained calls, then steps the engine, which is what moves the
 * value. Frame times are mostly binary fractions such as 0.25 and 0.5, so delays and plays end
 * exactly on a frame. The shared fixture holds the engine, the target and a write counter, and
 * each test gets a fresh one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ErrorCapture.h"
#include "tween/TweenEngine.h"

namespace tween {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatEq;
using ::testing::Pointwise;

class ValueTweenTest : public ::testing::Test {
 protected:
  // A tween of `x` that counts its writes.
  std::shared_ptr<ValueTween<float>> TweenX(float end, float duration) {
    // The callbacks work on the fixture's own x, so two live tweens made here would overwrite each
    // other; tests end one before they make the next.
    return engine.To([this] { return x; },
                     [this](const float& v) {
                       x = v;
                       ++writes;
                     },
                     end, duration);
  }

  // Runs `frames` updates of `dt` on both clocks and returns x after each.
  std::vector<float> Run(int frames, float dt) {
    std::vector<float> seen;
    for (int i = 0; i < frames; ++i) {
      engine.Update(dt, dt);
      seen.push_back(x);
    }
    return seen;
  }

  // Declared before the engine, so it is built first and destroyed after it.
  testing::ErrorCapture errors;
  TweenEngine engine;
  float x = 0.0f;
  int writes = 0;
};

TEST_F(ValueTweenTest, StartValueIsReadWhenTheDelayEnds) {
  auto t = TweenX(10.0f, 1.0f);
  t->SetEase(Ease::Linear).SetDelay(0.5f);
  engine.Update(0.25f, 0.25f);
  EXPECT_EQ(writes, 0);
  EXPECT_FALSE(t->HasStarted());
  x = 2.0f;  // moved by someone else while the tween waits

  // The first frame brings the wait to 0.5 s and writes the start value, 2. The other four each
  // add a quarter of the change: (10 - 2) * 0.25 = 2.
  EXPECT_THAT(Run(5, 0.25f), Pointwise(FloatEq(), std::vector<float>{2, 4, 6, 8, 10}));
  EXPECT_TRUE(t->IsComplete());
  EXPECT_EQ(t->StartValue(), 2.0f);
  EXPECT_EQ(writes, 5);
}

TEST_F(ValueTweenTest, EaseShapesProgressWithOutQuadByDefault) {
  auto byDefault = TweenX(1.0f, 1.0f);
  EXPECT_EQ(byDefault->GetEase(), Ease::OutQuad);
  engine.Update(0.5f, 0.5f);
  // OutQuad at half time is 1 - (1 - 0.5)^2 = 0.75; a linear ease would give 0.5.
  EXPECT_FLOAT_EQ(x, 0.75f);

  // The first tween is only half done and would go on writing x. x goes back to 0 because the next
  // tween reads its start value from it.
  byDefault->Kill();
  x = 0.0f;
  auto custom = TweenX(1.0f, 1.0f);
  custom->SetEase([](float p) { return p * p * p; });
  engine.Update(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(x, 0.125f);
}

TEST_F(ValueTweenTest, FromReplacesTheGetter) {
  int reads = 0;
  const auto read = [&] {
    ++reads;
    return 100.0f;
  };
  auto t = engine.To(
      read, [this](const float& v) { x = v; }, 10.0f, 1.0f);
  t->From(5.0f).SetEase(Ease::Linear);
  engine.Update(0.5f, 0.5f);
  // Halfway from 5 to 10. Had the getter's 100 been used, x would be 55.
  EXPECT_FLOAT_EQ(x, 7.5f);
  EXPECT_EQ(reads, 0);
}

TEST_F(ValueTweenTest, CallbacksFireInOrderOncePerEvent) {
  std::vector<std::string> events;
  auto t = TweenX(1.0f, 1.0f);
  t->SetDelay(0.5f)
      .OnStart([&] { events.push_back("start"); })
      .OnUpdate([&] { events.push_back("update"); })
      .OnComplete([&] { events.push_back("complete"); });
  Run(2, 0.25f);
  EXPECT_THAT(events, ElementsAre("start", "update"));  // the delay ends exactly on the second frame
  Run(7, 0.25f);
  // Four of the seven frames fill the 1 s duration. The other three come after the end and must
  // add no event.
  EXPECT_THAT(events, ElementsAre("start", "update", "update", "update", "update", "update", "complete"));
}

TEST_F(ValueTweenTest, ZeroDurationCompletesOnItsFirstUpdate) {
  int completes = 0;
  TweenX(3.0f, 0.0f)->OnComplete([&] { ++completes; });
  engine.Update(0.016f, 0.016f);
  EXPECT_EQ(x, 3.0f);
  EXPECT_EQ(completes, 1);
  // The finished tween is gone from the engine's count within the same update that completed it.
  EXPECT_EQ(engine.ActiveCount(), 0u);
}

// One row of the loop table. The values must not be empty: the last one is also what x has to hold
// after the end.
struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  std::vector<float> values;  // x after each half-second frame of a 1 s, 0 -> 10 linear tween
};

TEST_F(ValueTweenTest, LoopsPlayTheRightShapeAndCountTotalPlays) {
  const std::vector<LoopCase> cases = {
      {"once", 1, LoopType::Restart, {5, 10}},
      {"zero means once", 0, LoopType::Restart, {5, 10}},
      {"restart x3", 3, LoopType::Restart, {5, 0, 5, 0, 5, 10}},
      {"yoyo x2", 2, LoopType::Yoyo, {5, 10, 5, 0}},
      {"yoyo x3", 3, LoopType::Yoyo, {5, 10, 5, 0, 5, 10}},
      {"incremental x3", 3, LoopType::Incremental, {5, 10, 15, 20, 25, 30}},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    x = 0.0f;
    int completes = 0;
    auto t = TweenX(10.0f, 1.0f);
    t->SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completes; });
    const int frames = static_cast<int>(c.values.size());
    // All frames but the last, to show that the tween is still active one frame before its end.
    EXPECT_THAT(Run(frames - 1, 0.5f), Pointwise(FloatEq(), std::vector<float>(c.values.begin(), c.values.end() - 1)));
    EXPECT_TRUE(t->IsActive());
    // The first of these frames completes the tween; the other two prove that x then stays put and
    // OnComplete does not fire again.
    EXPECT_THAT(Run(3, 0.5f), Pointwise(FloatEq(), std::vector<float>(3, c.values.back())));
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(t->CompletedLoops(), std::max(c.loops, 1));
  }
}

TEST_F(ValueTweenTest, ForeverLoopsUntilCompletedAtTheEndOfThePlay) {
  int completes = 0;
  auto t = TweenX(10.0f, 1.0f);
  t->SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completes; });
  Run(101, 0.5f);  // 50.5 s: the 51st play, which runs forward again
  EXPECT_TRUE(t->IsActive());
  EXPECT_EQ(t->CompletedLoops(), 50);
  EXPECT_FLOAT_EQ(x, 5.0f);

  t->Complete();
  // Completing a forever loop goes to the end of the current play. Play 51 runs forward, so that
  // is 10.
  EXPECT_EQ(x, 10.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t->IsActive());
}

TEST_F(ValueTweenTest, OneLongFrameLandsExactlyOnTheEnd) {
  int updates = 0;
  auto t = engine.To([this] { return x; }, [this](const float& v) { x = v; }, 0.7f, 0.3f);
  t->From(0.1f).SetLoops(3, LoopType::Incremental).OnUpdate([&] { ++updates; });
  engine.Update(100.0f, 100.0f);
  // Each play adds the change of 0.6 to the one before, so three plays end at 0.1 + 1.8 = 1.9, all
  // within one update and one OnUpdate call.
  EXPECT_NEAR(x, 0.1f + 3 * 0.6f, 1e-6f);
  EXPECT_TRUE(t->IsComplete());
  EXPECT_EQ(updates, 1);

  auto once = TweenX(0.7f, 0.3f);
  engine.Update(1.0f, 1.0f);
  EXPECT_EQ(x, 0.7f);  // exactly, not start + change * 1
  EXPECT_TRUE(once->IsComplete());

  auto many = TweenX(1.0f, 0.001f);
  many->SetLoops(5000);
  engine.Update(10.0f, 10.0f);  // far more plays than one step counts for a forever loop
  EXPECT_TRUE(many->IsComplete());
  EXPECT_EQ(many->CompletedLoops(), 5000);
}

TEST_F(ValueTweenTest, ScaledDeltaZeroFreezesOnlyScaledTweens) {
  float real = 0.0f;
  auto scaled = TweenX(10.0f, 1.0f);
  scaled->SetEase(Ease::Linear);
  engine.To([&] { return real; }, [&](const float& v) { real = v; }, 10.0f, 1.0f)
      ->SetEase(Ease::Linear)
      .SetUpdate(true);
  engine.Update(0.0f, 0.5f);
  engine.Update(0.0f, 0.25f);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(writes, 1);  // the start value when it began; a frozen clock then writes nothing
  // The unscaled clock has advanced 0.5 + 0.25 = 0.75 s of the 1 s tween.
  EXPECT_FLOAT_EQ(real, 7.5f);
  engine.Update(0.5f, 0.0f);
  EXPECT_FLOAT_EQ(x, 5.0f);
  EXPECT_FLOAT_EQ(real, 7.5f);
  EXPECT_FALSE(scaled->IsUnscaled());
}

TEST_F(ValueTweenTest, PausePlayGotoAndRestart) {
  auto t = TweenX(10.0f, 1.0f);
  t->SetEase(Ease::Linear).SetDelay(0.5f);
  Run(3, 0.25f);
  EXPECT_FLOAT_EQ(x, 2.5f);

  t->Pause();
  EXPECT_THAT(Run(2, 0.25f), ElementsAre(2.5f, 2.5f));
  EXPECT_FALSE(t->IsPlaying());
  t->Play();
  EXPECT_THAT(Run(1, 0.25f), ElementsAre(5.0f));

  t->Goto(0.9f);
  // Goto writes the value at once, without an update, and its time does not count the delay.
  EXPECT_FLOAT_EQ(x, 9.0f);
  EXPECT_FLOAT_EQ(t->Elapsed(), 0.9f);

  t->Restart();  // back to the start value at once, then the delay again
  EXPECT_EQ(x, 0.0f);
  x = 7.0f;  // the start value is kept, not read again
  // The first frame is still inside the delay and leaves the 7 alone, the second ends the delay
  // and writes the kept start value, the third is a quarter of the way.
  EXPECT_THAT(Run(3, 0.25f), Pointwise(FloatEq(), std::vector<float>{7.0f, 0.0f, 2.5f}));
  EXPECT_EQ(errors.Messages().size(), 0u);
}

TEST_F(ValueTweenTest, EndedHandlesAreInert) {
  int completes = 0;
  auto t = TweenX(10.0f, 1.0f);
  t->OnComplete([&] { ++completes; });
  Run(2, 1.0f);
  ASSERT_TRUE(t->IsComplete());
  const int writesAtEnd = writes;
  // A value no tween here would produce, so a late write shows.
  x = -1.0f;

  t->Restart();
  t->Play();
  t->Goto(0.5f);
  t->Complete();
  t->Kill(true);
  // Adding 100 makes a callback accepted after the end stand out from a second call of the first
  // one.
  t->OnComplete([&] { completes += 100; }).SetLoops(5);
  engine.Kill(t, true);
  Run(2, 1.0f);

  EXPECT_EQ(x, -1.0f);
  EXPECT_EQ(writes, writesAtEnd);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t->IsActive());
  EXPECT_TRUE(t->IsComplete());
  EXPECT_EQ(t->Loops(), 1);
  EXPECT_EQ(engine.ActiveCount(), 0u);
}

TEST_F(ValueTweenTest, BadInputIsReportedAndCorrected) {
  auto t = TweenX(10.0f, 1.0f);
  t->SetLoops(-3);
  EXPECT_TRUE(errors.TakeOne("SetLoops"));
  EXPECT_EQ(t->Loops(), 1);
  t->SetDelay(std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(errors.TakeOne("SetDelay"));
  EXPECT_EQ(t->Delay(), 0.0f);
  t->SetEase(EaseCurve{});
  EXPECT_TRUE(errors.TakeOne("SetEase"));
  EXPECT_FALSE(t->HasCustomEase());

  auto noSetter = engine.To<float>([] { return 0.0f; }, nullptr, 1.0f, 1.0f);
  EXPECT_TRUE(errors.TakeOne("setter"));
  // The handle is not null even though the tween was refused; the one active tween counted next is
  // t.
  EXPECT_FALSE(noSetter->IsActive());
  EXPECT_EQ(engine.ActiveCount(), 1u);

  engine.Update(std::numeric_limits<float>::infinity(), -1.0f);
  EXPECT_EQ(errors.Messages().size(), 2u);
  errors.Clear();
  EXPECT_EQ(t->Elapsed(), 0.0f);  // both deltas were read as 0
  EXPECT_TRUE(t->IsActive());

  float y = 1.0f;
  auto negative = engine.To([&] { return y; }, [&](const float& v) { y = v; }, 3.0f, -1.0f);
  EXPECT_TRUE(errors.TakeOne("duration"));
  EXPECT_EQ(negative->Duration(), 0.0f);
  engine.Update(0.1f, 0.1f);
  EXPECT_EQ(y, 3.0f);
  EXPECT_TRUE(negative->IsComplete());

  float z = 1.0f;
  auto noGetter = engine.To<float>(
      nullptr, [&](const float& v) { z = v; }, 5.0f, 1.0f);
  engine.Update(0.5f, 0.5f);
  // A missing getter is reported only when the tween begins and needs its start value, while a
  // missing setter is reported by To itself.
  EXPECT_TRUE(errors.TakeOne("getter"));
  EXPECT_FALSE(noGetter->IsActive());
  EXPECT_EQ(z, 1.0f);
}

// Has just +, - and scaling by a float on the right, so the test stops compiling if tweens come to
// need other arithmetic.
struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;
  Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float f) const { return {x * f, y * f}; }
};

TEST_F(ValueTweenTest, AnyValueWithArithmeticCanBeTweened) {
  Vec2 position{1.0f, 1.0f};
  engine.To([&] { return position; }, [&](const Vec2& v) { position = v; }, Vec2{5.0f, -7.0f}, 1.0f)
      ->SetEase(Ease::Linear);
  engine.Update(0.25f, 0.25f);
  // A quarter of the way on each axis: 1 + 4 * 0.25 = 2 and 1 - 8 * 0.25 = -1.
  EXPECT_FLOAT_EQ(position.x, 2.0f);
  EXPECT_FLOAT_EQ(position.y, -1.0f);
}

}  // namespace
}  // namespace tween
