/*
 * Checks the orthographic camera's conversions between screen and world, and which camera counts
 * as the main one. The conversions run in both directions from one table, and the view's bounds
 * are compared with the converted screen corners. The main camera is looked up again after each
 * change of tag, enabled state or existence.
 */
#include "EngineTestSupport.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Transform.h"

namespace engine::testing {
namespace {

using CameraTest = EngineTest;

TEST_F(CameraTest, ScreenAndWorldPointsRoundTripAndTheCornersBoundTheView) {
  struct Case {
    int width, height;
    float orthographicSize;
    Vector3 cameraPosition;
    Vector3 screen;
    Vector3 world;
  };
  // orthographicSize is half the view's height, and width over height turns it into half the
  // width: 5 × 1080 / 1920 = 2.8125.
  const float portraitHalfWidth = 5.0f * 1080.0f / 1920.0f;
  const float landscapeHalfWidth = 3.0f * 1920.0f / 1080.0f;
  // The screen point's z is its distance in front of the camera: from -10, a distance of 10 lands
  // on 0 and 4 on -6. In the last row 480 is a quarter of the width, halfway from centre to left
  // edge, and 810 is three quarters of the height, so y is 1.5.
  const Case cases[] = {
      {1080, 1920, 5.0f, {1, 2, -10}, {0, 0, 10}, {1 - portraitHalfWidth, -3, 0}},
      {1080, 1920, 5.0f, {1, 2, -10}, {1080, 1920, 10}, {1 + portraitHalfWidth, 7, 0}},
      {1080, 1920, 5.0f, {1, 2, -10}, {540, 960, 10}, {1, 2, 0}},
      {1920, 1080, 3.0f, {0, 0, -10}, {0, 0, 10}, {-landscapeHalfWidth, -3, 0}},
      {1920, 1080, 3.0f, {0, 0, -10}, {1920, 1080, 10}, {landscapeHalfWidth, 3, 0}},
      {1920, 1080, 3.0f, {0, 0, -10}, {480, 810, 4}, {-landscapeHalfWidth / 2, 1.5f, -6}},
  };
  auto& camera = GameObject::Create("camera").AddComponent<Camera>();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " " << ::testing::PrintToString(c.screen));
    // All cases share one camera, so each sets the resolution, size and position anew.
    Screen::SetResolution(c.width, c.height);
    camera.orthographicSize = c.orthographicSize;
    camera.transform().SetPosition(c.cameraPosition);
    EXPECT_THAT(camera.ScreenToWorldPoint(c.screen), IsNear(c.world, 1e-4f));
    // The tolerance is wider because this result is in pixels: at 1920 pixels for 10 units, a
    // world error grows 192 times.
    EXPECT_THAT(camera.WorldToScreenPoint(c.world), IsNear(c.screen, 1e-2f));

    const Bounds view = camera.ViewBounds();
    const Vector3 lowLeft = camera.ScreenToWorldPoint({0, 0, 0});
    const Vector3 upRight = camera.ScreenToWorldPoint({static_cast<float>(c.width), static_cast<float>(c.height), 0});
    // Only x and y are compared, as the corners were converted at distance 0 and their z is the
    // camera's own.
    EXPECT_THAT(view.min().XY(), IsNear(lowLeft.XY(), 1e-4f));
    EXPECT_THAT(view.max().XY(), IsNear(upRight.XY(), 1e-4f));
  }
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  GameObject::Create("side").AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), nullptr);

  auto& go = GameObject::Create("main");
  go.tag = "MainCamera";
  auto& main = go.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), &main);
  main.SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  main.SetEnabled(true);
  Destroy(go);
  // The tick lets a destruction that waits for the end of the frame take place before the checks.
  Tick();
  EXPECT_EQ(Camera::main(), nullptr);
  // The untagged side camera is the one left; it still does not become the main one.
  EXPECT_EQ(Camera::allCameras().size(), 1u);
}

}  // namespace
}  // namespace engine::testing
