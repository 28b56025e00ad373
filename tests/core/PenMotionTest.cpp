// The pen's motion (lowering, lifting, tilting, hiding, revealing, gliding) and the swipe pad.

#include <cmath>

#include "core/Character.h"
#include "core/PenAnimation.h"
#include "core/SwipePad.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Graphic.h"
#include "engine/Mathf.h"
#include "engine/RectTransform.h"
#include "progression/LevelManager.h"
#include "support/GameTest.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Drives PenAnimation through the hub's stroke.Pressed flag and simulated time, with no swipe pad
// involved. The pen object carries the world position, its pivot child carries the tilt, and the
// body under the pivot carries lowering and hiding, so each test can read one motion without the
// others disturbing it.
class PenTest : public GameTest {
 protected:
  PenTest() {
    auto& hubObject = engine::GameObject::Create("Hub");
    hubObject.AddComponent<ServiceManager>();
    auto& lm = engine::GameObject::Create("LevelManager").AddComponent<LevelManager>();
    lm.SetEnabled(false);  // only the registry of the current character here, no level start
    auto& characterObject = engine::GameObject::Create("Character");
    lm.currentCharacter = &characterObject.AddComponent<Character>();

    auto& penObject = engine::GameObject::Create("Pen");
    penObject.transform().SetPosition({1.0f, 2.0f, 0.0f});
    auto& pivot = engine::GameObject::Create("Pivot", &penObject.transform());
    auto& body = engine::GameObject::Create("Body", &pivot.transform());
    auto& hide = engine::GameObject::Create("HidePos", &penObject.transform());
    // HidePos hangs off the pen itself, so hiding is relative to wherever the pen stands. With an
    // unrotated pivot at the pen's origin, a hidden body ends at local x = 6.
    hide.transform().SetLocalPosition({6.0f, 0.0f, 0.0f});
    pen = &penObject.AddComponent<PenAnimation>();
    // This is the lifted position of the body; lowering runs from y = 0.5 down to 0 over one
    // second, so half a second of holding gives 0.25.
    pen->LocalOffset = {0.0f, 0.5f, 0.0f};
    pen->Translation = &body.transform();
    pen->RotationPivot = &pivot.transform();
    pen->HidePos = &hide.transform();
    body_ = &body.transform();
    pivot_ = &pivot.transform();
    Frames(2);  // the first-frame routine puts the body at its lifted offset
  }
  float Tilt() const { return pivot_->localEulerAngles().z; }
  PenAnimation* pen = nullptr;
  engine::Transform* body_ = nullptr;
  engine::Transform* pivot_ = nullptr;
};

TEST_F(PenTest, HoldingLowersThePenInOneSecondAndReleasingEarlyLiftsItWithoutATilt) {
  EXPECT_EQ(body_->localPosition(), (Vector3{0.0f, 0.5f, 0.0f}));
  ServiceManager::instance->stroke.Pressed = true;
  Seconds(0.5f);
  EXPECT_FALSE(pen->CanPaint());
  EXPECT_NEAR(body_->localPosition().y, 0.25f, 0.01f);
  ServiceManager::instance->stroke.Pressed = false;
  // Lifting takes as long as the lowering did, so 0.6 s is enough to undo 0.5 s of holding.
  Seconds(0.6f);
  EXPECT_LE(pen->animTimerForTests(), 0.0f);
  EXPECT_NEAR(body_->localPosition().y, 0.5f, 1e-4f);
  // A tilt would be finished after 1.1 s, as the next test shows, so a zero angle here means none
  // was started.
  Seconds(1.1f);
  EXPECT_FLOAT_EQ(Tilt(), 0.0f);

  // The lift overshot slightly below 0 (the timer is not clamped), so a full second is just short.
  ServiceManager::instance->stroke.Pressed = true;
  Seconds(1.0f);
  EXPECT_FALSE(pen->CanPaint());
  Frames(2);
  EXPECT_TRUE(pen->CanPaint());
  EXPECT_NEAR(body_->localPosition().y, 0.0f, 1e-4f);
}

