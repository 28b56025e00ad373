// The camera rig: the start zoom on a loaded character, zooms and glides, and the marker that
// tells whether the character's edge is still in view.

#include "core/CameraController.h"
#include "core/Character.h"
#include "core/GlideClamp.h"
#include "core/VisibilityChecker.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Renderers.h"
#include "engine/Sprite.h"
#include "progression/LevelManager.h"
#include "state/Delegates.h"
#include "support/GameTest.h"

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float kCameraNear = 1e-4f;

// A rig of two cameras kept in step, and a level manager whose character is set by the test.
class CameraTest : public GameTest {
 protected:
  CameraTest() {
    E().BeginBuild();
    engine::GameObject::Create("Hub").AddComponent<ServiceManager>();
    level = &engine::GameObject::Create("LevelManager").AddComponent<LevelManager>();
    level->SetEnabled(false);  // no level flow: the tests set the character
    rig = &engine::GameObject::Create("CameraRig");
    rig->transform().SetPosition({1.0f, 2.0f, -10.0f});
    first = &rig->AddComponent<engine::Camera>();
    second = &engine::GameObject::Create("Overlay", &rig->transform()).AddComponent<engine::Camera>();
    first->orthographicSize = 5.0f;
    second->orthographicSize = 5.0f;
    controller = &rig->AddComponent<CameraController>();
    controller->cameras = {first, second};
    E().EndBuild();
  }

  // A character whose marker is a 0.2-unit sprite at `marker` (world).
  Character& MakeCharacter(Vector3 marker) {
    auto& root = engine::GameObject::Create("Character");
    root.SetActive(false);  // no phases to start
    auto& c = root.AddComponent<Character>();
    auto& m = engine::GameObject::Create("Marker", &root.transform());
    m.transform().SetPosition(marker);
    m.AddComponent<engine::SpriteRenderer>().sprite = engine::Sprite::Make("", {20.0f, 20.0f}, 100.0f);
    c._visibilityCheckers = &m.AddComponent<VisibilityChecker>();
    return c;
  }

  LevelManager* level = nullptr;
  engine::GameObject* rig = nullptr;
  engine::Camera* first = nullptr;
  engine::Camera* second = nullptr;
  CameraController* controller = nullptr;
};

TEST_F(CameraTest, AMarkerInViewShrinksTheViewAtFourUnitsASecondUntilItLeavesAndRecordsThatSize) {
  Frames(3);  // no character yet: nothing happens
  EXPECT_EQ(first->orthographicSize, 5.0f);

  // The marker sits 3 units above the rig's centre: in view while the half-height is at least 2.9.
  Character& character = MakeCharacter({1.0f, 5.0f, 0.0f});
  character.gameObject().SetActive(true);
  level->currentCharacter = &character;
  Frames(2);  // the checker reports the marker in view
  ASSERT_TRUE(character._visibilityCheckers->isZooming);

  Seconds(0.25f);
  EXPECT_NEAR(first->orthographicSize, 4.0f, 4.0f * 2.0f * kStep);
  EXPECT_EQ(second->orthographicSize, first->orthographicSize);

  Seconds(1.0f);
  EXPECT_FALSE(character._visibilityCheckers->isZooming);
  EXPECT_LT(first->orthographicSize, 2.9f);
  EXPECT_GT(first->orthographicSize, 2.9f - 4.0f * kStep - kCameraNear);
  EXPECT_EQ(controller->startOrthoSize, first->orthographicSize);
  EXPECT_EQ(second->orthographicSize, first->orthographicSize);

  // Once only: bringing the marker back into view does not zoom again.
  const float recorded = first->orthographicSize;
  character._visibilityCheckers->transform().SetPosition({1.0f, 2.0f, 0.0f});
  Seconds(0.5f);
  EXPECT_TRUE(character._visibilityCheckers->isZooming);
  EXPECT_EQ(first->orthographicSize, recorded);
}

TEST_F(CameraTest, WithoutAnAutomaticZoomTheStartFramingIsTheRigsOwnSize) {
  // A marker that is never in view: the automatic zoom never runs, and a return to the start
  // framing must not collapse the view.
  Character& character = MakeCharacter({100.0f, 100.0f, 0.0f});
  character.gameObject().SetActive(true);
  level->currentCharacter = &character;
  Seconds(1.0f);
  EXPECT_EQ(first->orthographicSize, 5.0f);
  EXPECT_EQ(controller->startOrthoSize, 5.0f);
}

