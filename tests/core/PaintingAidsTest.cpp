// The painting helpers over a small painting scene: the stall hint comes after three seconds
// without the coverage rising, never while it rises, and goes at the next progress; Find glides
// the pen onto the largest unpainted patch; Undo takes the last stroke back.

#include <gtest/gtest.h>

#include "PaintingScene.h"
#include "core/ColorPercentage.h"
#include "core/PaintingAids.h"
#include "engine/Button.h"
#include "state/Constants.h"

namespace {

using engine::Color;
using engine::Vector3;

class PaintingAidsTest : public painting_test::PaintingTest {
 protected:
  // A 4 × 4 square at the origin, painted in red; the pen on it, painting current.
  PaintingAidsTest() {
    BuildPen({0, 0, 0});
    BuildCharacter(true);
    square = AddRegion("Square", painting_test::RectMesh(4, 4), {0, 0, 0}, {1, 1, 1}, {2, 2, 0}, {red, blue}, 0.9f);
    ui->percentageCalculator = &ui->gameObject().AddComponent<ColorPercentage>();
    ui->selectedColor = ui->_countColor = red;
    Frames(1);
    control->Initialize();
    painter->index = 0;
    control->SwitchToPainting();
    Seconds(1.0f);
    aids = &engine::GameObject::Create("Aids").AddComponent<PaintingAids>();
    aids->ui = ui;
    Frames(1);
  }

  // One stamp of red at (x, y) on the square.
  void Paint(float x, float y, float radius = 0.3f) {
    brush->color = red;
    brush->radius = radius;
    brush->Stamp(*square.paintable, {x, y, 0.0f});
  }

  const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  painting_test::Region square;
  PaintingAids* aids = nullptr;
};

TEST_F(PaintingAidsTest, TheHintComesAfterAStallAndGoesAtTheNextProgress) {
  ASSERT_EQ(control->CurrentDrawing(), painter);
  Paint(1.0f, 1.0f);
  Seconds(2.5f);
  EXPECT_FALSE(aids->Hinting()) << "before three seconds";
  Seconds(1.0f);
  ASSERT_TRUE(aids->Hinting());
  ASSERT_FALSE(aids->patches().patches.empty());
  EXPECT_TRUE(engine::GameObject::Find("UnpaintedPulse"));
  Paint(3.0f, 3.0f);
  Frames(1);
  EXPECT_FALSE(aids->Hinting()) << "progress ends the hint";
  EXPECT_FLOAT_EQ(aids->stalledFor(), 0.0f);
  Frames(1);
  EXPECT_FALSE(engine::GameObject::Find("UnpaintedPulse"));
}

TEST_F(PaintingAidsTest, NeverWhileThePlayerIsMakingProgress) {
  for (int k = 0; k < 8; ++k) {
    Paint(0.5f + 0.4f * static_cast<float>(k), 0.5f, 0.15f);
    Seconds(2.0f);
    ASSERT_FALSE(aids->Hinting()) << "after paint " << k;
  }
}

TEST_F(PaintingAidsTest, TheHintIsASetting) {
  Constants::SetFindHintsState(false);
  Seconds(5.0f);
  EXPECT_FALSE(aids->Hinting());
  Constants::SetFindHintsState(true);
  Frames(2);
  EXPECT_TRUE(aids->Hinting());
}

TEST_F(PaintingAidsTest, FindGlidesThePenOntoTheLargestPatch) {
  // Paint all but a strip along the top: the largest patch is there, away from the pen.
  for (float y = 0.3f; y < 3.0f; y += 0.4f)
    for (float x = 0.3f; x < 4.0f; x += 0.4f) Paint(x, y);
  Seconds(3.5f);
  ASSERT_TRUE(aids->Hinting());
  const paint::UnpaintedPatch& largest = aids->patches().patches.front();
  Vector3 seed;
  ASSERT_TRUE(square.paintable->TexelCentreWorld(largest.seedX, largest.seedY, seed));
  EXPECT_GT(seed.y, 3.0f);
  aids->Find();
  Seconds(2.0f);
  EXPECT_FALSE(motion->isMoving);
  EXPECT_NEAR(pen->position().x, seed.x, 1e-3f);
  EXPECT_NEAR(pen->position().y, seed.y, 1e-3f);
}

TEST_F(PaintingAidsTest, UndoTakesTheLastStrokeBackAndShowsOnlyWhenThereIsOne) {
  Frames(1);
  EXPECT_FALSE(aids->UndoBtn) << "no button wired in this scene";
  EXPECT_FALSE(painter->CanUndo());
  const int before = square.paintable->counter().Count(0);
  square.paintable->BeginStroke();
  Paint(2.0f, 2.0f);
  ASSERT_TRUE(painter->CanUndo());
  ASSERT_GT(square.paintable->counter().Count(0), before);
  aids->Undo();
  EXPECT_EQ(square.paintable->counter().Count(0), before);
  EXPECT_FALSE(painter->CanUndo());
}

}  // namespace
