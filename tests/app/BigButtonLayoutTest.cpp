// Big buttons on the first shipped level, in a portrait and a wide screen: the settings toggle
// turns them on at once; every control of the play canvas and of the screens over it is then
// 1.5 times as wide and as tall (the few a portrait screen has no room for excepted, by name),
// no two controls shown together overlap, none lies on the picture or off the screen, and the
// left-handed layout still mirrors them; off again, every control is back where it was built.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ShippedLevelFixture.h"
#include "audio/SettingsButtonScript.h"
#include "core/CameraController.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Renderers.h"
#include "progression/LevelManager.h"
#include "scenes/BigButtonLayout.h"
#include "scenes/HandedLayout.h"
#include "state/PlayOptions.h"

namespace {

using Rects = std::map<std::string, engine::Rect>;

// The controls shown together on one screen, by path or by path prefix (ending in '/').
const std::vector<std::string> kTopBar = {"Canvas/PenButton",  "Canvas/GalleryButton",    "Canvas/SettingsButton",
                                          "Canvas/SkipButton", "Canvas/SkipVideoCaption", "Canvas/FitButton"};
const std::vector<std::vector<std::string>> kScreens = {
    {"Canvas/ColorsPallet/"},
    {"Canvas/UndoButton", "Canvas/ColourButton", "Canvas/FindButton", "Canvas/CompleteButton"},
    {"Canvas/KeepOrClearPanel/"},
    {"Overlay/CompleteScreen/"},
    {"Overlay/PenProgressPanel/"},
    {"Overlay/PenSelectionPanel/"},
    {"Overlay/SettingPanel/"},
    {"Overlay/RateUsPanel/"},
};

bool Matches(const std::string& path, const std::string& pattern) {
  return pattern.back() == '/' ? path.starts_with(pattern) : path == pattern;
}
bool MatchesAny(const std::string& path, const std::vector<std::string>& patterns) {
  return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& p) { return Matches(path, p); });
}