TEST_F(CameraTest, AMarkerThatNeverLeavesTheViewStopsTheZoomAtItsMinimum) {
  // At the character's centre the marker stays in view however far the view shrinks.
  Character& character = MakeCharacter({1.0f, 2.0f, 0.0f});
  character.gameObject().SetActive(true);
  level->currentCharacter = &character;
  Seconds(3.0f);
  EXPECT_TRUE(character._visibilityCheckers->isZooming);
  EXPECT_FLOAT_EQ(first->orthographicSize, CameraController::minimumZoom);
  EXPECT_FLOAT_EQ(second->orthographicSize, CameraController::minimumZoom);
  EXPECT_FLOAT_EQ(controller->startOrthoSize, CameraController::minimumZoom);
  EXPECT_GT(CameraController::minimumZoom, 0.0f);
  Seconds(1.0f);  // and stays there
  EXPECT_FLOAT_EQ(first->orthographicSize, CameraController::minimumZoom);
}

TEST_F(CameraTest, SizeTweensZoomEveryCameraFromWhereItIsAndReturnToAGivenSize) {
  Frames(1);
  controller->ChangeOrthoSize(1.0f);
  Seconds(0.25f);
  // In-quad: a quarter of the change at half time.
  EXPECT_NEAR(first->orthographicSize, 4.75f, 0.02f);
  Seconds(0.3f);
  EXPECT_NEAR(first->orthographicSize, 4.0f, kCameraNear);
  controller->ChangeOrthoSize(1.0f);
  Seconds(0.6f);
  EXPECT_NEAR(first->orthographicSize, 3.0f, kCameraNear);
  EXPECT_NEAR(second->orthographicSize, 3.0f, kCameraNear);

  controller->StartOrthoSize(5.5f);
  Seconds(0.6f);
  EXPECT_NEAR(first->orthographicSize, 5.5f, kCameraNear);
  EXPECT_NEAR(second->orthographicSize, 5.5f, kCameraNear);
}

TEST_F(CameraTest, CameraPointsGlideTheRigInXAndYOnlyAndOnlyWhileTheControllerIsEnabled) {
  Frames(1);
  Delegates::cameraMovement().Invoke(Vector2{4.0f, -3.0f});
  Seconds(0.3f);
  EXPECT_NEAR(rig->transform().position().x, 2.5f, 0.05f);  // linear: half way at half time
  EXPECT_EQ(rig->transform().position().z, -10.0f);
  Seconds(0.4f);
  EXPECT_EQ(rig->transform().position(), (Vector3{4.0f, -3.0f, -10.0f}));

  rig->transform().SetPosition({4.0f, -3.0f, -7.0f});
  controller->MoveCamera({0.0f, 0.0f});
  Seconds(0.7f);
  EXPECT_EQ(rig->transform().position(), (Vector3{0.0f, 0.0f, -7.0f}));

  controller->SetEnabled(false);
  Delegates::cameraMovement().Invoke(Vector2{9.0f, 9.0f});
  Seconds(0.7f);
  EXPECT_EQ(rig->transform().position(), (Vector3{0.0f, 0.0f, -7.0f}));

  controller->SetEnabled(true);
  Delegates::cameraMovement().Invoke(Vector2{9.0f, 9.0f});
  Seconds(0.7f);
  EXPECT_EQ(rig->transform().position(), (Vector3{9.0f, 9.0f, -7.0f}));
  EXPECT_EQ(Delegates::cameraMovement().Count(), 1);  // subscribed once, not once per enable
}

