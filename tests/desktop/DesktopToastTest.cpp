// Toasts drawn over the frame, and the key that cycles the simulated reachability.

#include "DesktopTestSupport.h"
#include "android/ToastQueue.h"
#include "engine/Application.h"

namespace desktop::testing {
namespace {

class DesktopToastTest : public OffscreenTest {
 protected:
  void SetUp() override {
    // The base SetUp has to come first: it makes the temporary folder whose path Open hands to the
    // backend.
    OffscreenTest::SetUp();
    // The queue is reached through static calls and outlives a single test, so a toast left by an
    // earlier test would otherwise show up here.
    android::ToastQueue::Clear();
    Open();
  }
  void TearDown() override {
    android::ToastQueue::Clear();
    OffscreenTest::TearDown();
  }
  // Pixels of the band where toasts sit (bottom centre) of the toast's grey, and white ones.
  std::pair<int, int> DarkAndWhiteInToastBand() {
    int dark = 0, white = 0;
    // Every second pixel is enough: 22 rows by 80 columns give 1760 samples.
    for (int y = 36; y < 80; y += 2)
      for (int x = 20; x < kWidth - 20; x += 2) {
        const engine::Rgba8 p = At(x, y);
        // The lower bound keeps a black background from counting as the toast's grey.
        if (p.r > 20 && p.r < 50 && p.g > 20 && p.g < 50 && p.b > 20 && p.b < 50) ++dark;
        if (p.r > 200 && p.g > 200 && p.b > 200) ++white;
      }
    return {dark, white};
  }
};

TEST_F(DesktopToastTest, AQueuedToastIsDrawnAtTheBottomCentreOneAtATime) {
  Frame();
  // Counted before anything is queued, so that what the frame already shows is not taken for the
  // toast.
  const auto [darkBefore, whiteBefore] = DarkAndWhiteInToastBand();
  android::ToastQueue::Push({"Logs Enabled", false});
  android::ToastQueue::Push({"No Internet Connection!", true});
  Frame();
  ASSERT_TRUE(backend.toasts().current());
  EXPECT_EQ(backend.toasts().current()->text, "Logs Enabled");
  EXPECT_EQ(android::ToastQueue::Waiting(), 1u) << "the second waits its turn";
  const auto [dark, white] = DarkAndWhiteInToastBand();
  EXPECT_EQ(darkBefore, 0);
  EXPECT_GT(dark, 50) << "a dark grey box";
  EXPECT_GT(white, whiteBefore) << "white text in it";
  EXPECT_EQ(backend.toasts().shownCount(), 1u);
}

TEST_F(DesktopToastTest, F9CyclesTheReachabilityLanCarrierNone) {
  engine.app().internetReachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F9;
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    // No frame is needed between presses, as HandleEvent changes the reachability itself. From
    // LAN, three presses go through the whole cycle and end at LAN again.
    backend.HandleEvent(key, engine, nullptr);
    seen.push_back(engine::ReachabilityName(engine.app().internetReachability));
  }
  EXPECT_THAT(seen, ::testing::ElementsAre("carrier", "none", "lan"));
  EXPECT_EQ(engine::ParseReachability("carrier"), engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  // A name that is not known gives no value rather than a default.
  EXPECT_EQ(engine::ParseReachability("wifi"), std::nullopt);
}

}  // namespace
}  // namespace desktop::testing
