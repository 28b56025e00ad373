// The game under a full-screen ad: paused with its clock frozen and audio held while the ad is
// up, then, on the frame after it goes, the ad's steps before the resume. Against the ads manager
// on the simulated networks, so the resume's app-open request meets the manager's real timers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsFixture.h"
#include "app/FullScreenAdPause.h"
#include "engine/GameObject.h"

namespace ads_test {
namespace {

std::vector<std::string> g_events;

class PauseRecorder : public engine::Component {
 public:
  void OnApplicationPause(bool paused) override { g_events.push_back(paused ? "pause" : "resume"); }
  const char* TypeName() const override { return "PauseRecorder"; }
};

class FullScreenAdPauseTest : public AdsFixture {
 protected:
  void SetUp() override { g_events.clear(); }
  // Launches with rewarded videos watched for 8 s, longer than the app-open delay (5 s).
  void LaunchWithLongVideos() {
    const nlohmann::json longVideo = {{"rewarded", {{"watch_ms", 8000}}}};
    Launch({{"admob", longVideo}, {"max", longVideo}});
    engine::GameObject::Create("Recorder").AddComponent<PauseRecorder>();
    ASSERT_TRUE(WarmUp(E(), *ads));
    Seconds(1.0f);
  }
  // Steps fixed frames, watching after each, until `done` or 20 s of real time.
  bool Play(FullScreenAdPause& pause, const std::function<bool()>& done) {
    return E().RunUntil(
        [&] {
          pause.Watch();
          return done();
        },
        20.0f, kStep);
  }
};

TEST_F(FullScreenAdPauseTest, TheGameStandsStillUnderTheAdAndResumesAfterItsReward) {
  LaunchWithLongVideos();
  FullScreenAdPause pause(E());
  ASSERT_TRUE(ads->ShowRewarded([] { g_events.emplace_back("reward"); }, "rewarded"));
  ASSERT_TRUE(Play(pause, [&] { return pause.paused(); }));
  const double gameTime = E().clock().time, realTime = E().clock().unscaledTime;
  EXPECT_TRUE(E().audioSuspended);
  EXPECT_EQ(g_events, std::vector<std::string>{"pause"});
  ASSERT_TRUE(Play(pause, [&] { return !sdk::AdScreen::FullScreenShowing(); })) << "the video closes by itself";
  EXPECT_DOUBLE_EQ(E().clock().time, gameTime) << "the game clock stood still under the ad";
  EXPECT_GE(E().clock().unscaledTime - realTime, 7.9) << "real time, and the services, ran on";
  EXPECT_TRUE(pause.paused()) << "the frame after the ad drains its steps first";
  ASSERT_TRUE(Play(pause, [&] { return !pause.paused(); }));
  EXPECT_EQ(g_events, (std::vector<std::string>{"pause", "reward", "resume"}));
  EXPECT_FALSE(E().clock().frozen);
  EXPECT_FALSE(E().audioSuspended);
  Seconds(0.5f);
  EXPECT_GT(E().clock().time, gameTime) << "the game clock runs again";
}

// The resume asks for an app-open ad; the manager extended its timer just before the video, and
// the frozen clock keeps it from running out. Had the clock run through the video, the resume
// would show one: the case without the pause, resumed by hand, says the test can tell.
TEST_F(FullScreenAdPauseTest, NoAppOpenAdOnTheResumeAfterAVideo) {
  for (const bool paused : {true, false}) {
    SCOPED_TRACE(paused ? "paused under the ad" : "clock running under the ad");
    prefs::PlayerPrefs::DeleteAll();
    LaunchWithLongVideos();
    FullScreenAdPause pause(E());
    ASSERT_TRUE(ads->ShowRewarded([] {}, "rewarded"));
    if (paused) {
      ASSERT_TRUE(Play(pause, [&] { return pause.paused(); }));
      ASSERT_TRUE(Play(pause, [&] { return !pause.paused(); }));
    } else {
      ASSERT_TRUE(RunUntil([] { return !sdk::AdScreen::FullScreenShowing(); }, 20.0f));
      Frames(1);
      E().SetApplicationPaused(true);
      E().SetApplicationPaused(false);
    }
    Frames(3);
    EXPECT_EQ(Shows("app_open"), paused ? 0 : 1);
  }
}

}  // namespace
}  // namespace ads_test
