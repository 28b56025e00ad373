// Tracing the character's outlines: the ending point and markers of an outline, lifting and
// holding near the end, the glide to the next outline, and the hand-over to painting.

#include <string>
#include <vector>

#include "core/CameraController.h"
#include "core/Character.h"
#include "core/DrawOutline.h"
#include "core/LevelDecorations.h"
#include "core/OutlinePath.h"
#include "core/PaintColors.h"
#include "core/PenAnimation.h"
#include "core/PenControl.h"
#include "engine/Camera.h"
#include "engine/Graphic.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderers.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "presentation/TweenWidgets.h"
#include "progression/LevelManager.h"
#include "spline/SplineFollower.h"
#include "state/PrefKeys.h"
#include "support/GameTest.h"

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float kNear = 1e-4f;
constexpr float kMarkerLift = 0.02f;  // the level manager raises both markers a little

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = kNear) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct OutlineShape {
  std::vector<Vector3> points;
  bool closed = false;
  float zoom = 0.0f;
  bool cameraPoint = false;
  Vector2 cameraAt{};
};

// One outline on its own, for the geometry of its ending point and markers.
class OutlineGeometryTest : public GameTest {
 protected:
  OutlinePath& Make(std::vector<Vector3> points, bool closed) {
    auto& go = engine::GameObject::Create("Outline");
    auto& computer = go.AddComponent<spline::SplineComputer>();
    EXPECT_TRUE(computer.SetPoints(std::move(points), closed));
    auto& path = go.AddComponent<OutlinePath>();
    path.sComputer = &computer;
    return path;
  }
};

struct EndingCase {
  const char* name;
  std::vector<Vector3> points;
  bool closed;
  Vector3 ending;
  Vector3 end;
};

