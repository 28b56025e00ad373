/*
 * Feeds pointer and view events into the engine's input and checks what the static Input queries
 * report frame by frame. Events go in through engine.input(), Tick() runs a frame, and the results
 * are read after it, so a check placed before the Tick sees the previous frame's state. Steps
 * within a test share one engine, so each starts from the pointers and positions the last one
 * left.
 */
#include <functional>

#include "EngineTestSupport.h"
#include "engine/Input.h"

namespace engine::testing {
namespace {

using InputTest = EngineTest;

TEST_F(InputTest, InjectedPointerBecomesATouchWithPhasesAndButtonEdgesLastOneFrame) {
  struct Frame {
    const char* name;
    std::function<void(InputSystem&)> inject;
    int touches;
    // Compared only when touches is above zero, so the phase and delta of the "after" row are mere
    // fillers.
    TouchPhase phase;
    Vector2 delta;
    bool down, held, up;
  };
  // One continuous gesture, so the rows can't be reordered: the move's delta of (10, -5) is (110,
  // 195) minus the pressed (100, 200).
  const Frame frames[] = {
      {"press",
       [](InputSystem& in) {
         in.PointerDown(0, {100.0f, 200.0f});
       },
       1,
       TouchPhase::Began,
       {},
       true,
       true,
       false},
      {"hold", [](InputSystem&) {}, 1, TouchPhase::Stationary, {}, false, true, false},
      {"repeated press",
       [](InputSystem& in) {
         in.PointerDown(0, {100.0f, 200.0f});
       },
       1,
       TouchPhase::Stationary,
       {},
       false,
       true,
       false},
      {"move",
       [](InputSystem& in) {
         in.PointerMove(0, {110.0f, 195.0f});
       },
       1,
       TouchPhase::Moved,
       {10.0f, -5.0f},
       false,
       true,
       false},
      {"release", [](InputSystem& in) { in.PointerUp(0); }, 1, TouchPhase::Ended, {}, false, false, true},
      {"after", [](InputSystem&) {}, 0, TouchPhase::Ended, {}, false, false, false},
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.name);
    f.inject(engine.input());
    Tick();
    // ASSERT, so that a wrong count ends the test before GetTouch(0) asks for a touch that isn't
    // there.
    ASSERT_EQ(Input::touchCount(), f.touches);
    if (f.touches > 0) {
      EXPECT_EQ(Input::GetTouch(0).phase, f.phase);
      EXPECT_EQ(Input::GetTouch(0).deltaPosition, f.delta);
    }
    EXPECT_EQ(Input::GetMouseButtonDown(0), f.down);
    EXPECT_EQ(Input::GetMouseButton(0), f.held);
    EXPECT_EQ(Input::GetMouseButtonUp(0), f.up);
  }
  // The position outlasts the touch: it still holds the last move, two frames after that row.
  EXPECT_EQ(Input::mousePosition(), (Vector2{110.0f, 195.0f}));
}

TEST_F(InputTest, WithMultiTouchOffOnlyThePrimaryTouchIsReported) {
  for (const bool multi : {true, false}) {
    SCOPED_TRACE(multi ? "multi-touch on" : "multi-touch off");
    Input::SetMultiTouchEnabled(multi);
    engine.input().PointerDown(3, {10.0f, 10.0f});
    Tick();
    engine.input().PointerDown(7, {50.0f, 50.0f});
    Tick();
    ASSERT_EQ(Input::touchCount(), multi ? 2 : 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::viewTouches().size(), 2u) << "the view's pinch sees every finger";
    EXPECT_EQ(Input::mousePosition(), (Vector2{10.0f, 10.0f}));
    engine.input().PointerUp(3);
    engine.input().PointerUp(7);
    // Two frames, since a released touch is still reported as Ended in the first; the next pass
    // must start with no touches.
    Tick(2);
    EXPECT_EQ(Input::touchCount(), 0);
  }
}

// Wheel clicks and pan drags between two frames add up, count for the next frame alone, and the
// zoom keeps the point of the last click.
TEST_F(InputTest, ViewZoomAndPanGatherUntilTheNextFrameAndLastOneFrame) {
  engine.input().ViewZoom(1.0f, {10.0f, 20.0f});
  engine.input().ViewZoom(2.0f, {30.0f, 40.0f});
  engine.input().ViewPan({5.0f, -1.0f});
  engine.input().ViewPan({1.0f, 3.0f});
  EXPECT_EQ(Input::viewZoomClicks(), 0.0f) << "not before the frame";
  Tick();
  EXPECT_EQ(Input::viewZoomClicks(), 3.0f);
  EXPECT_EQ(Input::viewZoomAbout(), (Vector2{30.0f, 40.0f}));
  // Drags add per axis: 5 + 1 = 6 and -1 + 3 = 2.
  EXPECT_EQ(Input::viewPanPixels(), (Vector2{6.0f, 2.0f}));
  Tick();
  EXPECT_EQ(Input::viewZoomClicks(), 0.0f);
  EXPECT_EQ(Input::viewPanPixels(), Vector2{});
}

}  // namespace
}  // namespace engine::testing