TEST_F(PenTest, EachReleaseAfterAFullLoweringTogglesTheTilt) {
  ServiceManager::instance->stroke.Pressed = true;
  // The hold must exceed the full second of lowering; a shorter one would lift the pen again
  // without tilting it.
  Seconds(1.05f);
  ServiceManager::instance->stroke.Pressed = false;
  Seconds(1.1f);
  EXPECT_NEAR(Tilt(), 10.0f, 0.05f);
  ServiceManager::instance->stroke.Pressed = true;
  Seconds(1.05f);
  ServiceManager::instance->stroke.Pressed = false;
  Seconds(1.1f);
  // The second release turns the pivot back from 10 degrees. Wrapping makes a reading of 360 count
  // as 0.
  EXPECT_FLOAT_EQ(engine::Mathf::Repeat360(Tilt()), 0.0f);
}

TEST_F(PenTest, HidingAndRevealingPauseLoweringForGood) {
  pen->RevealPen(false);
  // The flag is set at once, before the half-second wait. The painting phase ignores the finger
  // while it is set, so a pen about to hide cannot be steered.
  EXPECT_TRUE(pen->isMoving);
  Seconds(0.49f);
  EXPECT_EQ(body_->localPosition(), (Vector3{0.0f, 0.5f, 0.0f}));  // waits 0.5 s first
  Seconds(0.35f);
  EXPECT_NEAR(body_->localPosition().x, 6.0f, 1e-4f);
  EXPECT_TRUE(pen->pauseUpdate);
  EXPECT_TRUE(pen->isMoving);  // a hide leaves the pen "moving"

  pen->RevealPen(true);
  // Issued in the same frame as the reveal: the reveal moves the body locally while the glide
  // moves the pen object, so both can run together and finish within 0.85 s.
  pen->MovePen(Vector3{-2.0f, 3.0f, 0.0f});
  Seconds(0.85f);
  EXPECT_NEAR(body_->localPosition().x, 0.0f, 1e-4f);
  EXPECT_NEAR(pen->transform().position().x, -2.0f, 1e-4f);
  EXPECT_NEAR(pen->transform().position().y, 3.0f, 1e-4f);
  EXPECT_FALSE(pen->isMoving);
  EXPECT_TRUE(engine::Log::Contains("REVEAL: (0.00, 0.00, 0.00)"));

  // Lowering stays off, but a press and release still tilts.
  ServiceManager::instance->stroke.Pressed = true;
  Seconds(0.5f);
  EXPECT_NEAR(body_->localPosition().y, 0.0f, 1e-4f);
  // The body already sits at y = 0 after the reveal, so its position alone does not mean the pen
  // may paint.
  EXPECT_FALSE(pen->CanPaint());
  ServiceManager::instance->stroke.Pressed = false;
  Seconds(1.1f);
  // Unlike the unpaused case, where releasing after half a second gives no tilt, the same short
  // press tilts here.
  EXPECT_NEAR(Tilt(), 10.0f, 0.05f);
}

// No hide comes first, so the pause must come from the reveal itself. Unlike a hide, a finished
// reveal clears isMoving.
TEST_F(PenTest, ARevealWhileNotPausedLeavesThePenPaused) {
  ASSERT_FALSE(pen->pauseUpdate);
  pen->RevealPen(true);
  Seconds(0.9f);
  EXPECT_TRUE(pen->pauseUpdate);
  EXPECT_FALSE(pen->isMoving);
}

// Feeds pointer events to a full-screen pad and reads the resulting stroke from the hub. Output is
// in world units, so the camera's size fixes the numbers expected below.
class SwipePadTest : public GameTest {
 protected:
  SwipePadTest() {
    engine::GameObject::Create("Hub").AddComponent<ServiceManager>();
    auto& camObject = engine::GameObject::Create("Camera");
    camObject.tag = "MainCamera";
    camera = &camObject.AddComponent<engine::Camera>();
    camera->orthographicSize = 9.6f;  // 1920 px high: 100 px per world unit
    auto& canvasObject = engine::GameObject::Create("Canvas");
    canvasObject.AddComponent<engine::RectTransform>();
    canvasObject.AddComponent<engine::Canvas>();
    auto& padObject = engine::GameObject::Create("SwipePad", &canvasObject.transform());
    padObject.AddComponent<engine::RectTransform>().StretchToParent();
    // Alpha 0 keeps the pad invisible, yet touches must still land on it.
    padObject.AddComponent<engine::Image>().color.a = 0.0f;
    pad = &padObject.AddComponent<SwipePad>();
    pad->inputCamera = camera;
  }
  engine::Camera* camera = nullptr;
  SwipePad* pad = nullptr;
};

