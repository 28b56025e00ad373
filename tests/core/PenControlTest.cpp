// The drawing phases, the pen controller and the character's start.

#include "core/Character.h"
#include "core/DrawOutline.h"
#include "core/PaintColors.h"
#include "core/PenAnimation.h"
#include "core/PenControl.h"
#include "progression/LevelManager.h"
#include "support/GameTest.h"

namespace {

// Checks which drawing phase the pen controller runs, and when. Build assembles a pen, a level
// manager and a character whose phases only count their calls. Initialize then selects the current
// phase, each simulated frame should reach that phase alone, and SwitchToPainting hands over from
// outline to painter. A character with an outline and a mural take different routes through this.
// The last tests cover the pen's colour and the character's lookup of its sprite renderer.
struct PhaseCalls {
  int initialised = 0;
  int frames = 0;
  int nextArea = 0;
};

// The overrides never call the base class, so the counts come purely from the controller and no
// real outlining runs.
class RecordingOutline : public DrawOutline {
 public:
  PhaseCalls calls;
  void Initilize() override { ++calls.initialised; }
  void DoUpdate() override { ++calls.frames; }
};

// LoadArea is counted apart from Initilize, which lets a test tell a further colour pick from the
// first one.
class RecordingPainter : public PaintColors {
 public:
  PhaseCalls calls;
  void Initilize() override { ++calls.initialised; }
  void DoUpdate() override { ++calls.frames; }
  void LoadArea() override { ++calls.nextArea; }
};

class PenControlTest : public GameTest {
 protected:
  // Builds the hub, the level manager, the pen and a character the way a level start does.
  void Build(bool mural) {
    // Components are added before their fields are set, so all wiring stays between BeginBuild and
    // EndBuild. The tests expect the outline to be active straight after Build, with no frame run,
    // so the character's references must be in place by the time the build ends.
    E().BeginBuild();
    engine::GameObject::Create("Hub").AddComponent<ServiceManager>();
    level = &engine::GameObject::Create("LevelManager").AddComponent<LevelManager>();
    level->SetEnabled(false);  // only the registry of the current character here, no level start

    auto& penObject = engine::GameObject::Create("Pen");
    auto& body = engine::GameObject::Create("Body", &penObject.transform());
    animation = &penObject.AddComponent<PenAnimation>();
    animation->Translation = &body.transform();
    // Pivot and hide position are both the pen itself, which is enough because no test here checks
    // the pen's position or tilt.
    animation->RotationPivot = &penObject.transform();
    animation->HidePos = &penObject.transform();
    pen = &penObject.AddComponent<PenControl>();
    pen->Animations = animation;
    brush = &penObject.AddComponent<paint::SphereBrush>();
    pen->PaintSphere = brush;
    partA = &engine::GameObject::Create("PartA", &penObject.transform()).AddComponent<engine::SpriteRenderer>();
    partB = &engine::GameObject::Create("PartB", &penObject.transform()).AddComponent<engine::SpriteRenderer>();
    level->PenController = pen;

    auto& root = engine::GameObject::Create("Character");
    character = &root.AddComponent<Character>();
    character->isMural = mural;
    // A mural has no outline phase, so outline stays null after Build(true) and mural tests must
    // not use it.
    if (!mural) {
      auto& o = engine::GameObject::Create("Outlines", &root.transform());
      // Starts inactive, so finding it active later proves that the character's start switched it
      // on.
      o.SetActive(false);
      outline = &o.AddComponent<RecordingOutline>();
      character->outlines = outline;
    }
    auto& p = engine::GameObject::Create("PaintAreas", &root.transform());
    p.SetActive(false);
    painter = &p.AddComponent<RecordingPainter>();
    character->paintAreas = painter;
    level->currentCharacter = character;
    E().EndBuild();
  }

