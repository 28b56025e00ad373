// Where the ads go in the window and what a press hits, without a window.
#include <gtest/gtest.h>

#include "desktop/AdLayout.h"

namespace desktop {
namespace {

using Kind = AdHit::Kind;
constexpr int kW = 720, kH = 1280;
// On 720 x 1280 one dp comes to 4/3 of a pixel: 50 dp must equal 100 of the canvas's 1920 units,
// which is 66.7 of the 1280 pixels.
const float kDp = sdk::AdDensity(kW, kH);

// The key is what a hit reports back, so tests that press on several ads give them different keys.
sdk::AdOnScreen View(const char* network, const char* kind, int position, const char* key) {
  sdk::AdOnScreen item{.network = network, .kind = kind, .position = position};
  item.key = key;
  return item;
}

// Sets closable by hand, because no clock runs here: closeAfter alone does not bring the close
// control up.
sdk::AdOnScreen FullScreen(bool closable) {
  sdk::AdOnScreen item{.network = "max", .kind = "interstitial", .fullScreen = true, .closeAfter = 5.0};
  item.closable = closable;
  item.key = "max/interstitial";
  return item;
}

// A position number means something only together with its network: 1 is the bottom for admob but
// the top centre for max. On this window the MREC is 400 x 333.3 pixels, so centred it starts at
// (160, 473.3) and at the bottom right at (320, 946.7), with y growing downwards.
TEST(AdLayoutTest, ViewsSitAtTheirNetworksPositions) {
  struct Case {
    sdk::AdOnScreen item;
    PixelRect body;
  };
  const float strip = 50.0f * kDp, mw = 300.0f * kDp, mh = 250.0f * kDp;
  const Case cases[] = {
      {View("admob", "banner", 1, "a"), {0, kH - strip, kW, strip}},           // Bottom
      {View("admob", "banner", 0, "a"), {0, 0, kW, strip}},                    // Top
      {View("max", "banner", 7, "m"), {0, kH - strip, kW, strip}},             // BottomCenter
      {View("max", "banner", 1, "m"), {0, 0, kW, strip}},                      // TopCenter
      {View("max", "mrec", 3, "r"), {(kW - mw) / 2, (kH - mh) / 2, mw, mh}},   // Centered
      {View("max", "mrec", 8, "r"), {kW - mw, kH - mh, mw, mh}},               // BottomRight
      {View("max", "mrec", 42, "r"), {(kW - mw) / 2, (kH - mh) / 2, mw, mh}},  // unknown: centre
      {View("admob", "banner", 6, "a"), {0, (kH - strip) / 2, kW, strip}},     // Center
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item.network + " " + c.item.kind + " at " + std::to_string(c.item.position));
    const AdScreenLayout layout = AdScreenLayout::Of({c.item}, std::nullopt, kW, kH);
    // Stops the test before views[0] is read from an empty list.
    ASSERT_EQ(layout.views.size(), 1u);
    const PixelRect& b = layout.views[0].body;
    EXPECT_FLOAT_EQ(b.x, c.body.x);
    EXPECT_FLOAT_EQ(b.y, c.body.y);
    EXPECT_FLOAT_EQ(b.width, c.body.width);
    EXPECT_FLOAT_EQ(b.height, c.body.height);
    EXPECT_FALSE(layout.views[0].collapse.has_value());
    EXPECT_FALSE(layout.Modal());
  }
}

TEST(AdLayoutTest, TheBannerIsFiftyDpTallWhichIsWhatTheGameLeavesFreeAtTheBottom) {
  // On a 9:16 screen the game's 1920-high canvas leaves 100 of its units.
  for (const auto& [w, h] : {std::pair{1080, 1920}, std::pair{720, 1280}, std::pair{540, 960}}) {
    const std::vector<sdk::AdOnScreen> items{View("max", "banner", 7, "m"), View("max", "mrec", 8, "r")};
    const AdScreenLayout layout = AdScreenLayout::Of(items, std::nullopt, w, h);
    // Turns window pixels into canvas units: at 720 x 1280 the strip is 66.7 pixels, and 66.7 *
    // 1920 / 1280 = 100.
    EXPECT_NEAR(layout.views[0].body.height * 1920.0f / static_cast<float>(h), 100.0f, 0.01f) << w << "x" << h;
    // The MREC also touches the bottom but is 250 dp tall, so counting it would give 333 pixels
    // instead of 67 at 720 x 1280.
    EXPECT_FLOAT_EQ(sdk::BottomBannerPixels(items, w, h), layout.views[0].body.height) << "the MREC is not a strip";
  }
  // A banner at the top takes nothing from the bottom.
  EXPECT_EQ(sdk::BottomBannerPixels({View("admob", "banner", 0, "top")}, 720, 1280), 0.0f);
}

TEST(AdLayoutTest, ACollapsibleBannerIsTallerWithItsCollapseControlFacingTheGame) {
  sdk::AdOnScreen bottom = View("admob", "banner", 1, "c");
  bottom.collapsible = true;
  sdk::AdOnScreen top = View("admob", "banner", 0, "t");
  top.collapsible = true;
  const AdScreenLayout b = AdScreenLayout::Of({bottom}, std::nullopt, kW, kH);
  ASSERT_TRUE(b.views[0].collapse.has_value());
  EXPECT_GT(b.views[0].body.height, 50.0f * kDp);
  EXPECT_FLOAT_EQ(b.views[0].body.y + b.views[0].body.height, kH);
  // The control's lower edge meets the strip's upper edge, which puts it on the side of the game.
  EXPECT_FLOAT_EQ(b.views[0].collapse->y + b.views[0].collapse->height, b.views[0].body.y) << "just above the strip";
  const AdScreenLayout t = AdScreenLayout::Of({top}, std::nullopt, kW, kH);
  EXPECT_FLOAT_EQ(t.views[0].collapse->y, t.views[0].body.y + t.views[0].body.height) << "just below the strip";
  // The press goes one pixel inside the corner, so the test does not depend on which edges count
  // as part of the rectangle.
  const PixelRect& c = *b.views[0].collapse;
  EXPECT_EQ(b.HitTest(c.x + 1, c.y + 1), (AdHit{Kind::Collapse, "c"}));
  EXPECT_EQ(b.HitTest(kW / 2.0f, kH - 2.0f), (AdHit{Kind::Click, "c"}));
}

TEST(AdLayoutTest, PressesHitTheTopmostAdAndLeaveTheRestToTheGame) {
  const sdk::AdOnScreen banner = View("max", "banner", 7, "banner");
  const sdk::AdOnScreen mrec = View("max", "mrec", 8, "mrec");
  const AdScreenLayout views = AdScreenLayout::Of({banner, mrec}, std::nullopt, kW, kH);
  // (718, 1278) lies in both rectangles: the banner spans the full width from y 1213.3 down, and
  // the MREC runs from (320, 946.7) to the corner. The later item in the list wins.
  EXPECT_EQ(views.HitTest(kW - 2.0f, kH - 2.0f), (AdHit{Kind::Click, "mrec"})) << "the MREC lies over the banner";
  EXPECT_EQ(views.HitTest(2.0f, kH - 2.0f), (AdHit{Kind::Click, "banner"}));
  // x = 2 is left of the MREC, so this press can meet neither ad. A default AdHit means that no ad
  // was hit.
  EXPECT_EQ(views.HitTest(2.0f, kH - 50.0f * kDp - 1.0f), AdHit{}) << "just above the strip is the game's";
  EXPECT_EQ(views.HitTest(kW / 2.0f, kH / 2.0f), AdHit{});

  // A full-screen ad takes every press: a click until the close control is up, then the ×.
  const AdScreenLayout waiting = AdScreenLayout::Of({banner, FullScreen(false)}, std::nullopt, kW, kH);
  ASSERT_TRUE(waiting.Modal());
  // Taken from this layout and pressed again in the closable one below, so the control must have
  // the same place before and after it comes up.
  const PixelRect close = waiting.fullScreen->close;
  EXPECT_GT(close.x, kW / 2.0f) << "top right";
  EXPECT_LT(close.y, kH / 4.0f);
  EXPECT_EQ(waiting.HitTest(close.x + 2, close.y + 2), (AdHit{Kind::Click, "max/interstitial"}));
  EXPECT_EQ(waiting.HitTest(2.0f, kH - 2.0f), (AdHit{Kind::Click, "max/interstitial"})) << "not the banner below";
  const AdScreenLayout closable = AdScreenLayout::Of({FullScreen(true)}, std::nullopt, kW, kH);
  EXPECT_EQ(closable.HitTest(close.x + 2, close.y + 2), (AdHit{Kind::Close, "max/interstitial"}));
  EXPECT_EQ(closable.HitTest(kW / 2.0f, kH / 2.0f), (AdHit{Kind::Click, "max/interstitial"}));
}

TEST(AdLayoutTest, TheConsentFormIsModalWithARowPerPurposeAndThreeAnswers) {
  // The ids have gaps, so a row's index cannot stand in for its purpose: row 4 must report 7.
  const sdk::ConsentFormOnScreen form{{1, 2, 3, 4, 7, 9, 10}};
  // Portrait, landscape and a very small window: seven rows and the answers have to fit even into
  // 400 pixels of height.
  for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{1280, 720}, std::pair{200, 400}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    // The full-screen ad is passed along with the form to show that the form gets the presses
    // first.
    const AdScreenLayout layout = AdScreenLayout::Of({FullScreen(true)}, form, w, h);
    ASSERT_TRUE(layout.consentForm.has_value());
    const ConsentFormLayout& f = *layout.consentForm;
    ASSERT_EQ(f.toggles.size(), form.purposes.size());
    EXPECT_GE(f.card.x, 0.0f);
    EXPECT_GE(f.card.y, 0.0f);
    EXPECT_LE(f.card.y + f.card.height, static_cast<float>(h)) << "the answers stay inside the window";
    for (std::size_t i = 0; i < f.toggles.size(); ++i) {
      const PixelRect& t = f.toggles[i].box;
      EXPECT_EQ(layout.HitTest(t.x + 1, t.y + 1), (AdHit{Kind::Toggle, {}, form.purposes[i]}));
      if (i > 0) {
        EXPECT_GE(t.y, f.toggles[i - 1].box.y + f.toggles[i - 1].box.height) << "rows do not overlap";
      }
    }
    EXPECT_GE(f.acceptAll.y, f.toggles.back().box.y + f.toggles.back().box.height);
    EXPECT_EQ(layout.HitTest(f.acceptAll.x + 1, f.acceptAll.y + 1), AdHit{Kind::AcceptAll});
    EXPECT_EQ(layout.HitTest(f.rejectAll.x + 1, f.rejectAll.y + 1), AdHit{Kind::RejectAll});
    EXPECT_EQ(layout.HitTest(f.save.x + 1, f.save.y + 1), AdHit{Kind::Save});
    // The answers stand from left to right as accept, reject, save, without overlapping.
    EXPECT_LE(f.acceptAll.x + f.acceptAll.width, f.rejectAll.x);
    EXPECT_LE(f.rejectAll.x + f.rejectAll.width, f.save.x);
    // The full-screen ad alone would answer Click here. Blocked shows that the form also holds
    // back presses outside its card.
    EXPECT_EQ(layout.HitTest(1.0f, 1.0f), AdHit{Kind::Blocked}) << "over the full-screen ad, outside the card";
  }
}

}  // namespace
}  // namespace desktop
