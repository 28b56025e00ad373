// Big buttons in the gallery and the mural scene: every control grows 1.5 times (the gallery's
// cards only while two rows of larger cards hold every mural), none overlaps another or leaves
// the screen, the grown controls still take presses, and off again each is where it was built.

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "prefs/PlayerPrefs.h"
#include "scenes/BigButtonLayout.h"
#include "scenes/MuralTestSupport.h"
#include "scenes/ObjectNames.h"
#include "state/PlayOptions.h"
#include "state/PrefKeys.h"

namespace {

using ControlRects = std::map<std::string, engine::Rect>;

// Every button under `root` (shown or not) in screen pixels, by name.
ControlRects ButtonsUnder(const engine::GameObject& root) {
  ControlRects out;
  for (const engine::Button* b : root.GetComponentsInChildren<engine::Button>(true)) {
    const auto* rt = b->gameObject().GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = rt ? rt->canvas() : nullptr;
    // A button with no RectTransform, or outside a canvas, has no place on the screen, so it is
    // left out of the map instead of being listed with an empty rectangle.
    if (!canvas) continue;
    const engine::Rect r = rt->CanvasRect();
    // CanvasRect is in canvas units, and the scale factor turns them into pixels so the result can
    // be held against engine::Screen. At a factor of 0.5 a button 200 units wide comes out 100
    // pixels wide.
    const float k = canvas->scaleFactor();
    // The name is the key, so of two buttons with one name only the later stays. A scene checked
    // through this map needs distinct button names.
    out[b->gameObject().name()] = {r.x * k, r.y * k, r.width * k, r.height * k};
  }
  return out;
}

// The comparisons are strict, so rectangles that merely touch are apart: one from x 0 to 100 and
// one starting at 100 fail on 100 < 100.
bool Overlapping(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
// Half a pixel of slack on each side absorbs rounding from the canvas scale: against a screen
// starting at 0, a left edge at -0.4 passes and one at -0.6 does not.
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
  return inner.x >= outer.x - 0.5f && inner.x + inner.width <= outer.x + outer.width + 0.5f &&
         inner.y >= outer.y - 0.5f && inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

// The grown rectangles against the built ones: `scale` times as wide and tall (1 for those
// `keeps` names), the `apart` ones clear of each other, all on the screen.
void ExpectGrown(const ControlRects& built, const ControlRects& big, const std::vector<std::string>& apart,
                 const std::function<bool(const std::string&)>& keeps) {
  // Equal sizes are asserted before the lookups, as `built.at(name)` throws for a name that is
  // missing. A failed ASSERT ends this helper only; the calling test goes on.
  ASSERT_EQ(big.size(), built.size());
  const engine::Rect screen{0.0f, 0.0f, static_cast<float>(engine::Screen::width()),
                            static_cast<float>(engine::Screen::height())};
  for (const auto& [name, r] : big) {
    SCOPED_TRACE(name);
    // With a scale of 1.5 a control built 100 pixels wide must now measure 150, within half a
    // pixel; one that `keeps` names must still measure 100.
    const float k = keeps(name) ? 1.0f : PlayOptions::kBigControlScale;
    EXPECT_NEAR(r.width, built.at(name).width * k, 0.5f);
    EXPECT_NEAR(r.height, built.at(name).height * k, 0.5f);
    // Hidden buttons are in the map too, so they must also fit on the screen at their new size.
    EXPECT_TRUE(Inside(r, screen));
  }
  // Each pair is compared once, as j starts after i: three names give three checks. Controls that
  // are meant to lie on one another must be kept out of `apart`.
  for (std::size_t i = 0; i < apart.size(); ++i)
    for (std::size_t j = i + 1; j < apart.size(); ++j)
      EXPECT_FALSE(Overlapping(big.at(apart[i]), big.at(apart[j]))) << apart[i] << " and " << apart[j];
}

// Each button's rectangle as its parent holds it (a banner that comes or goes moves the
// screen rectangles, not these).
struct Held {
  engine::Vector2 anchorMin, anchorMax, position, size;
};
std::map<std::string, Held> HeldUnder(const engine::GameObject& root) {
  // The values are read straight from the transform, so unlike ButtonsUnder no canvas is needed
  // and no scale is applied.
  std::map<std::string, Held> out;
  for (const engine::Button* b : root.GetComponentsInChildren<engine::Button>(true))
    if (const auto* rt = b->gameObject().GetComponent<engine::RectTransform>())
      out[b->gameObject().name()] = {rt->anchorMin, rt->anchorMax, rt->anchoredPosition, rt->sizeDelta};
  return out;
}

void ExpectSame(const std::map<std::string, Held>& a, const std::map<std::string, Held>& b) {
  // With equal sizes, finding each name of `a` in `b` proves that both hold the same buttons.
  ASSERT_EQ(a.size(), b.size());
  for (const auto& [name, h] : a) {
    const Held& o = b.at(name);
    // All four members are Vector2, so one loop over pairs compares eight floats per button. The
    // match is nearly exact, without the half pixel ExpectGrown allows: switching off must bring
    // back the built values, not come close to them.
    for (const auto& [x, y] : {std::pair{h.anchorMin, o.anchorMin}, std::pair{h.anchorMax, o.anchorMax},
                               std::pair{h.position, o.position}, std::pair{h.size, o.size}}) {
      EXPECT_FLOAT_EQ(x.x, y.x) << name;
      EXPECT_FLOAT_EQ(x.y, y.y) << name;
    }
  }
}

// The first three fields set up the screen and the gallery; `cardsGrow` is the outcome expected
// for them.
struct GalleryCase {
  int width, height;
  int murals;
  bool cardsGrow;
};

class BigGalleryTest : public MuralTest, public ::testing::WithParamInterface<GalleryCase> {
 protected:
  // The layout is looked up on each call, so no reference is kept across a scene load. The
  // gameplay scene must already be running with its gallery panel, because nothing here checks for
  // null.
  static scenes::BigButtonLayout& Layout() {
    return *Level()->muralSelectionPanel->GetComponent<scenes::BigButtonLayout>();
  }
  // Setting the option is not enough: frames have to run until the layout reports the new state,
  // and only then are rectangles worth reading. The layout is looked up again each time the
  // condition is tested.
  void Follow(bool on) {
    PlayOptions::Set(PlayOption::BigButtons, on);
    ASSERT_TRUE(E().RunUntil([on] { return Layout().big() == on; }, 5.0f, kStep));
  }
};

TEST_P(BigGalleryTest, TheCardsAndCloseGrowApartAndOnTheScreen) {
  const GalleryCase c = GetParam();
  // The resolution, the mural list and the stored level number are all set before StartScene, so
  // the scene is built from them.
  engine::Screen::SetResolution(c.width, c.height);
  const std::vector<scenes::MuralEntry> five = {{0, "Patchwork", "Patchwork", "m0", "m0_done", "level", 0},
                                                {1, "Target", "Target", "m1", "m1_done", "level", 10},
                                                {2, "Sunburst", "Sunburst", "m2", "m2_done", "level", 15},
                                                {3, "Patchwork", "Again", "m3", "m3_done", "level", 20},
                                                {4, "Sunburst", "Bonus", "m4", "m4_done", "ads", 0}};
  // Takes the first `murals` entries of the list above, so a case may ask for five at most.
  scenes::Config().murals.assign(five.begin(), five.begin() + c.murals);
  prefs::PlayerPrefs::SetInt(PrefKeys::SET_LEVEL_NUM, 40);
  StartScene(scenes::kGameplaySceneName);
  ASSERT_TRUE(player_.OpenGallery());
  Frames(2);
  ASSERT_TRUE(GalleryShowing());
  // Two baselines are taken before the option changes: screen pixels to measure the growth by, and
  // the transform's own values to check the way back.
  const ControlRects built = ButtonsUnder(*Level()->muralSelectionPanel);
  const auto held = HeldUnder(*Level()->muralSelectionPanel);
  Follow(true);
  const ControlRects big = ButtonsUnder(*Level()->muralSelectionPanel);
  // The "Save picture" buttons are not listed as apart, since they lie on their cards; the loop
  // further down checks that they stay inside them.
  std::vector<std::string> apart = {scenes::names::kMuralGalleryClose};
  for (int m = 0; m < c.murals; ++m) apart.push_back(scenes::names::MuralEntry(m));
  // When the cards do not grow, as with five murals at 1080x1920, every button but Close is
  // expected at its built size, "Save picture" included.
  ExpectGrown(built, big, apart,
              [&c](const std::string& name) { return !c.cardsGrow && name != scenes::names::kMuralGalleryClose; });
  // A finished mural's "Save picture" stays on its card.
  for (int m = 0; m < c.murals; ++m)
    EXPECT_TRUE(Inside(big.at(scenes::names::MuralSavePicture(m)), big.at(scenes::names::MuralEntry(m)))) << m;
  // The grown Close takes the press.
  ASSERT_TRUE(player_.CloseGallery());
  EXPECT_FALSE(GalleryShowing());
  // The gallery is opened again before the option goes off, so the values are compared in the
  // state `held` was taken in.
  ASSERT_TRUE(player_.OpenGallery());
  Follow(false);
  ExpectSame(HeldUnder(*Level()->muralSelectionPanel), held);
}

// Five murals appear both on the tall screen, where the cards keep their size, and on the wide
// one, where they grow.
INSTANTIATE_TEST_SUITE_P(Screens, BigGalleryTest,
                         ::testing::Values(GalleryCase{1080, 1920, 3, true}, GalleryCase{1080, 1920, 5, false},
                                           GalleryCase{1280, 720, 5, true}),
                         [](const ::testing::TestParamInfo<GalleryCase>& p) {
                           // Test names must be unique, and two cases share a screen size, so the
                           // mural count is part of the name, as in 1080x1920_5murals.
                           return std::to_string(p.param.width) + "x" + std::to_string(p.param.height) + "_" +
                                  std::to_string(p.param.murals) + "murals";
                         });

class BigMuralSceneTest : public MuralTest, public ::testing::WithParamInterface<engine::Vector2> {};

TEST_P(BigMuralSceneTest, AFinishedMuralsButtonsGrowApartAndTakePresses) {
  engine::Screen::SetResolution(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y));
  // The stored values describe mural 0 as finished before the scene starts. The index given to
  // both Family keys has to match CurrentMural.
  prefs::PlayerPrefs::SetString(PrefKeys::MuralName, "Patchwork");
  prefs::PlayerPrefs::SetInt(PrefKeys::CurrentMural, 0);
  prefs::PlayerPrefs::SetInt(PrefKeys::Family(PrefKeys::PaintingProgression, 0), 20);
  prefs::PlayerPrefs::SetInt(PrefKeys::Family(PrefKeys::MuralArtCompleted, 0), 1);
  StartScene(scenes::kMuralSceneName);
  // The Next button becoming active marks the finished screen, so the built rectangles are
  // measured only after that.
  ASSERT_TRUE(E().RunUntil(
      [] { return ServiceManager::instance->uiManager->NextBtnMuralArt->gameObject().activeSelf(); }, 5.0f, kStep));
  engine::GameObject& canvas = *engine::GameObject::Find("Canvas");
  const ControlRects built = ButtonsUnder(canvas);
  const auto held = HeldUnder(canvas);
  PlayOptions::Set(PlayOption::BigButtons, true);
  // The layout sits on the canvas here, not on a gallery panel, and is checked for null before the
  // waits below use the pointer.
  auto* layout = canvas.GetComponent<scenes::BigButtonLayout>();
  ASSERT_NE(layout, nullptr);
  ASSERT_TRUE(E().RunUntil([layout] { return layout->big(); }, 5.0f, kStep));
  const ControlRects big = ButtonsUnder(canvas);
  namespace names = scenes::names;
  // The finished mural's screen: Back, Replay and Next (Fit shows only when zoomed, under Back).
  ExpectGrown(built, big, {names::kBackButton, names::kReplayMuralButton, names::kNextMuralButton},
              [](const std::string&) { return false; });
  // Fit and CompleteButton are compared with Back alone, so an overlap with Replay or Next would
  // not be reported for them.
  EXPECT_FALSE(Overlapping(big.at(names::kBackButton), big.at(names::kFitButton)));
  EXPECT_FALSE(Overlapping(big.at("CompleteButton"), big.at(names::kBackButton)));
  PlayOptions::Set(PlayOption::BigButtons, false);
  ASSERT_TRUE(E().RunUntil([layout] { return !layout->big(); }, 5.0f, kStep));
  ExpectSame(HeldUnder(canvas), held);
  // Grown again, Next still takes the player back to the levels.
  PlayOptions::Set(PlayOption::BigButtons, true);
  // This is the last use of `layout`: the press on Next leaves the scene that owns it.
  ASSERT_TRUE(E().RunUntil([layout] { return layout->big(); }, 5.0f, kStep));
  ASSERT_TRUE(player_.Tap(names::kNextMuralButton));
  EXPECT_TRUE(E().RunUntil([] { return ActiveScene() == scenes::kGameplaySceneName; }, 10.0f, kStep));
}

INSTANTIATE_TEST_SUITE_P(Screens, BigMuralSceneTest,
                         ::testing::Values(engine::Vector2{1080.0f, 1920.0f}, engine::Vector2{1280.0f, 720.0f}),
                         [](const ::testing::TestParamInfo<engine::Vector2>& p) {
                           // The casts keep the name to whole numbers: std::to_string on a float
                           // gives 1080.000000, and a dot is not allowed in a test name.
                           return std::to_string(static_cast<int>(p.param.x)) + "x" +
                                  std::to_string(static_cast<int>(p.param.y));
                         });

}  // namespace
