// The ad screen as a viewer uses it: presses reach the network's controls only when they may.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "sdk/AdScreen.h"

namespace {

using sdk::AdControl;
using sdk::AdScreen;

// Publishes items on the static AdScreen under string keys, presses their controls as a viewer
// would, and counts the callbacks that get through. State is shared by the whole process, so the
// fixture resets it both before and after each test. The tests also cover the consent form, the
// change count that tells a reader whether the items moved, and the viewing mode, which outlives a
// Clear.
class AdScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { AdScreen::ResetStatics(); }
  void TearDown() override { AdScreen::ResetStatics(); }
};

TEST_F(AdScreenTest, TheCloseControlWorksOnlyOnceItIsUp) {
  int closes = 0, clicks = 0;
  AdScreen::Put("ad", {.network = "admob", .kind = "interstitial", .fullScreen = true, .closeAfter = 5.0},
                {.close = [&] { ++closes; }, .click = [&] { ++clicks; }});
  // A close callback was given, but the item is not closable yet, so the press is refused and
  // closes stays 0. Click has no such condition.
  EXPECT_FALSE(AdScreen::Press("ad", AdControl::Close));
  EXPECT_TRUE(AdScreen::Press("ad", AdControl::Click));
  EXPECT_FALSE(AdScreen::Press("ad", AdControl::Collapse)) << "no collapse control was given";
  AdScreen::Modify("ad", [](sdk::AdOnScreen& item) { item.closable = true; });
  EXPECT_TRUE(AdScreen::Press("ad", AdControl::Close));
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(AdScreen::FullScreen()->key, "ad");
  AdScreen::Remove("ad");
  EXPECT_FALSE(AdScreen::Press("ad", AdControl::Close));
  EXPECT_FALSE(AdScreen::FullScreenShowing());
}

TEST_F(AdScreenTest, RepublishingWithoutControlsKeepsThemAndAControlMayPublish) {
  int clicks = 0;
  AdScreen::Put("banner", {.network = "max", .kind = "banner"}, {.click = [&] {
                  ++clicks;
                  AdScreen::Put("landing", {.network = "max", .kind = "landing"});  // no deadlock
                }});
  // This second Put brings new item data and no controls. The position becomes 7, while the click
  // callback from the first Put still answers the press below.
  AdScreen::Put("banner", {.network = "max", .kind = "banner", .position = 7});
  EXPECT_TRUE(AdScreen::Press("banner", AdControl::Click));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(AdScreen::Find("banner")->position, 7);
  EXPECT_TRUE(AdScreen::Find("landing").has_value());
}

TEST_F(AdScreenTest, TheConsentFormIsAnsweredOnce) {
  std::map<int, bool> got;
  int answers = 0;
  AdScreen::ShowConsentForm({{1, 2, 3}}, [&](const std::map<int, bool>& granted) {
    got = granted;
    ++answers;
  });
  ASSERT_TRUE(AdScreen::ConsentForm().has_value());
  EXPECT_EQ(AdScreen::ConsentForm()->purposes.size(), 3u);
  EXPECT_TRUE(AdScreen::AnswerConsentForm({{1, true}, {2, false}, {3, true}}));
  // The first answer took the form down, so this one is refused and the callback does not run
  // again: answers stays 1 and got keeps the first choices.
  EXPECT_FALSE(AdScreen::AnswerConsentForm({}));
  EXPECT_FALSE(AdScreen::ConsentForm().has_value());
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(got, (std::map<int, bool>{{1, true}, {2, false}, {3, true}}));
}

TEST_F(AdScreenTest, EveryChangeToTheItemsMovesTheChangeCount) {
  std::uint64_t seen = AdScreen::Changes();
  // Compares the count with the one last seen and then remembers it, so each call reports only
  // what happened since the call before.
  const auto moved = [&] {
    const std::uint64_t now = AdScreen::Changes();
    const bool different = now != seen;
    seen = now;
    return different;
  };
  AdScreen::Put("banner", {.network = "max", .kind = "banner"});
  EXPECT_TRUE(moved()) << "put";
  AdScreen::Modify("banner", [](sdk::AdOnScreen& item) { item.collapsible = true; });
  EXPECT_TRUE(moved()) << "modify";
  // The key is unknown, so the function is not applied and the count stays put.
  AdScreen::Modify("missing", [](sdk::AdOnScreen& item) { item.collapsible = true; });
  EXPECT_FALSE(moved()) << "nothing to modify";
  EXPECT_EQ(AdScreen::Current().size(), 1u);
  EXPECT_FALSE(moved()) << "reading changes nothing";
  AdScreen::Remove("banner");
  EXPECT_TRUE(moved()) << "remove";
  AdScreen::Remove("banner");
  EXPECT_FALSE(moved()) << "nothing to remove";
  AdScreen::Put("banner", {.network = "max", .kind = "banner"});
  // The result is dropped on purpose: the call absorbs the Put above, so the next check measures
  // Clear alone.
  moved();
  AdScreen::Clear();
  EXPECT_TRUE(moved()) << "clear";
}

TEST_F(AdScreenTest, ViewingNamesReadBackAndClearKeepsTheMode) {
  for (auto v : {sdk::AdViewing::Timed, sdk::AdViewing::Viewer, sdk::AdViewing::Instant})
    EXPECT_EQ(sdk::ParseAdViewing(sdk::ToString(v)), v);
  // An unknown name gives an empty optional, not some default mode.
  EXPECT_FALSE(sdk::ParseAdViewing("sim").has_value());
  AdScreen::SetViewing(sdk::AdViewing::Viewer);
  AdScreen::Clear();
  EXPECT_EQ(AdScreen::Viewing(), sdk::AdViewing::Viewer);
}

}  // namespace
