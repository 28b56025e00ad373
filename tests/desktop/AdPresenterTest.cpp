// The ads drawn over the frame take the presses meant for them: the game hears none of those,
// and the networks' controls run once per press.
#include <map>

#include "DesktopTestSupport.h"
#include "desktop/AdLayout.h"
#include "engine/Input.h"
#include "sdk/AdScreen.h"

namespace desktop::testing {
namespace {

using sdk::AdScreen;

// Builds a left-button event at a window pixel, with y counted down from the top. The fractions
// are cut off, so 50.9 becomes 50.
SDL_Event Mouse(Uint32 type, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = static_cast<int>(x);
  e.button.y = static_cast<int>(y);
  e.button.timestamp = SDL_GetTicks();
  return e;
}

class AdPresenterTest : public OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    // The ads live in static state that outlasts a fixture, so it is reset on both sides of each
    // test. The callbacks the tests register capture their locals by reference, and those are gone
    // once the body returns.
    AdScreen::ResetStatics();
  }
  void TearDown() override {
    AdScreen::ResetStatics();
    OffscreenTest::TearDown();
  }
  // A click at window pixel (x, y), origin top-left, then a frame; whether the game saw a press.
  bool Click(float x, float y) {
    backend.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, x, y), engine, nullptr);
    Frame();
    // Read between the two frames, while the press is the newest input. After the release and its
    // frame the answer would describe a later state.
    const bool gameSawIt = engine.input().GetMouseButtonDown(0);
    backend.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, x, y), engine, nullptr);
    Frame();
    return gameSawIt;
  }
  AdScreenLayout Layout() const { return backend.ads().Layout(); }
};

TEST_F(AdPresenterTest, ABannerTakesItsOwnClicksAndTheGameKeepsTheRest) {
  Open();
  int clicks = 0;
  AdScreen::Put("max/banner", {.network = "max", .kind = "banner", .position = 7}, {.click = [&] { ++clicks; }});
  Frame();
  // Copied out, because Layout() returns a temporary.
  const PixelRect strip = Layout().views.at(0).body;
  EXPECT_FALSE(Click(strip.x + strip.width / 2, strip.y + strip.height / 2));
  EXPECT_EQ(clicks, 1);
  // Window y grows downwards, so subtracting 3 lands three pixels above the strip's top edge.
  EXPECT_TRUE(Click(strip.x + strip.width / 2, strip.y - 3.0f)) << "above the strip is the game's";
  EXPECT_EQ(clicks, 1);
  // The strip is drawn in its colour at the bottom, and the frame above it is the game's.
  EXPECT_THAT(At(5, 2), IsRgb(engine::Rgba8{245, 237, 199, 255}, 3));
  // At counts y up from the bottom, unlike Click: y = 2 above is inside the strip, while the
  // middle of the frame is the game's, black because no camera was made.
  EXPECT_THAT(At(kWidth / 2, kHeight / 2), IsRgb(engine::Rgba8{0, 0, 0, 255}, 3));
}

TEST_F(AdPresenterTest, AFullScreenAdTakesEveryPressAndClosesOnlyByItsControlOnceUp) {
  Open();
  int closes = 0, clicks = 0;
  AdScreen::Put("admob/rewarded",
                {.network = "admob", .kind = "rewarded", .fullScreen = true, .closeAfter = 15.0, .rewardAfter = 15.0},
                {.close = [&] { ++closes; }, .click = [&] { ++clicks; }});
  Frame();
  // An assertion that stops the test, since the next line dereferences the full-screen layout.
  ASSERT_TRUE(backend.ads().Covering());
  // Kept for all the presses below: the same pixel counts as the panel before the ad is closable
  // and as the close control afterwards.
  const PixelRect close = Layout().fullScreen->close;
  EXPECT_FALSE(Click(close.x + close.width / 2, close.y + close.height / 2));
  EXPECT_EQ(closes, 0) << "the close control is not up yet";
  EXPECT_EQ(clicks, 1) << "a press on the panel is a click on the ad";
  // Sets the flags directly instead of waiting out the 15 seconds. No frame runs before the next
  // press.
  AdScreen::Modify("admob/rewarded", [](sdk::AdOnScreen& ad) { ad.closable = ad.rewardEarned = true; });
  EXPECT_FALSE(Click(close.x + close.width / 2, close.y + close.height / 2));
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(clicks, 1);
  // A press that starts on the close control and ends elsewhere presses nothing.
  backend.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, close.x + 2, close.y + 2), engine, nullptr);
  backend.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, kWidth / 2.0f, kHeight / 2.0f), engine, nullptr);
  Frame();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(engine.input().GetMouseButtonUp(0));
  EXPECT_THAT(At(kWidth / 2, kHeight - 20), IsRgb(engine::Rgba8{23, 26, 33, 255}, 3)) << "the panel covers the game";
}

