// The painting phase: opening and closing regions, steering the pen inside the open region,
// painting along the way, filling, tinting, and the coverage read-out.

#include <cmath>

#include "core/ColorPercentage.h"
#include "core/PaintingScene.h"
#include "engine/Input.h"

namespace {

using engine::Color;
using engine::Vector3;

// Signed tilt about Z in degrees.
float TiltOf(const engine::Transform& t) {
  const float z = t.eulerAngles().z;
  return z > 180.0f ? z - 360.0f : z;
}

class PaintingPhaseTest : public painting_test::PaintingTest {
 protected:
  // Region 0: the L at (10, 5) scaled by 2 (bar [10, 14] × [5, 7], arm [10, 12] × [7, 9], notch
  // [12, 14] × [7, 9]), midpoint (11, 6). Region 1: a unit square at (20, 0), midpoint (20.5, 0.5).
  PaintingPhaseTest() {
    BuildPen({0, 0, 0});
    BuildCharacter();
    l = AddRegion("L", painting_test::LMesh(), {10, 5, 0}, {2, 2, 1}, {0.5f, 0.5f, 0}, {}, 0.55f);
    square = AddRegion("Square", painting_test::RectMesh(1, 1), {20, 0, 0}, {1, 1, 1}, {0.5f, 0.5f, 0}, {}, 0.4f);
    Frames(1);  // the regions' first frame
  }

  // Opens the first region and waits until the pen has been revealed and has glided to it.
  void StartPainting() {
    painter->Initilize();
    driver->phase = painter;
    Seconds(1.0f);
    ASSERT_FALSE(motion->isMoving);
  }

  void Drag(engine::Vector2 perFrame, int frames = 1) {
    ServiceManager::instance->stroke.Pressed = true;
    ServiceManager::instance->stroke.Output = perFrame;
    Frames(frames);
  }