TEST_F(OutlineGeometryTest, EndingPointIsHalfOfLastPointPlusLastDirectionAndEndMarkerFollowsClosure) {
  const float r = 1.0f / std::sqrt(2.0f);
  const std::vector<EndingCase> cases = {
      // L = (10, 4), D = (0, 1): (L + D) / 2, which is not L + D / 2.
      {"open", {{0, 0, 0}, {10, 0, 0}, {10, 4, 0}}, false, {5.0f, 2.5f, 0.0f}, {10, 4, 0}},
      {"diagonal last piece", {{0, 0, 0}, {2, 0, 0}, {4, 2, 0}}, false, {(4 + r) * 0.5f, (2 + r) * 0.5f, 0}, {4, 2, 0}},
      // A closed outline ends where it starts; its ending point still uses the last control point.
      {"closed", {{0, 0, 0}, {6, 0, 0}, {6, 6, 0}, {0, 6, 0}}, true, {-0.5f, 3.0f, 0.0f}, {0, 0, 0}},
      // Every point on one spot: the last piece is degenerate, so D is zero.
      {"degenerate", {{8, 2, 0}, {8, 2, 0}}, false, {4.0f, 1.0f, 0.0f}, {8, 2, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const OutlinePath& path = Make(c.points, c.closed);
    ExpectNear(path.endingPoint(), c.ending);
    ExpectNear(path.StartPoint(), c.points.front());
    ExpectNear(path.EndPoint(), c.end);
  }
}

TEST_F(OutlineGeometryTest, AnOutlineWithoutASplineReportsItAndAnswersTheOrigin) {
  auto& path = engine::GameObject::Create("Broken").AddComponent<OutlinePath>();
  ExpectNear(path.endingPoint(), {});
  ExpectNear(path.EndPoint(), {});
  EXPECT_TRUE(engine::Log::Contains("Broken"));
}

TEST_F(OutlineGeometryTest, DotsAndEmojiAreOptionalAndTheEmojiHidesTheDots) {
  OutlinePath& bare = Make({{0, 0, 0}, {1, 0, 0}}, false);
  bare.SetActiveDots(true);  // nothing to switch: no error
  bare.ActivateEmoji();

  OutlinePath& full = Make({{0, 0, 0}, {1, 0, 0}}, false);
  auto& dots = engine::GameObject::Create("Dots");
  auto& emoji = engine::GameObject::Create("Emoji");
  emoji.SetActive(false);
  full.Dots = &dots;
  full.Emoji = &emoji;
  full.SetActiveDots(false);
  EXPECT_FALSE(dots.activeSelf());
  full.SetActiveDots(true);
  full.ActivateEmoji();
  EXPECT_FALSE(dots.activeSelf());
  EXPECT_TRUE(emoji.activeSelf());
}

// A level as the loader leaves it: hub, level manager with its markers, camera rig, the pen with
// its follower, and a character whose outline phase holds the given outlines.
class OutlineTracingTest : public GameTest {
 protected:
  // `followSpeed` is the follower's speed as the scene leaves it; 0 lets a test place the pen.
  void Build(const std::vector<OutlineShape>& shapes, float followSpeed = 0.0f) {
    E().BeginBuild();
    engine::GameObject::Create("Hub").AddComponent<ServiceManager>();
    auto& levelObject = engine::GameObject::Create("LevelManager");
    level = &levelObject.AddComponent<LevelManager>();
    level->SetEnabled(false);  // its markers only: no level flow in these tests
    cross = MakeMarker("Cross");
    circle = MakeMarker("Circle");
    level->Cross = cross;
    level->Circle = circle;

    auto& rig = engine::GameObject::Create("CameraRig");
    rig.transform().SetPosition({0.0f, 0.0f, -10.0f});
    camera = &rig.AddComponent<engine::Camera>();
    camera->orthographicSize = 5.0f;
    cameraController = &rig.AddComponent<CameraController>();
    cameraController->cameras = {camera};
    level->cameraController = cameraController;

    auto& penObject = engine::GameObject::Create("Pen");
    penObject.transform().SetPosition({-3.0f, -3.0f, 0.0f});
    auto& body = engine::GameObject::Create("Body", &penObject.transform());
    follower = &penObject.AddComponent<spline::SplineFollower>();
    follower->followSpeed = followSpeed;
    animation = &penObject.AddComponent<PenAnimation>();
    animation->duration = kStep * 0.5f;  // one frame lowers or lifts the pen fully
    animation->Translation = &body.transform();
    animation->RotationPivot = &body.transform();
    animation->HidePos = &body.transform();
    animation->splineFollower = follower;
    pen = &penObject.AddComponent<PenControl>();
    pen->Animations = animation;
    particles = &engine::GameObject::Create("Ink", &penObject.transform()).AddComponent<engine::ParticleSystem>();
    particles->gameObject().SetActive(false);
    pen->penParticle = particles;
    lineSfx = &engine::GameObject::Create("LineSfx", &penObject.transform());
    lineSfx->SetActive(false);
    pen->LineSfx = lineSfx;
    level->PenController = pen;

    auto& root = engine::GameObject::Create("Character");
    character = &root.AddComponent<Character>();
    auto& outlinesObject = engine::GameObject::Create("Outlines", &root.transform());
    outlinesObject.SetActive(false);
    phase = &outlinesObject.AddComponent<DrawOutline>();
    character->outlines = phase;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      auto& o = engine::GameObject::Create("Outline " + std::to_string(i), &outlinesObject.transform());
      o.SetActive(false);
      auto& computer = o.AddComponent<spline::SplineComputer>();
      computer.SetPoints(shapes[i].points, shapes[i].closed);
      auto& stroke = o.AddComponent<spline::SplineMesh>();
      stroke.spline = &computer;
      auto& path = o.AddComponent<OutlinePath>();
      path.sComputer = &computer;
      path.splineMesh = &stroke;
      path.orthographicSize = shapes[i].zoom;
      auto& dots = engine::GameObject::Create("Dots", &o.transform());
      auto& emoji = engine::GameObject::Create("Emoji", &o.transform());
      emoji.SetActive(false);
      path.Dots = &dots;
      path.Emoji = &emoji;
      if (shapes[i].cameraPoint) {
        auto& point = engine::GameObject::Create("CameraPoint", &o.transform());
        point.transform().SetPosition(Vector3{shapes[i].cameraAt});
        path.cameraMovePoint = &point;
      }
      path.onComplete.Add([this, i] { completed.push_back(static_cast<int>(i)); });
      phase->Outlines.emplace_back(&path);
      paths.push_back(&path);
    }
    auto& areas = engine::GameObject::Create("PaintAreas", &root.transform());
    areas.SetActive(false);
    painter = &areas.AddComponent<PaintColors>();
    character->paintAreas = painter;
    E().EndBuild();
    Frames(1);  // first frames of the pen and the camera

    // What the level manager does once the character is in place.
    level->currentCharacter = character;
    phase->OutlineFollower = follower;
    phase->AudioObj = lineSfx;
    pen->Initialize();
    Frames(1);  // the pen's first frame, now that the character exists
  }

  SpriteFadeAndScale* MakeMarker(const char* name) {
    auto& go = engine::GameObject::Create(name);
    auto& marker = go.AddComponent<SpriteFadeAndScale>();
    marker.Renderer = &go.AddComponent<engine::SpriteRenderer>();
    return &marker;
  }

  void Press() {
    ServiceManager::instance->stroke.Pressed = true;
    Frames(1);
  }
  void Release() {
    ServiceManager::instance->stroke.Pressed = false;
    Frames(1);
  }
  double ClipEnd(int i) const { return paths[static_cast<std::size_t>(i)]->splineMesh->clipTo(); }
  Vector3 PenPosition() const { return follower->transform().position(); }

  LevelManager* level = nullptr;
  SpriteFadeAndScale* cross = nullptr;
  SpriteFadeAndScale* circle = nullptr;
  engine::Camera* camera = nullptr;
  CameraController* cameraController = nullptr;
  spline::SplineFollower* follower = nullptr;
  PenAnimation* animation = nullptr;
  PenControl* pen = nullptr;
  engine::ParticleSystem* particles = nullptr;
  engine::GameObject* lineSfx = nullptr;
  Character* character = nullptr;
  DrawOutline* phase = nullptr;
  PaintColors* painter = nullptr;
  std::vector<OutlinePath*> paths;
  std::vector<int> completed;
};

const OutlineShape kOpen{{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}};
const OutlineShape kSecond{{{10, 0, 0}, {14, 0, 0}}};
const OutlineShape kClosed{{{0, 0, 0}, {6, 0, 0}, {6, 6, 0}, {0, 6, 0}}, true};

TEST_F(OutlineTracingTest, TheFirstOutlineStartsWithThePenOnItsStartAndTheCrossShown) {
  Build({kClosed, kSecond}, 4.0f);  // a follower left following by the scene
  ExpectNear(PenPosition(), {0, 0, 0});
  EXPECT_EQ(follower->GetPercent(), 0.0);
  EXPECT_EQ(follower->spline.Get(), paths[0]->sComputer.Get());
  EXPECT_TRUE(paths[0]->gameObject().activeSelf());
  EXPECT_FALSE(paths[1]->gameObject().activeSelf());
  EXPECT_TRUE(paths[0]->Dots->activeSelf());
  EXPECT_FALSE(paths[1]->Dots->activeSelf());
  EXPECT_EQ(ClipEnd(0), 0.0);  // nothing of the stroke shows yet
  EXPECT_EQ(particles->startColor, (engine::Color{0, 0, 0, 1}));

  // A closed outline has its circle on its start point.
  ExpectNear(cross->transform().position(), {0.0f, kMarkerLift, 0.0f});
  ExpectNear(circle->transform().position(), {0.0f, kMarkerLift, 0.0f});
  EXPECT_TRUE(cross->gameObject().activeSelf());
  EXPECT_FALSE(circle->gameObject().activeSelf());

  // Nothing moves until the pen is down.
  Frames(10);
  ExpectNear(PenPosition(), {0, 0, 0});
  EXPECT_EQ(prefs::PlayerPrefs::GetInt(PrefKeys::ShowHandHolding, 0), 0);
}

TEST_F(OutlineTracingTest, PenDownStoresTheHandHintFlagSwapsTheMarkersAndTracesBehindThePen) {
  Build({kOpen, kSecond});
  ExpectNear(circle->transform().position(), {4.0f, 4.0f + kMarkerLift, 0.0f});
  Press();
  EXPECT_EQ(prefs::PlayerPrefs::GetInt(PrefKeys::ShowHandHolding, 0), 1);
  EXPECT_FALSE(cross->gameObject().activeSelf());
  EXPECT_TRUE(circle->gameObject().activeSelf());
  EXPECT_TRUE(particles->gameObject().activeSelf());
  EXPECT_TRUE(lineSfx->activeSelf());

  follower->followSpeed = 4.0f;  // half the outline per second
  Seconds(0.5f);
  const double percent = follower->GetPercent();
  EXPECT_GT(percent, 0.2);
  EXPECT_LT(percent, 0.3);
  EXPECT_NEAR(ClipEnd(0), percent, 0.01);  // the stroke ends at the pen
}

TEST_F(OutlineTracingTest, LiftingBeforeTheLastTwentiethKeepsTheOutlineAndTheNextPressContinuesThere) {
  Build({kOpen, kSecond});
  Press();
  follower->SetPercent(0.94);
  Frames(1);
  Release();
  Frames(5);
  EXPECT_DOUBLE_EQ(follower->GetPercent(), 0.94);
  EXPECT_EQ(follower->spline.Get(), paths[0]->sComputer.Get());
  EXPECT_FALSE(follower->follow);
  EXPECT_FALSE(phase->hasReached);
  EXPECT_FALSE(lineSfx->activeSelf());
  EXPECT_DOUBLE_EQ(ClipEnd(0), 0.94);
  EXPECT_TRUE(completed.empty());

  follower->followSpeed = 1.0f;
  Press();
  EXPECT_TRUE(follower->follow);
  Frames(3);
  EXPECT_GT(follower->GetPercent(), 0.94);  // on from where it stopped, not from the start
  EXPECT_LT(follower->GetPercent(), 0.96);
  EXPECT_EQ(phase->index, 0);
}

TEST_F(OutlineTracingTest, LiftingInTheLastTwentiethCompletesTheOutlineOnTheNextFrameInFull) {
  Build({kOpen, kSecond});
  Press();
  follower->SetPercent(0.95);
  Frames(1);
  EXPECT_DOUBLE_EQ(ClipEnd(0), 0.95);

  Release();
  EXPECT_TRUE(phase->hasReached);
  EXPECT_EQ(follower->spline.Get(), nullptr);
  EXPECT_DOUBLE_EQ(ClipEnd(0), 1.0);
  EXPECT_TRUE(completed.empty());
  EXPECT_EQ(phase->index, 0);

  Frames(1);
  EXPECT_EQ(completed, std::vector<int>{0});
  EXPECT_EQ(phase->index, 1);
  EXPECT_FALSE(phase->hasReached);
  EXPECT_DOUBLE_EQ(ClipEnd(0), 1.0);
  EXPECT_EQ(phase->SelectedPath.Get(), paths[1]);
  EXPECT_TRUE(phase->IsPenTweening());
  EXPECT_TRUE(paths[0]->Emoji->activeSelf());
  EXPECT_FALSE(paths[0]->Dots->activeSelf());
}

TEST_F(OutlineTracingTest, AQuickPressAfterALiftNearTheEndStillLeavesTheFinishedStrokeWhole) {
  Build({kOpen, kSecond});
  Press();
  follower->SetPercent(0.96);
  Frames(1);
  Release();  // reached: the stroke shows in full
  Press();    // down again before the completion frame
  EXPECT_TRUE(phase->hasReached);
  Release();
  EXPECT_EQ(completed, std::vector<int>{0});
  EXPECT_DOUBLE_EQ(ClipEnd(0), 1.0);
}

TEST_F(OutlineTracingTest, HoldingPastTheEndGlidesTowardsTheEndingPointAndCompletesOnlyOnRelease) {
  Build({kOpen, kSecond});
  const Vector3 ending = paths[0]->endingPoint();  // (2, 2.5)
  follower->followSpeed = 400.0f;
  Press();
  Frames(5);  // the end is reached within a few frames
  EXPECT_TRUE(phase->hasReached);
  EXPECT_EQ(follower->spline.Get(), nullptr);
  EXPECT_DOUBLE_EQ(ClipEnd(0), 1.0);
  EXPECT_FALSE(lineSfx->activeSelf());  // quiet past 0.95

  Seconds(0.8f);
  const float halfway = engine::Vector3::Distance(PenPosition(), ending);
  EXPECT_GT(halfway, 0.8f);  // about half of the 2.5 units
  EXPECT_LT(halfway, 1.7f);
  Seconds(1.2f);
  ExpectNear(PenPosition(), ending, 1e-3f);
  EXPECT_TRUE(completed.empty());
  EXPECT_EQ(phase->index, 0);

  Release();
  EXPECT_EQ(completed, std::vector<int>{0});
  EXPECT_EQ(phase->index, 1);
}

TEST_F(OutlineTracingTest, AFinishedOutlineGlidesThePenToTheNextStartWhichIsThenTraced) {
  Build({kOpen, kSecond});
  Press();
  follower->SetPercent(1.0);
  Frames(2);
  Release();
  EXPECT_EQ(phase->index, 1);
  EXPECT_TRUE(paths[1]->gameObject().activeSelf());
  EXPECT_TRUE(paths[1]->Dots->activeSelf());
  EXPECT_EQ(follower->spline.Get(), paths[1]->sComputer.Get());
  ExpectNear(cross->transform().position(), {10.0f, kMarkerLift, 0.0f});
  ExpectNear(circle->transform().position(), {14.0f, kMarkerLift, 0.0f});
  EXPECT_TRUE(cross->gameObject().activeSelf());
  EXPECT_FALSE(circle->gameObject().activeSelf());

  // The glide lasts 0.8 s per unit of distance: from about (2, 2.5) to (10, 0), some 6.7 s.
  Press();  // ignored while gliding
  Seconds(3.0f);
  EXPECT_TRUE(phase->IsPenTweening());
  EXPECT_FALSE(circle->gameObject().activeSelf());
  Release();
  Seconds(4.0f);
  EXPECT_FALSE(phase->IsPenTweening());
  ExpectNear(PenPosition(), {10, 0, 0});
  EXPECT_EQ(follower->GetPercent(), 0.0);

  Press();
  EXPECT_TRUE(circle->gameObject().activeSelf());
  follower->SetPercent(1.0);
  Frames(2);
  Release();
  EXPECT_EQ(completed, (std::vector<int>{0, 1}));
}

// The hint between lines: at the end of a line with the button still held it says to let go
// (the line completes only on release), between lines it says to press again, and it is gone
// while the pen glides, while a line is traced and at the end of the last line.
TEST_F(OutlineTracingTest, TheNextLineHintSaysLetGoAtTheEndOfAHeldLineAndPressAgainBetweenLines) {
  Build({kOpen, kSecond});
  auto& hintObject = engine::GameObject::Create("NextLineHint");
  auto& hint = hintObject.AddComponent<NextLineHint>();
  hint.text = &hintObject.AddComponent<engine::Text>();
  hint.pressAgain = "Press again for the next line";
  hint.letGo = "Let go, then press for the next line";
  const auto shown = [&hint] { return hint.text->color.a > 0.0f ? hint.text->text : std::string("(hidden)"); };

  Press();
  EXPECT_EQ(shown(), "(hidden)");  // tracing the first line
  follower->SetPercent(1.0);
  Frames(2);
  ASSERT_TRUE(phase->hasReached);
  EXPECT_EQ(shown(), "Let go, then press for the next line");
  Release();
  EXPECT_EQ(shown(), "(hidden)");  // the pen glides to the next line
  Seconds(7.5f);
  ASSERT_FALSE(phase->IsPenTweening());
  EXPECT_EQ(shown(), "Press again for the next line");
  Press();
  EXPECT_EQ(shown(), "(hidden)");
  follower->SetPercent(1.0);
  Frames(2);
  EXPECT_EQ(shown(), "(hidden)") << "no next line after the last";
}

TEST_F(OutlineTracingTest, ZoomsOfSuccessiveOutlinesAddUpAndTheLastOutlineReturnsToTheStartFraming) {
  OutlineShape first = kOpen;
  first.zoom = 1.0f;
  first.cameraPoint = true;
  first.cameraAt = {2.0f, 3.0f};  // where the zoomed view still shows the whole drawing
  OutlineShape plain = kSecond;   // zoom 0: the view keeps its size
  OutlineShape third{{{-5, 0, 0}, {-5, 2, 0}}, false, 1.0f};
  Build({first, plain, third});
  prefs::PlayerPrefs::SetInt(PrefKeys::SET_LEVEL_NUM, 7);
  cameraController->startOrthoSize = 6.0f;  // the framing the automatic zoom would have recorded

  auto finishCurrent = [this] {
    Seconds(20.0f);  // any glide to the outline's start is over
    Press();
    follower->SetPercent(1.0);
    Frames(2);
    Release();
  };

  Seconds(1.0f);
  EXPECT_NEAR(camera->orthographicSize, 4.0f, kNear);
  ExpectNear(camera->transform().position(), {2.0f, 3.0f, -10.0f});
  finishCurrent();
  Seconds(1.0f);
  EXPECT_NEAR(camera->orthographicSize, 4.0f, kNear);
  finishCurrent();
  Seconds(1.0f);
  EXPECT_NEAR(camera->orthographicSize, 3.0f, kNear);
  EXPECT_FALSE(painter->gameObject().activeSelf());

  records_->Clear();
  finishCurrent();
  EXPECT_EQ(completed, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(phase->index, 3);
  EXPECT_TRUE(painter->gameObject().activeSelf());
  EXPECT_FALSE(cross->gameObject().activeSelf());
  EXPECT_FALSE(circle->gameObject().activeSelf());
  EXPECT_EQ(follower->spline.Get(), nullptr);
  EXPECT_FALSE(engine::Input::multiTouchEnabled());
  EXPECT_TRUE(records_->Contains("Level_7_Outline_Completed"));

  Seconds(1.0f);
  ExpectNear(camera->transform().position(), {0.0f, 0.0f, -10.0f});
  EXPECT_NEAR(camera->orthographicSize, 6.0f, kNear);

  // The phase is over: presses change nothing any more.
  const Vector3 rest = PenPosition();
  Press();
  Seconds(1.0f);
  Release();
  EXPECT_TRUE(phase->IsPenTweening());
  EXPECT_EQ(phase->index, 3);
  ExpectNear(PenPosition(), rest);
  EXPECT_EQ(completed.size(), 3u);
}

TEST_F(OutlineTracingTest, EachPenDownAtTheStartOfAnOutlineTakesANewDotAndAFinishedOutlineLeavesItAtTheEnd) {
  auto dotTemplate = std::make_shared<engine::Template>();
  dotTemplate->name = "Dot";
  dotTemplate->build = [](engine::GameObject&) {};
  Build({kOpen, kSecond});
  animation->dot = dotTemplate;
  Press();
  engine::GameObject* dot = animation->instantiatedDot.Get();
  ASSERT_NE(dot, nullptr);
  follower->SetPercent(1.0);
  Frames(2);
  Release();
  EXPECT_EQ(animation->instantiatedDot.Get(), nullptr);  // released, but left in the scene
  ExpectNear(dot->transform().position(), paths[0]->sComputer->EvaluatePosition(1.0 - 7.5e-4));
}

TEST_F(OutlineTracingTest, HoldingThePenDownAtTheStartMakesOneDotNotOnePerFrame) {
  auto dotTemplate = std::make_shared<engine::Template>();
  dotTemplate->name = "Dot";
  dotTemplate->build = [](engine::GameObject&) {};
  Build({kOpen});
  animation->dot = dotTemplate;
  const auto dots = [] {
    int n = 0;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
      n += root->name().find("Dot") != std::string::npos ? 1 : 0;
    return n;
  };
  const int before = dots();
  follower->followSpeed = 0.0f;  // the pen is down but has not left the start yet
  Press();
  Frames(10);
  ASSERT_EQ(follower->GetPercent(), 0.0);
  EXPECT_EQ(dots(), before + 1);
  EXPECT_NE(animation->instantiatedDot.Get(), nullptr);
}

}  // namespace
