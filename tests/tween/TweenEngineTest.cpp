/*
 * Exercises the engine's bookkeeping: which clock a tween follows, who can stop it, what may
 * happen inside its callbacks and when its memory is released. Tweens write to probes that count
 * writes and completions, so a test can tell a tween that stopped from one that keeps writing the
 * same value. Targets tie a tween to the address of its probe and to a liveness check. Many checks
 * take a count, run more frames and expect it unchanged.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ErrorCapture.h"
#include "tween/TweenEngine.h"

namespace tween {
namespace {

// Something tweens write to, with the liveness flag a game object would have.
struct Probe {
  float value = 0.0f;
  int writes = 0;
  bool alive = true;
  int completes = 0;

  // The probe's address is the key that Kill and IsTweening are given, and the check reads the
  // flag through this pointer, so a probe must stay in place while its tweens run.
  TweenTarget Target() {
    return TweenTarget{this, [this] { return alive; }};
  }
};

class TweenEngineTest : public ::testing::Test {
 protected:
  std::shared_ptr<ValueTween<float>> TweenProbe(Probe& probe, float end, float duration) {
    auto t = engine.To([&probe] { return probe.value; },
                       [&probe](const float& v) {
                         probe.value = v;
                         ++probe.writes;
                       },
                       end, duration);
    t->SetEase(Ease::Linear).SetTarget(probe.Target()).OnComplete([&probe] { ++probe.completes; });
    return t;
  }

  void Run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) engine.Update(dt, dt);
  }

  testing::ErrorCapture errors;
  TweenEngine engine;
};

TEST_F(TweenEngineTest, DelayedCallFiresOnceWhenItsClockReachesTheDelay) {
  int scaledCalls = 0;
  int realCalls = 0;
  engine.DelayedCall(1.0f, [&] { ++scaledCalls; });
  engine.DelayedCall(
      1.0f, [&] { ++realCalls; }, true);
  // Update takes the scaled step first and the real step second. Three frames make 0.75 s scaled
  // and 1.5 s real, so just the call made with the final true has fired.
  for (int i = 0; i < 3; ++i) engine.Update(0.25f, 0.5f);
  EXPECT_EQ(scaledCalls, 0);
  EXPECT_EQ(realCalls, 1);  // reached at 1.0 on the second frame
  engine.Update(0.25f, 0.5f);
  EXPECT_EQ(scaledCalls, 1);
  Run(4, 1.0f);
  EXPECT_EQ(scaledCalls, 1);
  EXPECT_EQ(realCalls, 1);
  EXPECT_EQ(engine.ActiveCount(), 0u);

  engine.DelayedCall(1.0f, nullptr);
  EXPECT_TRUE(errors.TakeOne("DelayedCall"));
  EXPECT_EQ(engine.ActiveCount(), 0u);
}

TEST_F(TweenEngineTest, KillByTargetStopsOnlyThatTargetsTweens) {
  for (const bool complete : {false, true}) {
    SCOPED_TRACE(complete ? "complete" : "kill");
    Probe a;
    Probe b;
    Probe c;
    TweenProbe(a, 10.0f, 1.0f);
    TweenProbe(a, 10.0f, 2.0f)->SetDelay(5.0f);  // not started yet: completing still reads and reaches the end
    TweenProbe(b, 10.0f, 1.0f);
    auto seq = engine.MakeSequence();
    seq->Append(TweenProbe(c, 10.0f, 1.0f)).Append(TweenProbe(a, 20.0f, 1.0f));
    Run(1, 0.5f);
    EXPECT_TRUE(engine.IsTweening(&a));

    // When completing, the two free tweens bring the value to 10 and the nested one, not yet
    // started, takes it on to 20. Without completing, it stays at the 5 reached after half a
    // second.
    EXPECT_EQ(engine.Kill(&a, complete), 3u);  // two of its own and one inside the sequence
    EXPECT_FALSE(engine.IsTweening(&a));
    EXPECT_EQ(a.value, complete ? 20.0f : 5.0f);
    EXPECT_EQ(a.completes, complete ? 3 : 0);
    const int writes = a.writes;

    // These frames bring the clock to 2.5 s, past the 2 s sequence, so no tween still refers to
    // this pass's probes when they go out of scope.
    Run(4, 0.5f);
    EXPECT_EQ(a.writes, writes);
    EXPECT_EQ(b.value, 10.0f);
    EXPECT_EQ(c.value, 10.0f);  // the sequence went on without its killed child
    EXPECT_TRUE(seq->IsComplete());
    EXPECT_EQ(engine.Kill(nullptr), 0u);
  }
}

TEST_F(TweenEngineTest, ATargetThatDiesStopsItsTweenWithoutTouchingIt) {
  Probe alone;
  Probe nested;
  Probe other;
  auto t = TweenProbe(alone, 10.0f, 1.0f);
  auto seq = engine.MakeSequence();
  auto child = TweenProbe(nested, 10.0f, 1.0f);
  seq->Append(child).Join(TweenProbe(other, 10.0f, 1.0f));
  Run(1, 0.25f);
  alone.alive = false;
  nested.alive = false;
  const int aloneWrites = alone.writes;
  const int nestedWrites = nested.writes;

  Run(8, 0.25f);
  EXPECT_EQ(alone.writes, aloneWrites);
  EXPECT_EQ(nested.writes, nestedWrites);
  EXPECT_EQ(alone.completes + nested.completes, 0);
  EXPECT_FALSE(t->IsActive());
  // A dead target ends its tween without counting as completion: nothing more is written and no
  // completion callback runs.
  EXPECT_FALSE(t->IsComplete());
  EXPECT_FALSE(child->IsActive());
  EXPECT_EQ(other.value, 10.0f);
  EXPECT_TRUE(seq->IsComplete());

  auto owner = std::make_shared<int>(0);
  float value = 0.0f;
  auto watched = engine.To([&] { return value; }, [&](const float& v) { value = v; }, 1.0f, 1.0f);
  watched->SetTarget(TweenTarget::Watch(owner));
  // The owner goes away before the first update, so the tween must end without a single write.
  owner.reset();
  Run(2, 0.5f);
  EXPECT_EQ(value, 0.0f);
  EXPECT_FALSE(watched->IsActive());
}

TEST_F(TweenEngineTest, CallbacksMayKillAndCreateTweensDuringAnUpdate) {
  Probe a;
  Probe b;
  Probe c;
  std::shared_ptr<ValueTween<float>> created;
  auto first = TweenProbe(a, 10.0f, 1.0f);
  auto second = TweenProbe(b, 10.0f, 1.0f);
  // The value is written before OnUpdate runs, hence the 5 in the first probe. The second tween
  // was created later and is updated later, so killing it here comes before its first write.
  first->OnUpdate([&] {
    first->Kill();
    engine.Kill(second);
    created = TweenProbe(c, 10.0f, 1.0f);
  });
  Run(1, 0.5f);
  EXPECT_EQ(a.value, 5.0f);
  EXPECT_EQ(b.writes, 0);  // killed before its turn in the same update
  ASSERT_TRUE(created);
  EXPECT_EQ(c.writes, 0);  // joins on the next update
  EXPECT_EQ(engine.ActiveCount(), 1u);
  Run(1, 0.5f);
  EXPECT_EQ(c.value, 5.0f);

  // Completing itself from OnUpdate, and wiping everything from OnComplete.
  Probe d;
  auto selfComplete = TweenProbe(d, 1.0f, 1.0f);
  selfComplete->OnUpdate([&] { selfComplete->Complete(); });
  // This replaces the completion counter that TweenProbe installed, so the callback counts for
  // itself.
  selfComplete->OnComplete([&] {
    ++d.completes;
    engine.KillAll();
    TweenProbe(d, 5.0f, 1.0f);
  });
  Run(1, 0.25f);
  // Completion wrote 1, and the tween towards 5 made in the callback has not had an update yet.
  EXPECT_EQ(d.value, 1.0f);
  EXPECT_EQ(d.completes, 1);
  EXPECT_FALSE(created->IsActive());
  EXPECT_EQ(engine.ActiveCount(), 1u);  // only the one made after KillAll

  // The setter calls back into the engine while an update is running. The nested Update must be
  // reported as an error.
  engine.To([] { return 0.0f; }, [&](const float&) { engine.Update(1.0f, 1.0f); }, 1.0f, 1.0f);
  Run(1, 0.5f);
  EXPECT_FALSE(errors.Messages().empty());
  EXPECT_NE(errors.Messages().front().find("inside a tween callback"), std::string::npos);
}

TEST_F(TweenEngineTest, EndedTweensReleaseWhatTheirCallbacksCaptured) {
  std::weak_ptr<Tween> weak;
  {
    float value = 0.0f;
    auto t = engine.To([&] { return value; }, [&](const float& v) { value = v; }, 1.0f, 1.0f);
    // The tween owns the callback and the callback owns the tween, a cycle that reference counting
    // alone cannot free. It goes away because an ended tween drops its callbacks.
    t->OnComplete([t] { (void)t; });  // a handle kept by the tween's own callback
    weak = t;
    Run(2, 1.0f);
  }
  EXPECT_TRUE(weak.expired());

  auto engineOwned = std::make_unique<TweenEngine>();
  float value = 0.0f;
  auto forever = engineOwned->To([&] { return value; }, [&](const float& v) { value = v; }, 1.0f, 1.0f);
  forever->SetLoops(-1).OnUpdate([forever] { (void)forever; });
  engineOwned->Update(0.5f, 0.5f);
  // An endless tween never ends by itself, so destroying the engine has to end it and release its
  // callback. The local handle is then the sole owner, which gives the use count of 1.
  engineOwned.reset();
  EXPECT_FALSE(forever->IsActive());
  EXPECT_EQ(forever.use_count(), 1);
}

TEST_F(TweenEngineTest, KillByIdAndActiveCount) {
  Probe a;
  Probe b;
  TweenProbe(a, 1.0f, 1.0f)->SetId("pulse");
  TweenProbe(b, 1.0f, 1.0f)->SetId("pulse");
  TweenProbe(b, 1.0f, 1.0f)->SetId("other");
  EXPECT_EQ(engine.ActiveCount(), 3u);
  EXPECT_EQ(engine.KillById("pulse"), 2u);
  EXPECT_EQ(engine.KillById(""), 0u);
  EXPECT_EQ(engine.ActiveCount(), 1u);
  // The remaining tween belongs to the second probe and is completed here. Its completion count is
  // 1 because the earlier kill by id stopped the other tween without completing it.
  EXPECT_EQ(engine.KillAll(true), 1u);
  EXPECT_EQ(b.value, 1.0f);
  EXPECT_EQ(b.completes, 1);
  EXPECT_EQ(engine.ActiveCount(), 0u);
}

}  // namespace
}  // namespace tween