class BigButtonLayoutTest : public ShippedLevelFixture, public ::testing::WithParamInterface<engine::Vector2> {
 protected:
  void SetUp() override {
    engine::Screen::SetResolution(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y));
    ASSERT_TRUE(E().RunUntil([] { return Camera() && Camera()->framed(); }, 30.0f)) << "the level never framed";
  }

  static CameraController* Camera() {
    LevelManager* level = LevelManager::Current();
    return level ? level->cameraController.Get() : nullptr;
  }
  static scenes::BigButtonLayout& Layout() {
    return *engine::GameObject::Find("Canvas")->GetComponent<scenes::BigButtonLayout>();
  }
  static scenes::HandedLayout& Handed() {
    return *engine::GameObject::Find("Canvas")->GetComponent<scenes::HandedLayout>();
  }
  static bool Wide() { return GetParam().x > GetParam().y; }
  // Waits until both layouts show the options as stored.
  void Settle() {
    ASSERT_TRUE(E().RunUntil(
        [] {
          return Layout().big() == PlayOptions::On(PlayOption::BigButtons) &&
                 Handed().leftHanded() == PlayOptions::On(PlayOption::LeftHanded);
        },
        10.0f));
    Frames(1);  // the camera reframes after the layout's update
  }

  static std::string PathOf(const engine::GameObject& go) {
    const engine::Transform* parent = go.transform().parent();
    return parent ? PathOf(parent->gameObject()) + "/" + go.name() : go.name();
  }
  // Every pressable control of both canvases, shown or not, and the skip button's caption, in
  // screen pixels (origin bottom-left).
  static Rects Controls() {
    Rects out;
    for (const char* name : {"Canvas", "Overlay"}) {
      const engine::GameObject* canvas = engine::GameObject::Find(name);
      EXPECT_NE(canvas, nullptr) << name;
      if (!canvas) continue;
      std::vector<const engine::GameObject*> objects;
      for (const engine::Button* b : canvas->GetComponentsInChildren<engine::Button>(true))
        objects.push_back(&b->gameObject());
      if (const engine::Transform* caption = canvas->transform().Find("SkipVideoCaption"))
        objects.push_back(&caption->gameObject());
      for (const engine::GameObject* go : objects) {
        const auto* rt = go->GetComponent<engine::RectTransform>();
        if (rt && rt->canvas()) out[PathOf(*go)] = OnScreen(*rt);
      }
    }
    return out;
  }
  // The picture's rectangle on the screen: every shown mesh of the character through the camera.
  static engine::Rect Picture() {
    const engine::Camera* camera = engine::Camera::main();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const engine::MeshRenderer* m :
         LevelManager::Current()->currentCharacter->gameObject().GetComponentsInChildren<engine::MeshRenderer>(false)) {
      if (!m->mesh || !m->enabled()) continue;
      const engine::Bounds b = m->bounds();
      for (const engine::Vector3 corner : {b.min(), b.max()}) {
        const engine::Vector3 p = camera->WorldToScreenPoint(corner);
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
      }
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
  // An element's rectangle in screen pixels, found by its path under a canvas.
  static engine::Rect ScreenRect(const char* canvasName, const char* path) {
    const engine::Transform* t = engine::GameObject::Find(canvasName)->transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    if (!t) return {};
    return OnScreen(*t->gameObject().GetComponent<engine::RectTransform>());
  }
  // A rectangle of a canvas in screen pixels.
  static engine::Rect OnScreen(const engine::RectTransform& rt) {
    const engine::Rect r = rt.CanvasRect();
    const float k = rt.canvas()->scaleFactor();
    return {r.x * k, r.y * k, r.width * k, r.height * k};
  }
  static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  }

  // No two controls of a screen overlap; none of the play canvas (but Fit, shown only when the
  // player has zoomed in) or of the completion screen lies on the picture; all are on the screen.
  static void ExpectLaidOut(const Rects& controls) {
    const engine::Rect picture = Picture();
    ASSERT_GT(picture.width, 0.0f);
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    for (const auto& [path, r] : controls) {
      SCOPED_TRACE(path);
      EXPECT_GE(r.x, -0.5f);
      EXPECT_LE(r.x + r.width, width + 0.5f);
      EXPECT_GE(r.y, -0.5f);
      EXPECT_LE(r.y + r.height, height + 0.5f);
      const bool overPicture =
          (path.starts_with("Canvas/") && path != "Canvas/FitButton") || path.starts_with("Overlay/CompleteScreen/");
      if (overPicture) {
        EXPECT_FALSE(Overlap(r, picture));
      }
    }
    // The completion screen's "Well done!" stays clear of the top bar's title and name.
    const engine::Rect wellDone = ScreenRect("Overlay", "CompleteScreen/WellDone");
    EXPECT_FALSE(Overlap(wellDone, ScreenRect("Canvas", "LevelLabel")));
    EXPECT_FALSE(Overlap(wellDone, ScreenRect("Canvas", "CharacterName")));
    for (const std::vector<std::string>& screen : kScreens) {
      std::vector<std::string> shown = screen;
      if (screen.front().starts_with("Canvas/")) shown.insert(shown.end(), kTopBar.begin(), kTopBar.end());
      for (auto a = controls.begin(); a != controls.end(); ++a) {
        if (!MatchesAny(a->first, shown)) continue;
        for (auto b = std::next(a); b != controls.end(); ++b)
          if (MatchesAny(b->first, shown)) {
            EXPECT_FALSE(Overlap(a->second, b->second)) << a->first << " and " << b->first;
          }
      }
    }
  }

  // Controls that keep their size with big buttons on: the pen cards are larger than any grown
  // button already; a portrait screen has no room for two columns of larger settings toggles or
  // for five larger stars.
  static bool KeepsItsSize(const std::string& path) {
    if (path.starts_with("Overlay/PenSelectionPanel/PenCard")) return true;
    return !Wide() && (path.starts_with("Overlay/SettingPanel/") || path.starts_with("Overlay/RateUsPanel/Star"));
  }

  static bool Mirrored(const std::string& path) {
    return MatchesAny(path, {"Canvas/PenButton", "Canvas/GalleryButton", "Canvas/SettingsButton", "Canvas/SkipButton",
                             "Canvas/SkipVideoCaption", "Canvas/ColorsPallet/"});
  }
};