// A picture 4 units square at the origin, seen through views of different shapes.
TEST(GlideClampTest, TheTargetMovesOnlyAsFarAsKeepsThePictureInView) {
  const engine::Bounds picture{{0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 0.0f}};
  struct Case {
    const char* what;
    Vector2 target, viewHalf, expected;
  } cases[] = {
      {"a point that keeps it in view stays", {0.5f, 1.15f}, {4.0f, 4.0f}, {0.5f, 1.15f}},
      {"a narrow view keeps the picture's far side", {0.5f, 1.15f}, {2.25f, 4.0f}, {0.25f, 1.15f}},
      {"and its near side", {-3.0f, 0.0f}, {2.25f, 4.0f}, {-0.25f, 0.0f}},
      {"a view smaller than the picture stays on it", {3.0f, -3.0f}, {1.0f, 1.5f}, {1.0f, -0.5f}},
      {"a view as wide as the picture centres on it", {1.0f, 0.0f}, {2.0f, 2.0f}, {0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vector2 at = ClampGlideTarget(c.target, picture, c.viewHalf);
    EXPECT_NEAR(at.x, c.expected.x, kCameraNear);
    EXPECT_NEAR(at.y, c.expected.y, kCameraNear);
  }
}

// In a portrait window, a camera point near the picture's edge would cut the far side off once
// the outline's zoom has run; the glide stops where the whole width still shows.
TEST_F(CameraTest, ACameraPointNearThePicturesEdgeGlidesOnlyAsFarAsTheZoomedViewKeepsItInView) {
  const int width = engine::Screen::width(), height = engine::Screen::height();
  engine::Screen::SetResolution(540, 960);
  Character& character = MakeCharacter({10.0f, 0.0f, 0.0f});
  // The drawing: a region mesh 4 units square, and a page picture with wide margins round it.
  auto& region = engine::GameObject::Create("Region", &character.transform()).AddComponent<engine::MeshRenderer>();
  region.mesh = std::make_shared<engine::Mesh>();
  region.mesh->vertices = {{-2.0f, -2.0f, 0.0f}, {2.0f, -2.0f, 0.0f}, {2.0f, 2.0f, 0.0f}, {-2.0f, 2.0f, 0.0f}};
  region.mesh->triangles = {0, 1, 2, 0, 2, 3};
  auto& picture = character.gameObject().AddComponent<engine::SpriteRenderer>();
  picture.sprite = engine::Sprite::Make("", {800.0f, 800.0f}, 100.0f);
  picture.SetEnabled(false);  // as in the game: the picture is the preview, not drawn
  character._spriteRenderer = &picture;
  level->currentCharacter = &character;
  Frames(1);

  controller->ChangeOrthoSize(1.0f);  // heads for 4: a view 4.5 wide, 8 high
  Delegates::cameraMovement().Invoke(Vector2{0.5f, 1.15f});
  Seconds(0.7f);
  EXPECT_NEAR(rig->transform().position().x, 0.25f, kCameraNear);
  EXPECT_NEAR(rig->transform().position().y, 1.15f, kCameraNear);
  EXPECT_EQ(rig->transform().position().z, -10.0f);
  engine::Screen::SetResolution(width, height);
}

// The drawing (a 4-unit square) as the screen shows it: its top and bottom rows in pixels, from the
// top of the screen.
struct ScreenRows {
  float top, bottom, left, right;
};
ScreenRows DrawingOnScreen(const engine::Camera& camera) {
  const Vector3 hi = camera.WorldToScreenPoint({2.0f, 2.0f, 0.0f});
  const Vector3 lo = camera.WorldToScreenPoint({-2.0f, -2.0f, 0.0f});
  const float h = static_cast<float>(engine::Screen::height());
  return {h - hi.y, h - lo.y, lo.x, hi.x};
}

// In every window shape the start framing keeps the drawing between the top bar and the controls
// at the bottom, and a resize redoes it: a wide window (where the marker beside the picture would
// leave the view only once the picture had run off the top) and back to portrait mid-level, zoomed
// in on an outline.
TEST_F(CameraTest, TheDrawingIsFramedBetweenTheTopBarAndTheControlsAtEverySizeAndOnResize) {
  const int width = engine::Screen::width(), height = engine::Screen::height();
  rig->transform().SetPosition({0.0f, 0.0f, -10.0f});
  controller->topMargin = 0.125f;                            // 240 of 1920
  controller->bottomMargin = 0.2708f;                        // 520 of 1920
  Character& character = MakeCharacter({2.3f, 0.0f, 0.0f});  // beside the picture, as imported
  auto& region = engine::GameObject::Create("Region", &character.transform()).AddComponent<engine::MeshRenderer>();
  region.mesh = std::make_shared<engine::Mesh>();
  region.mesh->vertices = {{-2.0f, -2.0f, 0.0f}, {2.0f, -2.0f, 0.0f}, {2.0f, 2.0f, 0.0f}, {-2.0f, 2.0f, 0.0f}};
  region.mesh->triangles = {0, 1, 2, 0, 2, 3};
  const auto expectFramed = [&](const char* shape) {
    SCOPED_TRACE(shape);
    const float h = static_cast<float>(engine::Screen::height());
    const ScreenRows rows = DrawingOnScreen(*first);
    EXPECT_GE(rows.top, 0.125f * h - 1.0f);
    EXPECT_LE(rows.bottom, h - 0.2708f * h + 1.0f);
    EXPECT_GE(rows.left, -1.0f);
    EXPECT_LE(rows.right, static_cast<float>(engine::Screen::width()) + 1.0f);
    // Framed, not lost in the middle: the drawing takes most of the band or of the width.
    const float band = h * (1.0f - 0.125f - 0.2708f);
    EXPECT_TRUE(rows.bottom - rows.top > 0.6f * band ||
                rows.right - rows.left > 0.6f * static_cast<float>(engine::Screen::width()));
    EXPECT_EQ(controller->startOrthoSize, first->orthographicSize);
  };

  engine::Screen::SetResolution(1280, 720);
  character.gameObject().SetActive(true);
  level->currentCharacter = &character;
  Seconds(3.0f);
  expectFramed("1280x720");

  // Back to portrait while an outline's zoom and glide have the view on a detail.
  controller->ChangeOrthoSize(1.5f);
  Delegates::cameraMovement().Invoke(Vector2{1.0f, 1.0f});
  Seconds(0.3f);
  engine::Screen::SetResolution(540, 960);
  Seconds(1.0f);
  expectFramed("540x960 after a resize");

  engine::Screen::SetResolution(360, 640);
  Frames(2);
  expectFramed("360x640");
  engine::Screen::SetResolution(width, height);
}

// The checker on its own: which renderers count as seen by which cameras.
class VisibilityCheckerTest : public GameTest {};

TEST_F(VisibilityCheckerTest, SeenWhileTheRendererOverlapsTheViewOfSomeEnabledCamera) {
  auto& camObject = engine::GameObject::Create("Camera");
  auto& camera = camObject.AddComponent<engine::Camera>();
  camera.orthographicSize = 2.0f;  // half-height 2
  auto& marker = engine::GameObject::Create("Marker");
  auto& sprite = marker.AddComponent<engine::SpriteRenderer>();
  sprite.sprite = engine::Sprite::Make("", {20.0f, 20.0f}, 100.0f);  // extents 0.1
  auto& checker = marker.AddComponent<VisibilityChecker>();          // finds the sprite itself
  Frames(1);

  struct Case {
    const char* name;
    Vector3 at;
    bool seen;
  };
  const Case cases[] = {
      {"centre", {0.0f, 0.0f, 0.0f}, true},
      {"touching the top edge", {0.0f, 2.1f, 0.0f}, true},
      {"just above", {0.0f, 2.2f, 0.0f}, false},
      {"far below", {0.0f, -50.0f, 0.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    marker.transform().SetPosition(c.at);
    Frames(1);
    EXPECT_EQ(checker.isZooming, c.seen);
  }

  marker.transform().SetPosition({0.0f, 0.0f, 0.0f});
  Frames(1);
  ASSERT_TRUE(checker.isZooming);
  camera.SetEnabled(false);  // a switched-off camera sees nothing
  Frames(1);
  EXPECT_FALSE(checker.isZooming);

  camera.SetEnabled(true);
  sprite.SetEnabled(false);  // nor is a switched-off renderer seen
  Frames(1);
  EXPECT_FALSE(checker.isZooming);

  // A second camera looking elsewhere sees it.
  sprite.SetEnabled(true);
  marker.transform().SetPosition({0.0f, 20.0f, 0.0f});
  auto& other = engine::GameObject::Create("Other");
  other.transform().SetPosition({0.0f, 20.0f, -10.0f});
  other.AddComponent<engine::Camera>();
  Frames(1);
  EXPECT_TRUE(checker.isZooming);
}

}  // namespace
