/*
 * Plays sequences in fixed time steps and compares the values their children write with a timeline
 * worked out by hand. The fixture's tweens read and write x and y directly, so a child that starts
 * late, out of order or from the wrong value shows up as a wrong number in the recorded frames.
 * Time enters through the engine's Update, which advances the sequence, which in turn places its
 * children. The later tests cover jumps, nesting, killing and the calls a sequence must refuse,
 * which are read from the captured error messages.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "ErrorCapture.h"
#include "tween/TweenEngine.h"

namespace tween {
namespace {

using ::testing::FloatEq;
using ::testing::Pointwise;

class SequenceTest : public ::testing::Test {
 protected:
  // The tween holds a reference to the value, which must outlive it. Its start is read through the
  // getter when it begins to play, so two tweens chained on one value continue from each other.
  // Linear easing keeps the expected numbers proportional to time.
  std::shared_ptr<ValueTween<float>> LinearTween(float& value, float end, float duration) {
    auto t = engine.To([&value] { return value; }, [&value](const float& v) { value = v; }, end, duration);
    t->SetEase(Ease::Linear);
    return t;
  }

  // Runs `frames` updates of `dt` and returns `value` after each.
  std::vector<float> Run(int frames, float dt, const float& value) {
    std::vector<float> seen;
    for (int i = 0; i < frames; ++i) {
      engine.Update(dt, dt);
      seen.push_back(value);
    }
    return seen;
  }

  // Declared before the engine because members are destroyed in reverse order: the handler is
  // still in place while the engine is torn down.
  testing::ErrorCapture errors;
  TweenEngine engine;
  float x = 0.0f;
  float y = -1.0f;
};

TEST_F(SequenceTest, AppendJoinIntervalAndCallbackKeepTheirTimes) {
  int called = 0;
  int completes = 0;
  auto seq = engine.MakeSequence();
  seq->Append(LinearTween(x, 1.0f, 1.0f))  // 0 .. 1
      .Append(LinearTween(x, 3.0f, 1.0f))  // 1 .. 2, starting from where the first ended
      .Join(LinearTween(y, 1.0f, 0.5f))    // 1 .. 1.5
      .AppendInterval(0.5f)                // until 2.5
      .AppendCallback([&] { ++called; })   // at 2.5
      .OnComplete([&] { ++completes; });
  EXPECT_FLOAT_EQ(seq->Duration(), 2.5f);
  // Three tweens and the callback count as children; the interval lengthens the timeline without
  // adding one.
  EXPECT_EQ(seq->ChildCount(), 4u);

  std::vector<float> xs;
  std::vector<float> ys;
  for (int frame = 0; frame < 9; ++frame) {
    engine.Update(0.25f, 0.25f);
    xs.push_back(x);
    ys.push_back(y);
  }
  // The second tween covers 2 units in a second, so x gains 0.5 a frame after 1 s. The joined y
  // starts at that same moment and passes 0 at 1.25 s.
  EXPECT_THAT(xs, Pointwise(FloatEq(), std::vector<float>{0.25f, 0.5f, 0.75f, 1, 1.5f, 2, 2.5f, 3, 3}));
  EXPECT_THAT(ys, Pointwise(FloatEq(), std::vector<float>{-1, -1, -1, -1, 0, 1, 1, 1, 1}));
  // Nine frames reach 2.25 s, still inside the closing interval.
  EXPECT_EQ(called, 0);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(engine.ActiveCount(), 1u);  // the children are driven by the sequence, not the engine

  // The first of these frames reaches 2.5 s and fires both callbacks; the others show that neither
  // fires again and that the engine drops the ended sequence.
  Run(3, 0.25f, x);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(seq->IsComplete());
  EXPECT_EQ(engine.ActiveCount(), 0u);
}

TEST_F(SequenceTest, OneLongFrameStillPlaysChildrenInOrder) {
  int childCompletes = 0;
  auto first = LinearTween(x, 1.0f, 1.0f);
  auto second = LinearTween(x, 3.0f, 1.0f);
  first->OnComplete([&] { ++childCompletes; });
  second->OnComplete([&] { ++childCompletes; });
  auto seq = engine.MakeSequence();
  seq->Append(first).Append(second);
  // One step covers the whole 2 s timeline. The first child must write its end value before the
  // second reads its start, or the second would start from 0 instead of 1.
  engine.Update(10.0f, 10.0f);
  EXPECT_EQ(x, 3.0f);
  EXPECT_EQ(second->StartValue(), 1.0f);
  EXPECT_EQ(childCompletes, 2);
  EXPECT_TRUE(seq->IsComplete());
  engine.Update(0.1f, 0.1f);  // the engine lets the sequence go, and the sequence its children
  EXPECT_TRUE(first->IsComplete());
  EXPECT_FALSE(first->IsActive());
}

TEST_F(SequenceTest, InsertPlacesAtAbsoluteTimes) {
  int called = 0;
  y = 0.0f;
  auto seq = engine.MakeSequence();
  seq->Insert(2.0f, LinearTween(y, 1.0f, 1.0f))
      .InsertCallback(0.5f, [&] { ++called; })
      .Append(LinearTween(x, 1.0f, 1.0f));  // after everything so far: at 3
  EXPECT_FLOAT_EQ(seq->Duration(), 4.0f);
  Run(1, 0.5f, x);
  EXPECT_EQ(called, 1);
  // Five frames make 2.5 s: y is halfway through its 2 to 3 s slot, and x still waits for 3 s.
  Run(4, 0.5f, x);
  EXPECT_FLOAT_EQ(y, 0.5f);
  EXPECT_EQ(x, 0.0f);
  Run(2, 0.5f, x);
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_EQ(called, 1);
}

TEST_F(SequenceTest, RestartLoopsRewindChildrenAndReplayCallbacks) {
  int called = 0;
  int firstCompletes = 0;
  int completes = 0;
  auto first = LinearTween(x, 1.0f, 1.0f);
  first->OnComplete([&] { ++firstCompletes; });
  auto seq = engine.MakeSequence();
  seq->Append(first).Append(LinearTween(x, 3.0f, 1.0f)).InsertCallback(0.5f, [&] { ++called; });
  seq->SetLoops(2).OnComplete([&] { ++completes; });

  // The fourth frame lands exactly on the 2 s loop boundary and already shows the rewound start,
  // 0, not the end value 3. The last play has no successor, so it rests at 3.
  EXPECT_THAT(Run(8, 0.5f, x), Pointwise(FloatEq(), std::vector<float>{0.5f, 1, 2, 0, 0.5f, 1, 2, 3}));
  EXPECT_EQ(called, 2);
  // A child's completion callback fires once in each play, while the sequence's own fires after
  // the final loop.
  EXPECT_EQ(firstCompletes, 2);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(seq->IsActive());
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackwards) {
  int called = 0;
  auto seq = engine.MakeSequence();
  seq->Append(LinearTween(x, 1.0f, 1.0f)).Append(LinearTween(x, 3.0f, 1.0f)).InsertCallback(0.5f, [&] { ++called; });
  seq->SetLoops(2, LoopType::Yoyo);

  // The second play runs the timeline in reverse: at 2.5 s the position is 1.5 s, where x is 2.
  // The boundary frame shows 3 because both directions meet there.
  EXPECT_THAT(Run(8, 0.5f, x), Pointwise(FloatEq(), std::vector<float>{0.5f, 1, 2, 3, 2, 1, 0.5f, 0}));
  EXPECT_EQ(called, 2);  // passed once each way
  EXPECT_TRUE(seq->IsComplete());
}

TEST_F(SequenceTest, GotoMovesAcrossLoopsInEitherDirection) {
  auto seq = engine.MakeSequence();
  seq->Append(LinearTween(x, 1.0f, 1.0f)).Append(LinearTween(x, 3.0f, 1.0f));
  seq->SetLoops(3);
  Run(5, 0.5f, x);  // 2.5 s: half a second into the second play
  EXPECT_FLOAT_EQ(x, 0.5f);

  seq->Goto(1.5f);  // back into the first play
  EXPECT_FLOAT_EQ(x, 2.0f);
  // Two plays of 2 s leave 1.75 s in the third, so x is 1 + 2 * 0.75 = 2.5. The target time counts
  // across loops, not within one play.
  seq->Goto(5.75f);  // forward into the third
  EXPECT_FLOAT_EQ(x, 2.5f);
  EXPECT_EQ(seq->CompletedLoops(), 2);
  Run(2, 0.5f, x);
  EXPECT_EQ(x, 3.0f);
  EXPECT_TRUE(seq->IsComplete());
}

TEST_F(SequenceTest, NestedSequenceIsDrivenAndRewoundByItsParent) {
  y = 0.0f;
  auto inner = engine.MakeSequence();
  inner->Append(LinearTween(x, 1.0f, 1.0f)).Append(LinearTween(x, 2.0f, 1.0f));
  auto outer = engine.MakeSequence();
  // The join shares the start of the inner sequence, not the start of the timeline, so both run
  // from 1 to 3 s.
  outer->AppendInterval(1.0f).Append(inner).Join(LinearTween(y, 1.0f, 2.0f));
  outer->SetLoops(2);
  EXPECT_TRUE(inner->IsNested());
  EXPECT_FLOAT_EQ(outer->Duration(), 3.0f);

  std::vector<float> xs;
  std::vector<float> ys;
  for (int frame = 0; frame < 12; ++frame) {
    engine.Update(0.5f, 0.5f);
    xs.push_back(x);
    ys.push_back(y);
  }
  // The sixth frame is the outer loop boundary at 3 s. The parent rewinds the inner sequence and
  // its tweens, so x returns to 0 and holds through the replayed interval.
  EXPECT_THAT(xs, Pointwise(FloatEq(), std::vector<float>{0, 0, 0.5f, 1, 1.5f, 0, 0, 0, 0.5f, 1, 1.5f, 2}));
  EXPECT_THAT(ys, Pointwise(FloatEq(), std::vector<float>{0, 0, 0.25f, 0.5f, 0.75f, 0, 0, 0, 0.25f, 0.5f, 0.75f, 1}));
  EXPECT_TRUE(outer->IsComplete());
}

TEST_F(SequenceTest, KillStopsChildrenAndKillWithCompleteFinishesThem) {
  for (const bool complete : {false, true}) {
    SCOPED_TRACE(complete ? "complete" : "kill");
    // Both passes share the fixture, so x has to be put back before the next tween reads its
    // start.
    x = 0.0f;
    int childCompletes = 0;
    int completes = 0;
    auto child = LinearTween(x, 1.0f, 2.0f);
    child->OnComplete([&] { ++childCompletes; });
    auto seq = engine.MakeSequence();
    seq->Append(child).OnComplete([&] { ++completes; });
    Run(1, 0.5f, x);
    seq->Kill(complete);
    // A plain kill leaves x where one frame took it, 0.5 s of 2 s, or 0.25; a completing kill
    // moves it to the end and fires both completion callbacks.
    const float expected = complete ? 1.0f : 0.25f;
    EXPECT_THAT(Run(3, 0.5f, x), Pointwise(FloatEq(), std::vector<float>(3, expected)));
    EXPECT_EQ(childCompletes, complete ? 1 : 0);
    EXPECT_EQ(completes, complete ? 1 : 0);
    EXPECT_FALSE(child->IsActive());
  }
}

TEST_F(SequenceTest, CallbackThatKillsItsSequenceStopsIt) {
  auto seq = engine.MakeSequence();
  auto later = LinearTween(x, 5.0f, 1.0f);
  // The callback and the later tween meet at 0.5 s, which the first frame reaches exactly. The
  // kill must therefore take effect within that update, before the next child starts.
  seq->AppendInterval(0.5f).AppendCallback([seq] { seq->Kill(); }).Append(later);
  Run(4, 0.5f, x);
  EXPECT_FALSE(seq->IsActive());
  EXPECT_FALSE(later->HasStarted());
  EXPECT_EQ(x, 0.0f);
}

TEST_F(SequenceTest, LayoutIsFixedAndUnfitChildrenAreRefused) {
  // Left outside any sequence so that the engine plays it itself; the update further down turns it
  // into a tween that has already started.
  auto started = LinearTween(y, 1.0f, 1.0f);
  auto seq = engine.MakeSequence();
  auto child = LinearTween(x, 1.0f, 1.0f);
  seq->Append(child);

  seq->Append(nullptr);
  // TakeOne demands exactly one message and then empties the list, so each refusal is checked
  // apart from the ones before it.
  EXPECT_TRUE(errors.TakeOne("null"));
  seq->Append(seq);
  EXPECT_TRUE(errors.TakeOne("itself"));
  seq->Join(child);
  EXPECT_TRUE(errors.TakeOne("already inside a sequence"));
  auto forever = LinearTween(y, 1.0f, 1.0f);
  forever->SetLoops(-1);
  seq->Append(forever);
  EXPECT_TRUE(errors.TakeOne("forever"));
  auto dead = LinearTween(y, 1.0f, 1.0f);
  dead->Kill();
  seq->Append(dead);
  EXPECT_TRUE(errors.TakeOne("ended"));
  seq->Insert(-1.0f, LinearTween(y, 1.0f, 1.0f));
  EXPECT_TRUE(errors.TakeOne("time"));

  // Once inside a sequence, a child's timing belongs to its parent: a delay or an early completion
  // set on the child would contradict the layout.
  child->SetDelay(1.0f);
  EXPECT_TRUE(errors.TakeOne("SetDelay"));
  child->Complete();
  EXPECT_TRUE(errors.TakeOne("Complete"));
  EXPECT_FALSE(child->IsComplete());

  // Nesting fixes the layout of the inner sequence, since the outer one has already placed it by
  // its 1 s duration.
  auto outer = engine.MakeSequence();
  outer->Append(seq);
  seq->AppendInterval(1.0f);
  EXPECT_TRUE(errors.TakeOne("nested"));

  // This update starts both the free tween and the outer sequence, which the next two refusals
  // depend on.
  engine.Update(0.1f, 0.1f);
  auto late = engine.MakeSequence();
  late->Append(started);
  EXPECT_TRUE(errors.TakeOne("already started"));
  outer->Append(LinearTween(y, 1.0f, 1.0f));
  EXPECT_TRUE(errors.TakeOne("started playing"));

  // The refused calls must leave no trace: each sequence keeps its single child, and the refused
  // interval adds nothing to the duration.
  EXPECT_EQ(seq->ChildCount(), 1u);
  EXPECT_EQ(outer->ChildCount(), 1u);
  EXPECT_FLOAT_EQ(seq->Duration(), 1.0f);
}

}  // namespace
}  // namespace tween