TEST_P(BigButtonLayoutTest, EveryControlGrowsClearOfTheOthersAndThePictureOnBothHands) {
  const Rects normal = Controls();
  ASSERT_GT(normal.size(), 30u);
  ExpectLaidOut(normal);

  // The settings toggle turns the option on and says so.
  engine::Transform* toggleObject = engine::GameObject::Find("Overlay")->transform().Find("SettingPanel/Big buttons");
  ASSERT_NE(toggleObject, nullptr);
  auto* toggle = toggleObject->gameObject().GetComponent<SettingsButtonScript>();
  ASSERT_NE(toggle, nullptr);
  toggle->OnButtonClickResponse();
  EXPECT_TRUE(PlayOptions::On(PlayOption::BigButtons));
  ASSERT_TRUE(toggle->stateText);
  EXPECT_EQ(toggle->stateText->text, "Big buttons: On");
  Settle();
  EXPECT_EQ(Layout().wide(), Wide());
  const Rects big = Controls();
  ASSERT_EQ(big.size(), normal.size());
  for (const auto& [path, r] : big) {
    SCOPED_TRACE(path);
    if (path == "Canvas/SkipVideoCaption") continue;  // words under a button, grown below
    const engine::Rect& before = normal.at(path);
    const float k = KeepsItsSize(path) ? 1.0f : PlayOptions::kBigControlScale;
    EXPECT_NEAR(r.width, before.width * k, 0.5f);
    EXPECT_NEAR(r.height, before.height * k, 0.5f);
  }
  ExpectLaidOut(big);
  const auto* caption = engine::GameObject::Find("SkipVideoCaption")->GetComponent<engine::Text>();
  EXPECT_FLOAT_EQ(caption->fontSize, 28.0f * PlayOptions::kBigControlScale);

  // Left-handed too: the mirrored controls change sides at their larger size.
  PlayOptions::Set(PlayOption::LeftHanded, true);
  Settle();
  const Rects left = Controls();
  const float width = static_cast<float>(engine::Screen::width());
  for (const auto& [path, r] : left) {
    SCOPED_TRACE(path);
    const engine::Rect& right = big.at(path);
    EXPECT_NEAR(r.x, Mirrored(path) ? width - right.x - right.width : right.x, 0.5f);
    EXPECT_NEAR(r.y, right.y, 0.5f);
    EXPECT_NEAR(r.width, right.width, 0.5f);
  }
  ExpectLaidOut(left);

  // Off again, in either order with the left hand: every control where it was built.
  PlayOptions::Set(PlayOption::BigButtons, false);
  Settle();
  for (const auto& [path, r] : Controls()) {
    const engine::Rect& right = normal.at(path);
    EXPECT_NEAR(r.x, Mirrored(path) ? width - right.x - right.width : right.x, 0.01f) << path;
    EXPECT_NEAR(r.width, right.width, 0.01f) << path;
  }
  PlayOptions::Set(PlayOption::LeftHanded, false);
  Settle();
  const Rects back = Controls();
  for (const auto& [path, r] : back) {
    const engine::Rect& was = normal.at(path);
    EXPECT_NEAR(r.x, was.x, 0.01f) << path;
    EXPECT_NEAR(r.y, was.y, 0.01f) << path;
    EXPECT_NEAR(r.width, was.width, 0.01f) << path;
    EXPECT_NEAR(r.height, was.height, 0.01f) << path;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, BigButtonLayoutTest,
                         ::testing::Values(engine::Vector2{1080.0f, 1920.0f}, engine::Vector2{1280.0f, 720.0f}),
                         [](const auto& screen) {
                           return std::to_string(static_cast<int>(screen.param.x)) + "x" +
                                  std::to_string(static_cast<int>(screen.param.y));
                         });

}  // namespace
