/*
 * Drives coroutines owned by a Runner component and checks the frame in which their steps run. A
 * routine runs at once up to its first wait; after that a Tick resumes it, following Update for a
 * next-frame wait and following LateUpdate for an end-of-frame wait. Steps log their frame number,
 * which is 0 before the first Tick. The fixture keeps the Runner's object in go, so that tests can
 * switch it off or destroy it while routines are waiting.
 */
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "EngineTestSupport.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/Time.h"

namespace engine::testing {
namespace {

// Owns the routines under test; every step writes "<what> f<frame>".
class Runner : public Component {
 public:
  explicit Runner(CallLog& log) : log_(log) {}

  // Started from the first Update, so waits are measured from inside a frame.
  std::function<Routine(Runner&)> startInUpdate;

  // The hook is taken out before it runs, so later frames start no second routine.
  void Update() override {
    if (startInUpdate) StartRoutine(std::exchange(startInUpdate, nullptr)(*this));
  }

  // Takes the wait by value: the copy lives in the coroutine frame, while a reference could dangle
  // once the starting call has returned.
  template <class Wait>
  Routine WaitOnce(Wait wait) {
    Note("start");
    co_await std::move(wait);
    Note("resumed");
  }
  Routine EndOfFrameThenNextFrame() {
    Note("start");
    co_await EndOfFrame{};
    Note("end of frame");
    co_await NextFrame{};
    Note("next frame");
  }
  // The tag is taken by value for the same reason as in WaitOnce. The loop has no end of its own
  // and runs until something stops it.
  Routine Loop(std::string tag) {
    while (true) {
      Note(tag);
      co_await NextFrame{};
    }
  }
  Routine Outer() {
    Note("outer start");
    co_await Inner();
    Note("outer after inner");
  }
  Routine Inner() {
    Note("inner start");
    co_await NextFrame{};
    Note("inner end");
  }
  // With true it throws before its first wait, that is inside StartRoutine; with false it throws
  // in a later frame. The function is a coroutine either way, because of the co_await in its body.
  Routine Throws(bool beforeFirstWait) {
    Note("throwing soon");
    if (!beforeFirstWait) co_await NextFrame{};
    throw std::runtime_error("kaput");
  }
  Routine AroundThrowingChild() {
    Note("outer start");
    co_await Throws(false);
    Note("outer after child");
  }
  Routine AroundSelfDeactivation() {
    Note("outer start");
    co_await DeactivateOwner();
    Note("outer after child");
  }
  Routine DeactivateOwner() {
    co_await NextFrame{};
    // Cancels the routine that is executing this very line. It still runs on to its next wait, and
    // the step after that wait must not happen.
    gameObject().SetActive(false);
    Note("ran on to its next wait");
    co_await NextFrame{};
    Note("resumed after deactivation");
  }

  const char* TypeName() const override { return "Runner"; }