  painting_test::Region l;
  painting_test::Region square;
};

TEST_F(PaintingPhaseTest, TheFirstRegionChangeClosesTheFallbackRegionThenOpensItAndGlidesThePenThere) {
  ui->selectedColor = Color{0.2f, 0.4f, 0.6f, 1.0f};
  l.hint->SetActive(true);
  painter->Initilize();

  EXPECT_EQ(painter->index, 0);
  EXPECT_EQ(*l.completions, 1);  // index -1 selects the first region, which is closed first
  EXPECT_TRUE(l.paintable->enabled());
  EXPECT_TRUE(l.collider->enabled());
  EXPECT_TRUE(l.hint->activeSelf());
  EXPECT_FALSE(square.paintable->enabled());
  EXPECT_FALSE(square.collider->enabled());
  EXPECT_FALSE(square.hint->activeSelf());
  EXPECT_EQ(*square.completions, 0);
  EXPECT_FALSE(engine::Input::multiTouchEnabled());
  EXPECT_EQ(ink->startColor, ui->selectedColor);
  EXPECT_TRUE(motion->isMoving);

  Seconds(1.0f);
  EXPECT_FALSE(motion->isMoving);
  EXPECT_NEAR(pen->position().x, 11.0f, 1e-4f);
  EXPECT_NEAR(pen->position().y, 6.0f, 1e-4f);

  // The next change closes the L for good and opens the square.
  painter->LoadArea();
  EXPECT_EQ(painter->index, 1);
  EXPECT_EQ(*l.completions, 2);
  EXPECT_FALSE(l.paintable->enabled());
  EXPECT_FALSE(l.collider->enabled());
  EXPECT_TRUE(square.paintable->enabled());
  EXPECT_TRUE(square.collider->enabled());
  EXPECT_FLOAT_EQ(level->maxRatio, 0.4f);
  EXPECT_TRUE(painter->hasCompleted());
  Seconds(1.0f);
  EXPECT_NEAR(pen->position().x, 20.5f, 1e-4f);

  // Past the last region nothing opens.
  painter->LoadArea();
  EXPECT_EQ(painter->index, 2);
  EXPECT_EQ(*square.completions, 1);
  EXPECT_FALSE(square.collider->enabled());
}

TEST_F(PaintingPhaseTest, AMuralOpensItsStoredRegionWithoutClosingOne) {
  character->isMural = true;
  painter->index = 1;
  painter->Initilize();
  EXPECT_EQ(painter->index, 1);
  EXPECT_EQ(*l.completions, 0);
  EXPECT_EQ(*square.completions, 0);
  EXPECT_TRUE(square.collider->enabled());
  EXPECT_FALSE(l.collider->enabled());
}

TEST_F(PaintingPhaseTest, APaletteDrivenChangeClosesFirstAndOpensOnlyOnThePick) {
  StartPainting();
  painter->DisableCompletedItems();
  EXPECT_EQ(painter->index, 1);
  EXPECT_EQ(*l.completions, 2);
  EXPECT_FALSE(l.collider->enabled());
  EXPECT_FALSE(l.paintable->enabled());
  EXPECT_TRUE(square.hint->activeSelf());
  EXPECT_FALSE(square.collider->enabled());  // not open until a colour is picked

  ui->selectedColor = Color{1, 0, 0, 1};
  painter->ResetPen();
  EXPECT_EQ(ink->startColor, ui->selectedColor);
  EXPECT_TRUE(square.collider->enabled());
  EXPECT_TRUE(square.paintable->enabled());
  EXPECT_TRUE(square.hint->activeSelf());
  Seconds(1.0f);
  EXPECT_NEAR(pen->position().x, 20.5f, 1e-4f);

  // Steering now keeps the pen inside the square, not the L.
  Drag({5.0f, 0.0f});
  EXPECT_NEAR(pen->position().x, 21.0f, 1e-4f);
}

TEST_F(PaintingPhaseTest, TheSelectedRegionPublishesItsThresholdOnlyWhenInRangeAndActive) {
  EXPECT_EQ(painter->SelectedArea(), l.area);  // index -1: the first region, nothing published
  EXPECT_FLOAT_EQ(level->maxRatio, 0.0f);
  painter->index = 1;
  painter->gameObject().SetActive(false);
  EXPECT_EQ(painter->SelectedArea(), square.area);
  EXPECT_FLOAT_EQ(level->maxRatio, 0.0f);
  painter->gameObject().SetActive(true);
  EXPECT_EQ(painter->SelectedArea(), square.area);
  EXPECT_FLOAT_EQ(level->maxRatio, 0.4f);
  painter->index = 2;
  EXPECT_EQ(painter->SelectedArea(), l.area);
  EXPECT_FLOAT_EQ(level->maxRatio, 0.4f);
}

TEST_F(PaintingPhaseTest, ADragLeavingTheRegionStopsOnTheBorderAndSlidesAlongIt) {
  StartPainting();
  Drag({0.0f, -0.5f}, 2);  // (11, 6) to the bottom edge at y = 5
  EXPECT_NEAR(pen->position().y, 5.0f, 1e-4f);
  Drag({0.0f, -0.5f}, 3);
  EXPECT_NEAR(pen->position().x, 11.0f, 1e-4f);
  EXPECT_NEAR(pen->position().y, 5.0f, 1e-4f);
  Drag({0.5f, -0.5f}, 2);
  EXPECT_NEAR(pen->position().x, 12.0f, 1e-4f);
  EXPECT_NEAR(pen->position().y, 5.0f, 1e-4f);
  EXPECT_NEAR(pen->position().z, 0.0f, 1e-4f);
}

TEST_F(PaintingPhaseTest, ADragAcrossTheNotchIsSnappedBackOntoTheNearerPart) {
  StartPainting();
  pen->SetPosition({10.4f, 8.6f, 0});  // in the arm, near its top
  Drag({2.0f, 0.0f});                  // lands in the notch, nearer the arm than the bar
  EXPECT_NEAR(pen->position().x, 12.0f, 1e-4f);
  EXPECT_NEAR(pen->position().y, 8.6f, 1e-4f);

  pen->SetPosition({13.6f, 6.6f, 0});  // in the bar, below the notch
  Drag({0.0f, 1.2f});
  EXPECT_NEAR(pen->position().x, 13.6f, 1e-4f);
  EXPECT_NEAR(pen->position().y, 7.0f, 1e-4f);
}

struct TiltCase {
  const char* what;
  engine::Vector2 drag;
  float firstFrameTilt;
};

TEST_F(PaintingPhaseTest, ThePenLeansTowardsItsMotionWithinTwelveDegrees) {
  StartPainting();
  // One frame turns the pen 3 % of the way towards the clamped angle of the motion.
  const float step = 12.0f * 0.03f;
  const TiltCase cases[] = {
      {"left (180 degrees)", {-0.05f, 0.0f}, step},
      {"right (0 degrees)", {0.05f, 0.0f}, 0.0f},
      {"up (90 degrees)", {0.0f, 0.05f}, step},
      {"down (-90 degrees)", {0.0f, -0.05f}, -step},
      {"down-left (-135 degrees)", {-0.05f, -0.05f}, -step},
      {"up-right (5.7 degrees, inside the clamp)", {0.05f, 0.005f}, std::atan2(0.005f, 0.05f) * 57.29578f * 0.03f},
  };
  for (const auto& c : cases) {
    pen->SetPosition({12.0f, 6.0f, 0});
    pen->SetRotation(engine::Quaternion::Identity());
    Drag(c.drag);
    EXPECT_NEAR(TiltOf(*pen), c.firstFrameTilt, 0.01f) << c.what;
  }

  // Held, a leftward drag keeps leaning the pen towards +12 without reaching past it.
  pen->SetPosition({13.9f, 6.0f, 0});
  pen->SetRotation(engine::Quaternion::Identity());
  Drag({-0.05f, 0.0f}, 30);
  EXPECT_NEAR(TiltOf(*pen), 12.0f * (1.0f - std::pow(0.97f, 30.0f)), 0.05f);
  Drag({-0.05f, 0.0f}, 60);  // meets the left border at x = 10 and stops there
  EXPECT_NEAR(pen->position().x, 10.0f, 1e-4f);
  const float leaning = TiltOf(*pen);
  EXPECT_LT(leaning, 12.0f);
  Drag({-0.05f, 0.0f}, 5);  // pinned against the border: no motion, no further lean
  EXPECT_FLOAT_EQ(TiltOf(*pen), leaning);
}

TEST_F(PaintingPhaseTest, AMoveOfAThousandthOrLessMovesThePenWithoutTurningIt) {
  StartPainting();
  const engine::Quaternion before = pen->rotation();
  Drag({-0.0009f, 0.0f}, 10);
  EXPECT_NEAR(pen->position().x, 11.0f - 0.009f, 1e-4f);
  EXPECT_EQ(pen->rotation(), before);
}

TEST_F(PaintingPhaseTest, WhileThePenIsMovingOnItsOwnTheFingerDoesNothing) {
  StartPainting();
  motion->isMoving = true;
  const Vector3 at = pen->position();
  Drag({0.5f, 0.0f}, 3);
  EXPECT_EQ(pen->position(), at);
  EXPECT_FALSE(ink->gameObject().activeSelf());
  EXPECT_FALSE(sound->activeSelf());
  EXPECT_EQ(sampler->dynamicLength(), 0);

  // A glide under a held finger leaves no stroke behind once it ends.
  pen->SetPosition({13.0f, 6.5f, 0});
  Frames(2);
  motion->isMoving = false;
  Drag({0.0f, 0.0f}, 2);
  EXPECT_EQ(sampler->dynamicLength(), 0);
}

TEST_F(PaintingPhaseTest, PressingShowsInkAndSoundHidesTheHintAndReleasingStopsBoth) {
  StartPainting();
  EXPECT_TRUE(l.hint->activeSelf());
  Drag({0.1f, 0.0f});
  EXPECT_FALSE(l.hint->activeSelf());
  EXPECT_TRUE(ink->gameObject().activeSelf());
  EXPECT_TRUE(sound->activeSelf());

  ServiceManager::instance->stroke.Pressed = false;
  Frames(1);
  EXPECT_FALSE(ink->gameObject().activeSelf());
  EXPECT_FALSE(sound->activeSelf());

  Constants::SetSfxState(false);
  Drag({0.1f, 0.0f});
  EXPECT_TRUE(ink->gameObject().activeSelf());
  EXPECT_FALSE(sound->activeSelf());
}

TEST_F(PaintingPhaseTest, CoverageCountsTheSelectedColourInTheOpenRegion) {
  auto& meter = engine::GameObject::Create("Meter").AddComponent<ColorPercentage>();
  const Color red{1, 0, 0, 1};
  brush->color = red;
  ui->_countColor = red;
  StartPainting();
  EXPECT_FLOAT_EQ(meter.Ratio(), 0.0f);

  Drag({0.2f, 0.0f}, 10);  // a stroke along the bar
  ServiceManager::instance->stroke.Pressed = false;
  Frames(60);  // let the stroke bloom
  const float painted = meter.Ratio();
  EXPECT_GT(painted, 0.005f);
  EXPECT_LT(painted, 0.6f);
  EXPECT_EQ(meter.Total(), l.paintable->counter().Total());
  EXPECT_EQ(meter.TotalPaintArea, meter.Total());
  meter.UpdateSolid();
  EXPECT_EQ(meter.coloredArea, l.paintable->counter().Count(0));
  EXPECT_EQ(meter.Solid(), 0);

  ui->_countColor = Color{0, 0, 1, 1};  // another colour: nothing of it yet
  EXPECT_FLOAT_EQ(meter.Ratio(), 0.0f);

  ui->selectedColor = Color{0, 0, 1, 1};
  painter->FillColor();
  EXPECT_FLOAT_EQ(meter.Ratio(), 1.0f);
  EXPECT_EQ(l.paintable->uniformColor(), (engine::Rgba8{0, 0, 255, 255}));

  level->currentCharacter.Reset();
  EXPECT_FLOAT_EQ(meter.Ratio(), 0.0f);
}

TEST_F(PaintingPhaseTest, AutoFillTintsARegionWithItsFirstColourAndTheTintSurvivesItsFirstFrame) {
  const Color green{0, 1, 0, 1}, blue{0, 0, 1, 1};
  auto extra = AddRegion("Extra", painting_test::RectMesh(1, 1), {30, 0, 0}, {1, 1, 1}, {}, {green, blue});
  auto plain = AddRegion("Plain", painting_test::RectMesh(1, 1), {40, 0, 0}, {1, 1, 1}, {});
  painter->AutoFill(2);  // before the region's first frame, as a mural load does
  painter->AutoFill(3);  // no colours: skipped
  painter->AutoFill(4);
  painter->AutoFill(-1);
  Frames(2);
  EXPECT_EQ(extra.renderer->materialColor, green);
  EXPECT_EQ(plain.renderer->materialColor, Color::White());
  EXPECT_EQ(l.renderer->materialColor, Color::White());

  square.area->colors = {blue};
  painter->autoFillPaintAreas = {square.area, plain.area};
  painter->AutoFillPaintAreas();
  EXPECT_EQ(square.renderer->materialColor, blue);
  EXPECT_EQ(plain.renderer->materialColor, Color::White());
  EXPECT_TRUE(engine::Log::Contains("auto-fill region 'Plain' has no colour"));
}

}  // namespace
