// Toasts drawn over the frame, and the key that cycles the simulated reachability.

#include "DesktopTestSupport.h"
#include "android/ToastQueue.h"
#include "desktop/DesktopBackend.h"
#include "desktop/SceneDrawer.h"
#include "desktop/ToastOverlay.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"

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

// The toast overlay on its own, drawing on an off-screen target of the test's size with a clock
// of the test's own, over the controls of a canvas of the engine (not drawn: only their places
// count).
class ToastPlacementTest : public OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    android::ToastQueue::Clear();
    engine.screenWidth = kWidth;
    engine.screenHeight = kHeight;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(surface_);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_TRUE(renderer_);
    drawer_ = std::make_unique<SceneDrawer>(renderer_, std::vector<std::string>{dir.string()}, kRegularFont, kBoldFont,
                                            PaintTextureUploader::Mode::Snapshot);
    auto& canvasObject = engine::GameObject::Create("canvas");
    canvasObject.AddComponent<engine::RectTransform>();
    canvas_ = &canvasObject.AddComponent<engine::Canvas>();
    canvasObject.AddComponent<engine::CanvasScaler>().referenceResolution = {kWidth, kHeight};
  }
  void TearDown() override {
    drawer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    android::ToastQueue::Clear();
    OffscreenTest::TearDown();
  }
  engine::GameObject& AddButton(engine::Vector2 centre, engine::Vector2 size) {
    auto& go = engine::GameObject::Create("button", &canvas_->transform());
    auto& rt = go.AddComponent<engine::RectTransform>();
    rt.anchorMin = rt.anchorMax = engine::Vector2{0.0f, 0.0f};
    rt.anchoredPosition = centre;
    rt.sizeDelta = size;
    go.AddComponent<engine::Button>();
    return go;
  }
  // Draws the overlay at `nowMs` over white; the rows (engine y, from the bottom) of the middle
  // column that show the toast's dark box.
  std::vector<int> DrawToastRows(std::uint32_t nowMs) {
    SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 255);
    SDL_RenderClear(renderer_);
    drawer_->painter().SetTargetSize(kWidth, kHeight);
    overlay_.Draw(*drawer_, kWidth, kHeight, nowMs);
    SDL_RenderFlush(renderer_);
    std::vector<int> rows;
    for (int row = 0; row < kHeight; ++row) {
      const auto* p = static_cast<const std::uint8_t*>(surface_->pixels) + row * surface_->pitch + (kWidth / 2) * 4;
      if (p[0] < 60 && p[1] < 60 && p[2] < 60) rows.push_back(kHeight - 1 - row);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
  }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SceneDrawer> drawer_;
  engine::Canvas* canvas_ = nullptr;
  ToastOverlay overlay_;
};

// A toast covers no control: over a button or rows of them at the bottom centre (the completion
// screen's Next and keep controls, the gallery's Close) it stands just above them all; with the
// bottom clear it keeps its place; and a control that comes under it meanwhile moves it off.
TEST_F(ToastPlacementTest, AToastCoversNoControl) {
  struct Case {
    const char* what;
    std::vector<std::pair<engine::Vector2, engine::Vector2>> buttons;  // centre, size
    int lowest;                                                        // where the box's bottom may be
  };
  const Case cases[] = {
      {"no control", {}, kHeight / 10},
      {"one button at the bottom centre", {{{100.0f, 50.0f}, {120.0f, 40.0f}}}, 70},
      {"two rows of them",
       {{{100.0f, 45.0f}, {100.0f, 40.0f}}, {{60.0f, 95.0f}, {70.0f, 30.0f}}, {{140.0f, 95.0f}, {70.0f, 30.0f}}},
       110},
      {"a button away from the bottom", {{{100.0f, 300.0f}, {120.0f, 40.0f}}}, kHeight / 10},
  };
  std::uint32_t now = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<engine::GameObject*> made;
    for (const auto& [centre, size] : c.buttons) made.push_back(&AddButton(centre, size));
    android::ToastQueue::Push({"Picture saved to a place", true});
    const std::vector<int> rows = DrawToastRows(now);
    ASSERT_GT(rows.size(), 10u) << "a toast box in the middle column";
    for (const auto& [centre, size] : c.buttons)
      for (const int y : rows)
        EXPECT_FALSE(std::abs(static_cast<float>(y) - centre.y) < size.y / 2)
            << "the toast's row " << y << " crosses the button at " << centre.y;
    EXPECT_GE(rows.front(), c.lowest);
    EXPECT_LE(rows.front(), c.lowest + 12) << "the nearest clear place to the bottom centre";
    for (engine::GameObject* go : made) go->SetActive(false);  // gone from the screen
    now += 4000;                                               // the toast has had its time
    DrawToastRows(now);
  }

  // A control that comes under the toast while it is shown moves it off.
  android::ToastQueue::Push({"Picture saved to a place", true});
  const std::vector<int> before = DrawToastRows(now);
  ASSERT_FALSE(before.empty());
  AddButton({100.0f, static_cast<float>(before[before.size() / 2])}, {120.0f, 30.0f});
  const std::vector<int> after = DrawToastRows(now + 100);
  ASSERT_FALSE(after.empty());
  EXPECT_GT(after.front(), before[before.size() / 2] + 15) << "the toast stands above the new button";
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