TEST_F(SwipePadTest, SmoothsTheDragAndMeasuresANewTouchFromWhereItWentDown) {
  E().input().PointerDown(0, {540.0f, 960.0f});
  Frames(1);
  EXPECT_TRUE(ServiceManager::instance->stroke.Pressed);
  EXPECT_EQ(ServiceManager::instance->stroke.Output, Vector2{});
  E().input().PointerMove(0, {640.0f, 960.0f});  // one world unit right
  Frames(1);
  // 100 px is one world unit; scaled by 1.5 and blended in at 0.3, it gives 0.45. The next still
  // frame leaves 0.315.
  EXPECT_NEAR(ServiceManager::instance->stroke.Output.x, 1.5f * 0.3f, 1e-4f);
  Frames(1);  // still: the drag decays by 0.7
  EXPECT_NEAR(ServiceManager::instance->stroke.Output.x, 1.5f * 0.3f * 0.7f, 1e-4f);

  E().input().PointerUp(0);
  Frames(1);
  EXPECT_FALSE(ServiceManager::instance->stroke.Pressed);
  const float kept = ServiceManager::instance->stroke.Output.x;
  Frames(3);
  EXPECT_FLOAT_EQ(ServiceManager::instance->stroke.Output.x, kept);  // kept after release

  E().input().PointerDown(0, {100.0f, 100.0f});  // far from the last touch
  Frames(1);
  // Only the decay shows: 0.315 × 0.7 = 0.2205. Measured from the old touch at x = 640, the 540 px
  // jump would have added 5.4 × 0.45 = 2.43 to the left.
  EXPECT_NEAR(ServiceManager::instance->stroke.Output.x, kept * 0.7f, 1e-4f);  // no jump from the old position
}

TEST_F(SwipePadTest, AFrameWithoutExactlyOneTouchKeepsTheOutput) {
  E().input().PointerDown(0, {540.0f, 960.0f});
  Frames(1);
  E().input().PointerMove(0, {640.0f, 960.0f});
  Frames(1);
  const Vector2 before = ServiceManager::instance->stroke.Output;
  E().input().SetMultiTouchEnabled(true);
  E().input().PointerDown(1, {200.0f, 200.0f});
  // With one touch, this 260 px move would raise the output from 0.45 to about 1.49; with two it
  // must not count at all.
  E().input().PointerMove(0, {900.0f, 960.0f});
  Frames(1);
  EXPECT_EQ(ServiceManager::instance->stroke.Output, before);
}

// A second finger is a pinch or a pan of the view, also with multi-touch off for the game: the
// stroke lets go at once, and stays released until a new press.
TEST_F(SwipePadTest, ASecondFingerReleasesTheStrokeUntilANewPress) {
  E().input().SetMultiTouchEnabled(false);
  E().input().PointerDown(0, {540.0f, 960.0f});
  Frames(1);
  ASSERT_TRUE(ServiceManager::instance->stroke.Pressed);
  E().input().PointerDown(1, {200.0f, 200.0f});
  Frames(1);
  EXPECT_FALSE(ServiceManager::instance->stroke.Pressed);
  E().input().PointerUp(1);
  // The first finger is still down and moving, which makes sure that neither its contact nor its
  // motion restarts the stroke.
  E().input().PointerMove(0, {640.0f, 960.0f});
  Frames(2);
  EXPECT_FALSE(ServiceManager::instance->stroke.Pressed) << "the first finger alone does not take it up again";
  E().input().PointerUp(0);
  Frames(1);
  E().input().PointerDown(0, {540.0f, 960.0f});
  Frames(1);
  EXPECT_TRUE(ServiceManager::instance->stroke.Pressed);
}

}  // namespace
