// A banner at the bottom of the screen lifts what the game anchored to the bottom above it, and
// only while it shows; a banner elsewhere moves nothing.
#include <gtest/gtest.h>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "presentation/BannerRoom.h"
#include "sdk/AdScreen.h"

namespace {

using engine::Vector2;

// Builds one canvas with a control anchored to the bottom edge and a title anchored to the top, so
// each test can see which of them a banner moves.
class BannerRoomTest : public ::testing::Test {
 protected:
  BannerRoomTest() {  // a 1080 × 1920 screen: the canvas's units are its pixels
    // The ad screen's state is static and outlives a test, so it is reset here and again in the
    // destructor.
    sdk::AdScreen::ResetStatics();
    engine::GameObject& canvas = engine::GameObject::Create("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>().matchWidthOrHeight = 1.0f;
    canvas.AddComponent<presentation::BannerRoom>();
    engine::GameObject& button = engine::GameObject::Create("Done", &canvas.transform());
    control = &button.AddComponent<engine::RectTransform>();
    // Equal anchors pin the control to one point, the middle of the bottom edge, so sizeDelta is
    // its full size of 360 × 60.
    control->anchorMin = control->anchorMax = {0.5f, 0.0f};
    control->anchoredPosition = {0.0f, 40.0f};
    control->sizeDelta = {360.0f, 60.0f};
    engine::GameObject& title = engine::GameObject::Create("Title", &canvas.transform());
    top = &title.AddComponent<engine::RectTransform>();
    top->anchorMin = top->anchorMax = {0.5f, 1.0f};
    top->anchoredPosition = {0.0f, -100.0f};
  }
  ~BannerRoomTest() override { sdk::AdScreen::ResetStatics(); }
  // Tests call this after each change to the ad screen or the component, before reading positions
  // again.
  void Frame() { e.Tick(1.0f / 120.0f); }

  engine::Engine e;
  engine::RectTransform* control = nullptr;
  engine::RectTransform* top = nullptr;
};

TEST_F(BannerRoomTest, ABottomBannerLiftsTheBottomControlsWhileItShows) {
  Frame();
  const float y0 = control->CanvasRect().y, top0 = top->CanvasRect().y;
  // The control's centre sits 40 above the bottom edge and half its height is 30, so its lower
  // edge is at 10.
  EXPECT_FLOAT_EQ(y0, 10.0f);
  struct Case {
    const char* network;
    int position;
    bool collapsible;
    float lift;
  };
  // The position number is read per network: 1 lifts the control for "admob" but not for "max". A
  // collapsible banner needs more room, 180 instead of 100.
  const Case cases[] = {{"max", 7, false, 100.0f}, {"admob", 1, false, 100.0f}, {"admob", 1, true, 180.0f},
                        {"max", 6, false, 100.0f}, {"max", 1, false, 0.0f},     {"admob", 0, false, 0.0f},
                        {"max", 3, false, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.network) + " at " + std::to_string(c.position));
    sdk::AdScreen::Put("banner",
                       {.network = c.network, .kind = "banner", .position = c.position, .collapsible = c.collapsible});
    Frame();
    EXPECT_FLOAT_EQ(control->CanvasRect().y, y0 + c.lift);
    EXPECT_FLOAT_EQ(top->CanvasRect().y, top0) << "what hangs from the top stays";
    // The control's centre: half of the 1080 width, and half of the 60 height above its lower
    // edge. With a lift of 100 that is y = 10 + 100 + 30 = 140.
    const Vector2 middle{540.0f, y0 + c.lift + 30.0f};
    EXPECT_TRUE(control->ContainsScreenPoint(middle)) << "presses find the control where it is drawn";
    sdk::AdScreen::Remove("banner");
    Frame();
    EXPECT_FLOAT_EQ(control->CanvasRect().y, y0) << "back down once the banner is gone";
  }
}

TEST_F(BannerRoomTest, AnMrecIsNoStripAndTheRoomGoesWithTheComponent) {
  // The same network and position as a banner that lifts the control, so only the kind can make
  // the difference.
  sdk::AdScreen::Put("mrec", {.network = "max", .kind = "mrec", .position = 7});
  Frame();
  EXPECT_FLOAT_EQ(control->CanvasRect().y, 10.0f);
  sdk::AdScreen::Put("banner", {.network = "max", .kind = "banner", .position = 7});
  Frame();
  // The control must really be lifted first, 10 + 100, or its return to 10 below would prove
  // nothing.
  ASSERT_FLOAT_EQ(control->CanvasRect().y, 110.0f);
  // The banner stays on the ad screen, so the drop back comes from disabling the component alone.
  control->transform().parent()->gameObject().GetComponent<presentation::BannerRoom>()->SetEnabled(false);
  Frame();
  EXPECT_FLOAT_EQ(control->CanvasRect().y, 10.0f);
}

}  // namespace
