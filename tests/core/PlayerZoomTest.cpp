#include <gtest/gtest.h>

#include <cmath>

#include "core/CameraController.h"
#include "core/Character.h"
#include "core/PlayerZoom.h"
#include "core/PlayerZoomControl.h"
#include "core/ServiceManager.h"
#include "core/SwipePad.h"
#include "core/VisibilityChecker.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/Renderers.h"
#include "engine/Sprite.h"
#include "paint/PaintableMesh.h"
#include "progression/LevelManager.h"
#include "support/GameTest.h"

namespace {

using core::FramedView;
using core::PlayerZoom;
using engine::Vector2;

// A 9:16 view 12 world units high, as the gameplay camera frames a portrait screen.
constexpr FramedView kView{6.0f, 0.5625f};

// The world point (relative to the camera) under normalized screen point `at`.
Vector2 WorldUnder(const PlayerZoom& z, Vector2 at) {
  const float h = kView.halfHeight / z.zoom;
  return {z.pan.x + at.x * h * kView.aspect, z.pan.y + at.y * h};
}

TEST(PlayerZoomTest, ZoomingAboutAPointKeepsTheWorldUnderItInPlace) {
  struct Case {
    const char* name;
    Vector2 at;
    float factor;
  };
  const Case cases[] = {{"centre", {0.0f, 0.0f}, 2.0f},
                        {"off centre", {0.3f, -0.2f}, 1.25f},
                        {"near a corner", {0.5f, 0.5f}, 1.5f},
                        {"zooming out again", {-0.4f, 0.1f}, 0.8f}};
  PlayerZoom z{1.5f, {0.5f, -0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector2 before = WorldUnder(z, c.at);
    const PlayerZoom next = core::ZoomedAbout(z, c.factor, c.at, kView, 8.0f);
    EXPECT_NEAR(next.zoom, z.zoom * c.factor, 1e-5f);
    const Vector2 after = WorldUnder(next, c.at);
    EXPECT_NEAR(after.x, before.x, 1e-4f);
    EXPECT_NEAR(after.y, before.y, 1e-4f);
    z = next;
  }
}

TEST(PlayerZoomTest, TheZoomStaysBetweenTheFramingAndTheSmallestRegionsThird) {
  // A region 0.4 high in a 12-high view: a third of the view is 4, so the closest zoom is 10.
  const float most = core::MaxPlayerZoom({0.1f, 0.4f}, kView);
  EXPECT_NEAR(most, 10.0f, 1e-4f);
  // Across: 6.75 wide view, a region 1.125 wide takes a sixth; a third needs 2.
  EXPECT_NEAR(core::MaxPlayerZoom({1.125f, 0.1f}, kView), 2.0f, 1e-4f);
  // A region already a third or more of the view allows no zoom; nor does an empty one.
  EXPECT_FLOAT_EQ(core::MaxPlayerZoom({5.0f, 5.0f}, kView), 1.0f);
  EXPECT_FLOAT_EQ(core::MaxPlayerZoom({0.0f, 0.0f}, kView), 1.0f);

  PlayerZoom z{};
  for (int i = 0; i < 40; ++i) z = core::ZoomedAbout(z, 1.25f, {0.2f, 0.2f}, kView, most);
  EXPECT_FLOAT_EQ(z.zoom, most);
  for (int i = 0; i < 80; ++i) z = core::ZoomedAbout(z, 0.8f, {0.9f, -0.9f}, kView, most);
  EXPECT_FLOAT_EQ(z.zoom, 1.0f);
  EXPECT_TRUE(z.IsFit()) << "at the framing's size nothing is left to pan";
  EXPECT_FLOAT_EQ(core::Clamped({std::nanf(""), {std::nanf(""), 1.0f}}, kView, most).zoom, 1.0f);
}

TEST(PlayerZoomTest, PanningFollowsThePointerAndNeverLeavesTheFraming) {
  const float screenHeight = 960.0f;
  PlayerZoom z{2.0f, {}};
  // Dragging 96 px right at zoom 2 on a 12-unit, 960 px view: 0.6 world units, the view goes left.
  z = core::PannedBy(z, {96.0f, 0.0f}, screenHeight, kView, 4.0f);
  EXPECT_NEAR(z.pan.x, -0.6f, 1e-5f);
  EXPECT_NEAR(z.pan.y, 0.0f, 1e-6f);
  // Far beyond: the zoomed view's edge stops at the framing's edge (half height 6, zoomed 3).
  z = core::PannedBy(z, {-1.0e5f, 1.0e5f}, screenHeight, kView, 4.0f);
  EXPECT_NEAR(z.pan.y, -3.0f, 1e-5f);
  EXPECT_NEAR(z.pan.x, 3.0f * kView.aspect, 1e-5f);
}

TEST(PlayerZoomTest, APixelOfDragIsWorthLessWorldTheCloserTheZoom) {
  for (const float zoom : {1.0f, 2.0f, 3.5f}) {
    const float perPixel = core::WorldPerPixel({zoom, {}}, kView, 960.0f);
    // However close, a pixel of drag is a pixel on the screen: world per pixel × pixels per world.
    EXPECT_NEAR(perPixel * (960.0f * zoom / (2.0f * kView.halfHeight)), 1.0f, 1e-5f) << zoom;
  }
}

// The swipe pad measures drags through the camera, so the zoom scales the pen's steering: the
// same drag on the screen gives a world drag the zoom times shorter, which the zoomed view shows
// as the same distance on the screen.
class ZoomedSwipeTest : public GameTest {
 protected:
  ZoomedSwipeTest() {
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
    padObject.AddComponent<engine::Image>().color.a = 0.0f;
    padObject.AddComponent<SwipePad>().inputCamera = camera;
  }
  // The pad's first smoothed output for a drag of `pixels` to the right.
  float OutputOfDrag(float pixels) {
    E().input().PointerDown(0, {540.0f, 960.0f});
    Frames(1);
    const float before = ServiceManager::instance->stroke.Output.x;
    E().input().PointerMove(0, {540.0f + pixels, 960.0f});
    Frames(1);
    const float out = ServiceManager::instance->stroke.Output.x - before * 0.7f;
    E().input().PointerUp(0);
    Frames(1);
    return out;
  }
  engine::Camera* camera = nullptr;
};

TEST_F(ZoomedSwipeTest, TheSameDragMovesThePenTheSameDistanceOnTheScreenAtEveryZoom) {
  const float atFraming = OutputOfDrag(100.0f);
  EXPECT_NEAR(atFraming, 1.5f * 0.3f, 1e-4f);
  for (const float zoom : {2.0f, 4.0f}) {
    camera->viewZoom = zoom;
    camera->viewPan = {1.0f, -2.0f};
    const float world = OutputOfDrag(100.0f);
    EXPECT_NEAR(world, atFraming / zoom, 1e-4f) << zoom;
    // On the screen: the world drag through the zoomed camera is as many pixels as at the framing.
    const float pixels = camera->WorldToScreenPoint({world, 0.0f, 0.0f}).x - camera->WorldToScreenPoint({}).x;
    EXPECT_NEAR(pixels, atFraming * 100.0f, 1e-2f) << zoom;
  }
}

// The control on a camera rig: the player's input becomes the cameras' view offset once the
// start framing is set, within the limit the smallest region gives.
class PlayerZoomControlTest : public GameTest {
 protected:
  PlayerZoomControlTest() {
    E().BeginBuild();
    engine::GameObject::Create("Hub").AddComponent<ServiceManager>();
    level = &engine::GameObject::Create("LevelManager").AddComponent<LevelManager>();
    level->SetEnabled(false);  // no level flow: the test sets the character
    auto& rig = engine::GameObject::Create("CameraRig");
    rig.transform().SetPosition({0.0f, 0.0f, -10.0f});
    camera = &rig.AddComponent<engine::Camera>();
    camera->orthographicSize = 5.0f;
    controller = &rig.AddComponent<CameraController>();
    controller->cameras = {camera};
    control = &rig.AddComponent<PlayerZoomControl>();
    control->controller = controller;
    fit = &engine::GameObject::Create("Fit");
    fit->SetActive(false);
    control->fitButton = fit;
    E().EndBuild();
  }

  // A character with one region `side` units square at the origin and a marker 3 units up, which
  // the start zoom pushes out of view.
  Character& MakeCharacter(float side) {
    auto& root = engine::GameObject::Create("Character");
    auto& c = root.AddComponent<Character>();
    auto& marker = engine::GameObject::Create("Marker", &root.transform());
    marker.transform().SetPosition({0.0f, 3.0f, 0.0f});
    marker.AddComponent<engine::SpriteRenderer>().sprite = engine::Sprite::Make("", {20.0f, 20.0f}, 100.0f);
    c._visibilityCheckers = &marker.AddComponent<VisibilityChecker>();
    auto& region = engine::GameObject::Create("Region", &root.transform());
    auto mesh = std::make_shared<engine::Mesh>();
    const float h = side * 0.5f;
    mesh->vertices = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
    mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    region.AddComponent<engine::MeshRenderer>().mesh = mesh;
    region.AddComponent<paint::PaintableMesh>();
    level->currentCharacter = &c;
    return c;
  }
  void Framed() {
    const float deadline = 10.0f;  // simulated seconds
    for (float t = 0.0f; !controller->framed() && t < deadline; t += kStep) Frames(1);
    ASSERT_TRUE(controller->framed());
  }

  LevelManager* level = nullptr;
  engine::Camera* camera = nullptr;
  CameraController* controller = nullptr;
  PlayerZoomControl* control = nullptr;
  engine::GameObject* fit = nullptr;
};

TEST_F(PlayerZoomControlTest, TheWheelZoomsOnceTheFramingIsSetAndFitReturnsToIt) {
  MakeCharacter(0.5f);
  E().input().ViewZoom(1.0f, {540.0f, 960.0f});  // during the start zoom: ignored
  Frames(1);
  EXPECT_FLOAT_EQ(camera->viewZoom, 1.0f);
  Framed();
  const float framing = camera->orthographicSize;
  // Across is the tighter way on a portrait screen: the region is 0.5 of 2 × framing × 9/16.
  EXPECT_NEAR(control->MaxZoom(), 2.0f * framing * 0.5625f / 3.0f / 0.5f, 1e-3f);

  E().input().ViewZoom(2.0f, {540.0f, 960.0f});
  Frames(1);
  EXPECT_NEAR(camera->viewZoom, 1.5625f, 1e-5f);
  EXPECT_EQ(camera->orthographicSize, framing) << "the controller's own size is untouched";
  EXPECT_TRUE(fit->activeSelf());
  E().input().ViewZoom(100.0f, {540.0f, 960.0f});
  Frames(1);
  EXPECT_FLOAT_EQ(camera->viewZoom, control->MaxZoom());

  control->Fit();
  Frames(1);
  EXPECT_FLOAT_EQ(camera->viewZoom, 1.0f);
  EXPECT_EQ(camera->viewPan, Vector2{});
  EXPECT_FALSE(fit->activeSelf());
}

TEST_F(PlayerZoomControlTest, TwoFingersPinchAboutTheirCentreAndPanAsTheyMove) {
  MakeCharacter(0.2f);
  Framed();
  engine::Input::SetMultiTouchEnabled(false);  // as the game has it: one touch strokes
  E().input().PointerDown(1, {440.0f, 960.0f});
  E().input().PointerDown(2, {640.0f, 960.0f});
  Frames(1);  // the fingers land: nothing yet
  EXPECT_FLOAT_EQ(camera->viewZoom, 1.0f);
  E().input().PointerMove(1, {390.0f, 960.0f});
  E().input().PointerMove(2, {690.0f, 960.0f});
  Frames(1);  // 200 px apart become 300: half as close again, about the screen's centre
  EXPECT_NEAR(camera->viewZoom, 1.5f, 1e-4f);
  EXPECT_NEAR(camera->viewPan.x, 0.0f, 1e-4f);

  const float perPixel = 2.0f * camera->orthographicSize / (1.5f * 1920.0f);
  E().input().PointerMove(1, {290.0f, 960.0f});
  E().input().PointerMove(2, {590.0f, 960.0f});
  Frames(1);  // both 100 px left: the picture follows them, the view moves right
  EXPECT_NEAR(camera->viewZoom, 1.5f, 1e-4f);
  EXPECT_NEAR(camera->viewPan.x, 100.0f * perPixel, 1e-4f);

  E().input().PointerUp(1);
  E().input().PointerUp(2);
  Frames(1);
  MakeCharacter(0.2f);  // the next picture
  Frames(1);
  EXPECT_FLOAT_EQ(camera->viewZoom, 1.0f) << "a new picture starts at its framing";
}

}  // namespace