 private:
  void Note(const std::string& what) { log_.Add(what + " f" + std::to_string(Time::frameCount())); }
  CallLog& log_;
};

class RoutineTest : public EngineTest {
 protected:
  Runner& MakeRunner() {
    go = &GameObject::Create("runner");
    return go->AddComponent<Runner>(calls);
  }
  GameObject* go = nullptr;
};

struct WaitCase {
  const char* name;
  std::function<Routine(Runner&)> start;
  float timeScale;
  std::uint64_t resumeFrame;  // 0: still waiting after ten frames
};
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

// Started in the Update of frame 1, frames of 0.1 s.
TEST_P(RoutineWaitTest, ResumesInTheExpectedFrame) {
  const WaitCase& c = GetParam();
  Time::SetTimeScale(c.timeScale);
  MakeRunner().startInUpdate = c.start;
  Tick(10);
  Lines expected{"start f1"};
  if (c.resumeFrame > 0) expected.push_back("resumed f" + std::to_string(c.resumeFrame));
  EXPECT_EQ(calls.Take(), expected);
}

// Seconds starts in frame 1 and has waited 0.1 s in frame 2, 0.2 s in frame 3 and 0.3 s in frame
// 4, the first to reach 0.22. At half speed a frame adds 0.05 s: 0.20 in frame 5, 0.25 in frame 6.
// Realtime waits ignore the scale and end in frame 4 even when it is 0. As 0.22 lies between two
// frame sums, float rounding cannot shift the result.
INSTANTIATE_TEST_SUITE_P(
    Waits, RoutineWaitTest,
    ::testing::Values(
        WaitCase{"NextFrame", [](Runner& r) { return r.WaitOnce(NextFrame{}); }, 1.0f, 2},
        WaitCase{"ZeroSeconds", [](Runner& r) { return r.WaitOnce(WaitForSeconds{0.0f}); }, 1.0f, 2},
        WaitCase{"Seconds", [](Runner& r) { return r.WaitOnce(WaitForSeconds{0.22f}); }, 1.0f, 4},
        WaitCase{"SecondsAtHalfSpeed", [](Runner& r) { return r.WaitOnce(WaitForSeconds{0.22f}); }, 0.5f, 6},
        WaitCase{"SecondsFrozen", [](Runner& r) { return r.WaitOnce(WaitForSeconds{0.22f}); }, 0.0f, 0},
        WaitCase{"RealtimeAtHalfSpeed", [](Runner& r) { return r.WaitOnce(WaitForSecondsRealtime{0.22f}); }, 0.5f, 4},
        WaitCase{"RealtimeFrozen", [](Runner& r) { return r.WaitOnce(WaitForSecondsRealtime{0.22f}); }, 0.0f, 4},
        WaitCase{"Until", [](Runner& r) { return r.WaitOnce(WaitUntil{[] { return Time::frameCount() >= 5; }}); }, 1.0f,
                 5},
        WaitCase{"EndOfFrame", [](Runner& r) { return r.WaitOnce(EndOfFrame{}); }, 1.0f, 1}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RoutineTest, FrameWaitsResumeAfterUpdateAndEndOfFrameAfterLateUpdate) {
  auto& runner = MakeRunner();
  AddRecorder(*go, "rec");
  runner.startInUpdate = [](Runner& r) { return r.EndOfFrameThenNextFrame(); };
  calls.Take();

  Tick();
  EXPECT_EQ(calls.Take(), (Lines{"rec.Start", "start f1", "rec.Update", "rec.LateUpdate", "end of frame f1"}));
  Tick();
  EXPECT_EQ(calls.Take(), (Lines{"rec.Update", "next frame f2", "rec.LateUpdate"}));
}

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitAndANestedRoutineRunsToItsEndFirst) {
  auto& runner = MakeRunner();
  const RoutineHandle h = runner.StartRoutine(runner.Outer());
  EXPECT_EQ(calls.Take(), (Lines{"outer start f0", "inner start f0"}));
  EXPECT_TRUE(h.IsRunning());

  // Inner ends in frame 1 and Outer goes on in the same frame, without a further wait.
  Tick();
  EXPECT_EQ(calls.Take(), (Lines{"inner end f1", "outer after inner f1"}));
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(engine.routines().Count(), 0);
}

struct StopCase {
  const char* name;
  std::function<void(GameObject&, Runner&, const RoutineHandle& first)> stop;
  Lines nextTwoFrames;
  bool secondRuns;
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class RoutineStopTest : public RoutineTest, public ::testing::WithParamInterface<StopCase> {};

// Two routines on one object; a stopped routine never resumes, even once the object is back on.
TEST_P(RoutineStopTest, StoppedRoutinesNeverResume) {
  const StopCase& c = GetParam();
  auto& runner = MakeRunner();
  // One of the cases destroys the object, after which go dangles; the Ref can still be tested.
  const Ref<GameObject> object(*go);
  const RoutineHandle first = runner.StartRoutine(runner.Loop("a"));
  const RoutineHandle second = runner.StartRoutine(runner.Loop("b"));
  Tick();
  EXPECT_EQ(calls.Take(), (Lines{"a f0", "b f0", "a f1", "b f1"}));

  c.stop(*go, runner, first);
  // These are frames 2 and 3; the tick after reactivation is frame 4.
  Tick(2);
  EXPECT_EQ(calls.Take(), c.nextTwoFrames);
  EXPECT_FALSE(first.IsRunning());
  EXPECT_EQ(second.IsRunning(), c.secondRuns);

  if (object) object->SetActive(true);
  Tick();
  EXPECT_EQ(calls.Take(), c.secondRuns ? Lines{"b f4"} : Lines{});
}

// Destroy acts at the end of the frame, so both routines still run in frame 2, while the other
// cases take effect before it. StopRoutine is the one case that leaves the second routine running.
INSTANTIATE_TEST_SUITE_P(
    Stops, RoutineStopTest,
    ::testing::Values(
        StopCase{"Deactivated", [](GameObject& g, Runner&, const RoutineHandle&) { g.SetActive(false); }, {}, false},
        StopCase{"ParentDeactivated",
                 [](GameObject& g, Runner&, const RoutineHandle&) {
                   // The runner's own active flag stays on here; an inactive parent is enough to
                   // stop the routines.
                   auto& parent = GameObject::Create("parent");
                   g.transform().SetParent(&parent.transform());
                   parent.SetActive(false);
                 },
                 {},
                 false},
        StopCase{"DestroyedAtTheEndOfTheFrame",
                 [](GameObject& g, Runner&, const RoutineHandle&) { Destroy(g); },
                 {"a f2", "b f2"},
                 false},
        StopCase{"StopRoutine",
                 [](GameObject&, Runner& r, const RoutineHandle& first) { r.StopRoutine(first); },
                 {"b f2", "b f3"},
                 true},
        StopCase{
            "StopAllRoutines", [](GameObject&, Runner& r, const RoutineHandle&) { r.StopAllRoutines(); }, {}, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RoutineTest, IsRefusedOnAnInactiveObject) {
  auto& runner = MakeRunner();
  go->SetActive(false);
  const RoutineHandle h = runner.StartRoutine(runner.Loop("x"));
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(calls.Take(), Lines{});
  EXPECT_TRUE(Logged("routine of Runner on 'runner' not started"));
}

TEST_F(RoutineTest, ThrowingRoutineIsLoggedAndCancelledWithItsParents) {
  auto& runner = MakeRunner();
  // The exception is caught and logged within StartRoutine, so it does not reach the test.
  const RoutineHandle atOnce = runner.StartRoutine(runner.Throws(true));
  EXPECT_FALSE(atOnce.IsRunning());
  EXPECT_TRUE(Logged("routine of Runner failed and was cancelled: kaput"));

  const RoutineHandle nested = runner.StartRoutine(runner.AroundThrowingChild());
  const RoutineHandle bystander = runner.StartRoutine(runner.Loop("b"));
  Tick(2);
  // The child throws in frame 1 and takes its waiting parent with it, so "outer after child" is
  // absent; the loop beside them goes on.
  EXPECT_EQ(calls.Take(), (Lines{"throwing soon f0", "outer start f0", "throwing soon f0", "b f0", "b f1", "b f2"}));
  EXPECT_FALSE(nested.IsRunning());
  EXPECT_TRUE(bystander.IsRunning());
  EXPECT_TRUE(Logged("routine of Runner failed and was cancelled: kaput"));
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectEndsSafely) {
  auto& runner = MakeRunner();
  const RoutineHandle h = runner.StartRoutine(runner.AroundSelfDeactivation());
  Tick();
  EXPECT_EQ(calls.Take(), (Lines{"outer start f0", "ran on to its next wait f1"}));
  EXPECT_FALSE(go->activeSelf());
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(engine.routines().Count(), 0);

  // Switching the object back on must not revive the nested routine or the one that waited for it.
  go->SetActive(true);
  Tick(2);
  EXPECT_EQ(calls.Take(), Lines{});
}

}  // namespace
}  // namespace engine::testing