  LevelManager* level = nullptr;
  PenAnimation* animation = nullptr;
  PenControl* pen = nullptr;
  paint::SphereBrush* brush = nullptr;
  engine::SpriteRenderer* partA = nullptr;
  engine::SpriteRenderer* partB = nullptr;
  Character* character = nullptr;
  RecordingOutline* outline = nullptr;
  RecordingPainter* painter = nullptr;
};

TEST_F(PenControlTest, NoPhaseRunsBeforeInitialize) {
  Build(false);
  Frames(3);
  EXPECT_EQ(pen->CurrentDrawing(), nullptr);
  EXPECT_EQ(outline->calls.frames, 0);
}

TEST_F(PenControlTest, ACharacterStartsItsOutlinePhaseAndSwitchesToPaintingAtTheFirstPick) {
  Build(false);
  EXPECT_TRUE(outline->gameObject().activeSelf());  // started when the character was enabled
  EXPECT_FALSE(painter->gameObject().activeSelf());
  EXPECT_FALSE(engine::Input::multiTouchEnabled());

  pen->Initialize();
  EXPECT_EQ(pen->CurrentDrawing(), outline);
  EXPECT_EQ(outline->calls.initialised, 1);
  Frames(3);
  // One DoUpdate per frame: three frames, three calls.
  EXPECT_EQ(outline->calls.frames, 3);

  pen->SwitchToPainting();
  EXPECT_EQ(pen->CurrentDrawing(), painter);
  EXPECT_EQ(pen->ColorPainter.Get(), painter);
  EXPECT_EQ(painter->calls.initialised, 1);
  EXPECT_EQ(brush->blendMode, paint::BlendMode::AlphaBlend);
  EXPECT_EQ(brush->channelMask, (paint::ChannelMask{true, true, true, false}));
  Frames(2);
  EXPECT_EQ(painter->calls.frames, 2);
  // Still 3 after two more frames, so the outline phase stopped being driven when painting took
  // over.
  EXPECT_EQ(outline->calls.frames, 3);

  // A second pick while painting only advances the painter.
  pen->SwitchToPainting();
  // Initilize must not run twice. The second pick shows up as one LoadArea call instead.
  EXPECT_EQ(painter->calls.initialised, 1);
  EXPECT_EQ(painter->calls.nextArea, 1);
}

TEST_F(PenControlTest, AMuralStartsPaintingAtTheEndOfItsFirstFrameWithNoPhaseCurrent) {
  Build(true);
  EXPECT_FALSE(painter->gameObject().activeSelf());
  EXPECT_FALSE(animation->pauseUpdate);
  pen->Initialize();
  EXPECT_EQ(pen->CurrentDrawing(), nullptr);
  Frames(1);
  EXPECT_TRUE(animation->pauseUpdate);
  EXPECT_TRUE(painter->gameObject().activeSelf());
  // The painter's object is active by now, but being active does not make it the current phase, so
  // DoUpdate has not been called.
  EXPECT_EQ(painter->calls.frames, 0);  // painting waits for the first colour pick
  pen->SwitchToPainting();
  EXPECT_EQ(painter->calls.initialised, 1);
  Frames(1);
  EXPECT_EQ(painter->calls.frames, 1);
}

TEST_F(PenControlTest, SetColorTintsTheBrushAndEveryPenPart) {
  Build(false);
  const engine::Color red{1, 0, 0, 1};
  pen->SetColor(red);  // no parts: only the brush
  EXPECT_EQ(brush->color, red);
  EXPECT_EQ(partA->color, engine::Color::White());

  // Two entries with one renderer each, so tinting only the first entry would fail on partB.
  pen->penBodyColors = {PenBodyColor{{partA}}, PenBodyColor{{partB}}};
  const engine::Color blue{0, 0, 1, 1};
  pen->SetColor(blue);
  EXPECT_EQ(brush->color, blue);
  EXPECT_EQ(partA->color, blue);
  EXPECT_EQ(partB->color, blue);
}

TEST_F(PenControlTest, TheCharacterFindsItsOwnPictureOnItsFirstFrame) {
  Build(false);
  // Added after Build and before any frame, so only a lookup made during the first frame can find
  // it.
  auto& sprite = character->gameObject().AddComponent<engine::SpriteRenderer>();
  Frames(1);
  EXPECT_EQ(character->_spriteRenderer.Get(), &sprite);
}

}  // namespace