TEST_F(AdPresenterTest, AnAdThatAppearsUnderAHeldPressLetsTheGameGo) {
  Open();
  // Sent while no ad is up, so the press belongs to the game.
  backend.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100), engine, nullptr);
  Frame();
  ASSERT_EQ(engine.input().touchCount(), 1);
  AdScreen::Put("max/interstitial", {.network = "max", .kind = "interstitial", .fullScreen = true});
  Frame();
  // No mouse-up has been sent yet, so the release the game sees after the next frame comes from
  // the ad's arrival.
  backend.PumpEvents(engine, nullptr);
  Frame();
  EXPECT_TRUE(engine.input().GetMouseButtonUp(0)) << "the game's press ends when the ad comes";
  Frame();
  EXPECT_EQ(engine.input().touchCount(), 0);
  backend.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 100, 100), engine, nullptr);
  Frame();
  EXPECT_FALSE(engine.input().GetMouseButtonUp(0)) << "the release after the ad came is not the game's";
}

TEST_F(AdPresenterTest, TheConsentFormAnswersWhatTheViewerChose) {
  Open();
  struct Case {
    const char* answer;
    bool toggleFirst;
    std::map<int, bool> expected;
  };
  // The first toggle belongs to id 1 and starts off, so save after a toggle grants only 1. Accept
  // and reject override the toggle: reject leaves 1 refused although it was switched on.
  const Case cases[] = {{"save", true, {{1, true}, {3, false}, {7, false}}},
                        {"save", false, {{1, false}, {3, false}, {7, false}}},
                        {"accept", true, {{1, true}, {3, true}, {7, true}}},
                        {"reject", true, {{1, false}, {3, false}, {7, false}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.answer) + (c.toggleFirst ? " after a toggle" : ""));
    // Empty until the callback runs, which tells an unanswered form from one answered with an
    // empty map.
    std::optional<std::map<int, bool>> got;
    AdScreen::ShowConsentForm({{1, 3, 7}}, [&](const std::map<int, bool>& granted) { got = granted; });
    Frame();
    const ConsentFormLayout form = *Layout().consentForm;
    EXPECT_FALSE(Click(1.0f, 1.0f)) << "outside the card: the game still hears nothing";
    if (c.toggleFirst) Click(form.toggles[0].box.x + 2, form.toggles[0].box.y + 2);
    // Refers into the local copy of the layout, so it stays valid after the answer takes the form
    // down.
    const PixelRect& answer = std::string(c.answer) == "save"     ? form.save
                              : std::string(c.answer) == "accept" ? form.acceptAll
                                                                  : form.rejectAll;
    EXPECT_FALSE(Click(answer.x + 2, answer.y + 2));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, c.expected);
    // The form must be gone before the next case shows its own.
    EXPECT_FALSE(AdScreen::ConsentForm().has_value());
    EXPECT_FALSE(backend.ads().Covering());
  }
}

// A form opened again starts from the saved answers: saving at once keeps them.
TEST_F(AdPresenterTest, AReopenedFormStartsFromTheSavedAnswers) {
  Open();
  std::optional<std::map<int, bool>> got;
  sdk::ConsentFormOnScreen reopened{{1, 3, 7}};
  // Mixed answers, so neither accepting all, rejecting all nor starting with every toggle off
  // could pass for them.
  reopened.saved = {{1, false}, {3, true}, {7, true}};
  AdScreen::ShowConsentForm(reopened, [&](const std::map<int, bool>& granted) { got = granted; });
  Frame();
  EXPECT_EQ(backend.ads().consentChoices(), reopened.saved);
  const ConsentFormLayout form = *Layout().consentForm;
  EXPECT_FALSE(Click(form.save.x + 2, form.save.y + 2));
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(*got, reopened.saved);
}

}  // namespace
}  // namespace desktop::testing
