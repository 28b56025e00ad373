/*
 * Ticks an engine through a table of frames and compares the static Time readings and the engine
 * clock with totals the test keeps itself. The rows share one engine, so the clock carries over
 * from row to row.
 */
#include "EngineTestSupport.h"
#include "engine/Time.h"

namespace engine::testing {
namespace {

using TimeTest = EngineTest;

TEST_F(TimeTest, DeltaIsCappedThenScaledAndBothClocksAccumulate) {
  struct Frame {
    float realDelta;
    float timeScale;
    float delta;
    float unscaledDelta;
  };
  const Frame frames[] = {
      {0.1f, 1.0f, 0.1f, 0.1f},  {1.0f, 1.0f, 1.0f / 3.0f, 1.0f / 3.0f},  // a stall: capped
      {0.1f, 0.5f, 0.05f, 0.1f}, {1.0f, 2.0f, 2.0f / 3.0f, 1.0f / 3.0f},
      {0.1f, 0.0f, 0.0f, 0.1f},  {0.1f, -1.0f, 0.0f, 0.1f},  // a negative scale counts as 0
      {-0.5f, 1.0f, 0.0f, 0.0f},                             // time never runs backwards
  };
  double time = 0.0;
  double unscaled = 0.0;
  std::uint64_t frame = 0;
  for (const Frame& f : frames) {
    SCOPED_TRACE(::testing::Message() << "frame " << frame + 1);
    // The scale has to be set before the tick it should affect. A 1 s frame at scale 2 is capped
    // to 1/3 and then doubled to 2/3; scaling first would give 1/3.
    Time::SetTimeScale(f.timeScale);
    engine.Tick(f.realDelta);
    time += static_cast<double>(f.delta);
    unscaled += static_cast<double>(f.unscaledDelta);
    ++frame;
    EXPECT_NEAR(Time::deltaTime(), f.delta, 1e-6f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), f.unscaledDelta, 1e-6f);
    EXPECT_NEAR(engine.clock().time, time, 1e-6);
    EXPECT_NEAR(engine.clock().unscaledTime, unscaled, 1e-6);
    EXPECT_EQ(Time::frameCount(), frame);
  }
}

}  // namespace
}  // namespace engine::testing
