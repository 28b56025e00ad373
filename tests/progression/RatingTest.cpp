// Asking for a rating between levels, the star panel, and the two outgoing links.

#include "LevelTestSupport.h"

namespace levels_test {
namespace {

// The tests store the level number and any earlier answer before the level starts, then go through
// the level manager or the star panel and read back what changed. While the panel is up the game
// waits: no interstitial is requested and the level number stays put. A star first opens its link
// and about half a second later closes the panel, and the next level follows; closing without a
// star moves on directly. RunThroughReload carries a test across that change of level.
struct AskCase {
  int level;
  int alreadyRate;
  bool asks;
};

class RateDecisionTest : public LevelTest, public ::testing::WithParamInterface<AskCase> {};

// Levels 3 and 6 ask, while 1, 4 and 5 do not. A stored 12 silences level 3 but a stored 11 does
// not, so a nonzero value alone does not count as an answer.
TEST_P(RateDecisionTest, EveryThirdLevelAsksUntilThePlayerHasAnswered) {
  const AskCase c = GetParam();
  SetInt(PrefKeys::SET_LEVEL_NUM, c.level);
  SetInt(PrefKeys::AlreadyRate, c.alreadyRate);
  StartLevel();
  level->ShowRateUsBeforeNextCharacter();
  Seconds(0.5f);  // the loading cover's fade, if the next level was chosen
  EXPECT_EQ(level->rateUsPanel->activeSelf(), c.asks);
  // The two outcomes exclude each other: either the panel holds the game with no interstitial
  // requested, or the level moves on and requests one.
  EXPECT_EQ(RequestCount("interstitial"), c.asks ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, RateDecisionTest,
                         ::testing::Values(AskCase{3, 0, true}, AskCase{4, 0, false}, AskCase{5, 0, false},
                                           AskCase{6, 0, true}, AskCase{3, 12, false}, AskCase{3, 11, true},
                                           AskCase{1, 0, false}));

TEST_F(LevelTest, WithEveryPenEarnedTheCompletionGoesStraightToTheRatingStep) {
  SetInt(PrefKeys::SET_LEVEL_NUM, 3);
  SetInt(PrefKeys::TotalUnlockedPens, 3);
  StartLevel();
  level->OpenPenProgressPanel();
  EXPECT_FALSE(level->penProgressPanel->activeSelf());
  EXPECT_TRUE(level->rateUsPanel->activeSelf());
}

TEST_F(LevelTest, ThreeStarsOpenTheFeedbackMailAndThenTheNextLevel) {
  SetInt(PrefKeys::SET_LEVEL_NUM, 3);
  SetInt(PrefKeys::CHARACTER_ID, 2);
  StartLevel();
  level->ShowRateUsBeforeNextCharacter();
  ASSERT_TRUE(level->rateUsPanel->activeSelf());
  for (const auto& star : rateUs->stars) EXPECT_EQ(star->sprite, rateUs->offStar);

  // Star indexes start at 0, so 2 is the third star: stars 0 to 2 light up and the event reports
  // "3", as text.
  rateUs->OnClick(2);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(rateUs->stars[static_cast<std::size_t>(i)]->sprite, i <= 2 ? rateUs->onStar : rateUs->offStar) << i;
  const auto events = FirebaseEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().name, "rate_us_stars");
  EXPECT_EQ(events.back().parameters, nlohmann::json({{"starscount", "3"}}));

  rateUs->OnClick(4);  // a second star before the panel closes changes nothing
  Frames(8);
  auto& opened = engine::Application::info().openedUrls;
  ASSERT_EQ(opened.size(), 1u);
  // A search limited to position 0 makes this a prefix test, leaving the rest of the subject to
  // its own test.
  EXPECT_EQ(opened[0].rfind("mailto:feedback@larchway.example?subject=", 0), 0u) << opened[0];
  EXPECT_EQ(GetInt(PrefKeys::AlreadyRate), 12);
  EXPECT_TRUE(level->rateUsPanel->activeSelf());

  RunThroughReload();
  EXPECT_EQ(GetInt(PrefKeys::SET_LEVEL_NUM), 4);
  EXPECT_EQ(GetInt(PrefKeys::CHARACTER_ID), 3);
  EXPECT_EQ(RequestCount("interstitial"), 1);
  int starEvents = 0;
  // Counts over the whole run, so the ignored second star must not have been reported either.
  for (const auto& e : FirebaseEvents()) starEvents += e.name == "rate_us_stars" ? 1 : 0;
  EXPECT_EQ(starEvents, 1);
}

TEST_F(LevelTest, FourStarsOpenTheStorePage) {
  SetInt(PrefKeys::SET_LEVEL_NUM, 3);
  StartLevel();
  level->OpenRateUsPanel();
  // Index 3 is the fourth star, the lowest one tested that leads to the store; index 2 leads to
  // the mail.
  rateUs->OnClick(3);
  Frames(8);
  const auto& opened = engine::Application::info().openedUrls;
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=com.larchway.tracepaint");
  EXPECT_EQ(GetInt(PrefKeys::AlreadyRate), 12);
  Seconds(0.5f);
  EXPECT_FALSE(level->rateUsPanel->activeSelf());
}

TEST_F(LevelTest, ClosingWithoutAStarMovesOnAndAsksAgainLater) {
  SetInt(PrefKeys::SET_LEVEL_NUM, 3);
  StartLevel();
  level->OpenRateUsPanel();
  level->CloseRateUsPanel();
  EXPECT_FALSE(level->rateUsPanel->activeSelf());
  RunThroughReload();
  // Getting the -1 default back means no answer was written, so a later third level can ask again.
  EXPECT_EQ(GetInt(PrefKeys::AlreadyRate, -1), -1);
  EXPECT_TRUE(engine::Application::info().openedUrls.empty());
}

// The panel takes one answer per showing, from a star or from "Later", in either order: the
// second answer neither opens anything nor steps the reloaded level on again.
TEST_F(LevelTest, AStarAndLaterWithinHalfASecondStepTheLevelOnce) {
  for (const bool starFirst : {true, false}) {
    SCOPED_TRACE(starFirst ? "star, then Later" : "Later, then star");
    SetInt(PrefKeys::SET_LEVEL_NUM, 3);
    SetInt(PrefKeys::CHARACTER_ID, 2);
    // Both rounds share one store, and an answer left at 12 by the first would keep the panel from
    // opening in the second.
    SetInt(PrefKeys::AlreadyRate, 0);
    engine::Application::info().openedUrls.clear();
    ads_test::ClearShows();
    StartLevel();
    level->ShowRateUsBeforeNextCharacter();
    ASSERT_TRUE(level->rateUsPanel->activeSelf());
    // Keeps hold of the objects that showed the panel, so both answers go to the same showing.
    RateUs* panel = rateUs;
    LevelManager* answered = level;
    if (starFirst) {
      panel->OnClick(4);
      // Two frames are far less than the half second a star takes to close the panel, so "Later"
      // arrives while the star is still pending.
      Frames(2);
      answered->CloseRateUsPanel();
    } else {
      answered->CloseRateUsPanel();
      panel->OnClick(4);
    }
    RunThroughReload();
    Seconds(2.0f);  // well past the star's half second, in the reloaded level
    EXPECT_EQ(GetInt(PrefKeys::SET_LEVEL_NUM), 4);
    EXPECT_EQ(GetInt(PrefKeys::CHARACTER_ID), 3);
    EXPECT_EQ(RequestCount("interstitial"), 1);
    // The first answer decides: a star opens its one link, while "Later" first means the star
    // opens nothing.
    EXPECT_EQ(engine::Application::info().openedUrls.size(), starFirst ? 1u : 0u);
  }
}

TEST_F(LevelTest, TheFeedbackSubjectEscapesEverySpaceAsPercent20) {
  engine::Application::info().version = "1.2";
  engine::Application::info().productName = "Trace Paint";
  StartLevel();
  level->Feedback();
  ASSERT_EQ(engine::Application::info().openedUrls.size(), 1u);
  EXPECT_EQ(engine::Application::info().openedUrls[0],
            "mailto:feedback@larchway.example?subject=User%20Feedback%20%5B1.2%5D%20-%20Trace%20Paint&body=");
}

// A plus in the input becomes %2B, so it cannot be mixed up with an encoded space, and a percent
// sign is itself escaped, turning "%20" into "%2520". Text is escaped byte by byte, so é, two
// bytes in UTF-8, gives %C3%A9.
TEST(MyEscapeURL, FormEncodesUtf8AndWritesSpacesAsPercent20) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (const Case& c :
       {Case{"", ""}, Case{"AZaz09-_.~", "AZaz09-_.~"}, Case{"a b", "a%20b"}, Case{"1+1", "1%2B1"},
        Case{"a + b", "a%20%2B%20b"}, Case{"Trace & Paint", "Trace%20%26%20Paint"}, Case{"[x]/?=", "%5Bx%5D%2F%3F%3D"},
        Case{"\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9"}, Case{"%20", "%2520"}, Case{"line\nbreak", "line%0Abreak"}})
    EXPECT_EQ(LevelManager::MyEscapeURL(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace levels_test
