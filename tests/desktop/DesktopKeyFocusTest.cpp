// The keyboard's focus in the window: Tab and Shift+Tab among the buttons a click could press,
// Enter pressing the focused one as a click does, and the focus dropping with its button.

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "desktop/DesktopTestSupport.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace desktop::testing {
namespace {

using engine::Vector2;

SDL_Event KeyWith(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat ? 1 : 0;
  e.key.timestamp = SDL_GetTicks();
  return e;
}

// A screen of buttons in canvas units equal to the 200 × 400 pixels, made out of reading order:
// a top row of three (the middle one a little off the row's line), a wide one below, one at the
// bottom; and buttons Tab must pass over: switched off, inactive, off the screen, see-through,
// and one under a panel.
class DesktopKeyFocusTest : public OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    Open();
    canvas = &engine::GameObject::Create("canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>().referenceResolution = {200.0f, 400.0f};
    Make("top right", {160.0f, 370.0f});
    Make("bottom", {50.0f, 50.0f});
    Make("top left", {40.0f, 370.0f});
    Make("second row", {100.0f, 300.0f}, {120.0f, 40.0f});
    Make("top middle", {100.0f, 374.0f});
    Make("switched off", {150.0f, 50.0f}).interactable = false;
    Make("inactive", {150.0f, 120.0f}).gameObject().SetActive(false);
    Make("off screen", {260.0f, 200.0f});
    Make("see-through", {40.0f, 200.0f}).gameObject().GetComponent<engine::Image>()->color.a = 0.0f;
    Make("under the panel", {150.0f, 200.0f});
    panel = &MakeObject("panel", {150.0f, 200.0f}, {80.0f, 80.0f});
    panel->AddComponent<engine::Image>().color = engine::Color::White();
    backend.beforePersonPress = [this] { ++personPresses; };
    Frame();
  }

  engine::GameObject& MakeObject(const std::string& name, Vector2 centre, Vector2 size) {
    auto& go = engine::GameObject::Create(name, &canvas->transform());
    auto& rt = go.AddComponent<engine::RectTransform>();
    rt.anchorMin = rt.anchorMax = Vector2{0.0f, 0.0f};
    rt.anchoredPosition = centre;
    rt.sizeDelta = size;
    return go;
  }
  engine::Button& Make(const std::string& name, Vector2 centre, Vector2 size = {40.0f, 40.0f}) {
    auto& go = MakeObject(name, centre, size);
    go.AddComponent<engine::Image>().color = engine::Color{0.2f, 0.4f, 0.8f, 1.0f};
    auto& button = go.AddComponent<engine::Button>();
    button.onClick.Add([this, name] { ++clicks[name]; });
    return button;
  }

  void Press(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    backend.HandleEvent(KeyWith(SDL_KEYDOWN, key, mod), engine, nullptr);
    backend.HandleEvent(KeyWith(SDL_KEYUP, key, mod), engine, nullptr);
    Frame();
  }
  std::string Focused() {
    engine::Button* b = backend.FocusedButton(engine);
    return b ? b->gameObject().name() : "(none)";
  }
  // The names focused by `count` presses of Tab (Shift+Tab with `mod`).
  std::vector<std::string> Walk(int count, Uint16 mod = KMOD_NONE) {
    std::vector<std::string> seen;
    for (int i = 0; i < count; ++i) {
      Press(SDLK_TAB, mod);
      seen.push_back(Focused());
    }
    return seen;
  }

  engine::GameObject* canvas = nullptr;
  engine::GameObject* panel = nullptr;
  std::map<std::string, int> clicks;
  int personPresses = 0;
};

TEST_F(DesktopKeyFocusTest, TabWalksTheReachableButtonsInReadingOrderAndWraps) {
  EXPECT_EQ(Focused(), "(none)") << "nothing has the focus before a Tab";
  EXPECT_THAT(Walk(6),
              ::testing::ElementsAre("top left", "top middle", "top right", "second row", "bottom", "top left"));
  EXPECT_THAT(Walk(2, KMOD_LSHIFT), ::testing::ElementsAre("bottom", "second row"));
  Press(SDLK_ESCAPE);
  EXPECT_EQ(Focused(), "(none)");
  EXPECT_THAT(Walk(1, KMOD_RSHIFT), ::testing::ElementsAre("bottom")) << "Shift+Tab from no focus starts at the end";
  // Once the panel goes, the button under it can be reached; the order takes it in its row.
  panel->SetActive(false);
  Press(SDLK_ESCAPE);
  EXPECT_THAT(Walk(5), ::testing::ElementsAre("top left", "top middle", "top right", "second row", "under the panel"));
  // Ctrl+Tab and Alt+Tab are not the focus's.
  Press(SDLK_TAB, KMOD_LCTRL);
  Press(SDLK_TAB, KMOD_LALT);
  EXPECT_EQ(Focused(), "under the panel");
  EXPECT_TRUE(clicks.empty()) << "moving the focus presses nothing";
  EXPECT_EQ(engine.input().touchCount(), 0);
}

TEST_F(DesktopKeyFocusTest, EnterPressesTheFocusedButtonOnceAsAClickWould) {
  Walk(2);
  ASSERT_EQ(Focused(), "top middle");
  backend.HandleEvent(KeyWith(SDL_KEYDOWN, SDLK_RETURN), engine, nullptr);
  Frame();
  EXPECT_TRUE(engine.input().GetMouseButtonDown(0)) << "the press is the game's pointer, as the mouse's is";
  EXPECT_EQ(engine.input().mousePosition(), (Vector2{100.0f, 374.0f})) << "at the middle of the button";
  backend.HandleEvent(KeyWith(SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE, true), engine, nullptr);  // held: repeats
  backend.HandleEvent(KeyWith(SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE, true), engine, nullptr);
  Frame();
  EXPECT_TRUE(clicks.empty()) << "a button is clicked on release, as with the mouse";
  backend.HandleEvent(KeyWith(SDL_KEYUP, SDLK_RETURN), engine, nullptr);
  Frame();
  EXPECT_TRUE(engine.input().GetMouseButtonUp(0));
  EXPECT_EQ(clicks, (std::map<std::string, int>{{"top middle", 1}})) << "that button once, nothing else";
  EXPECT_EQ(personPresses, 1) << "whoever else held the pointer was asked to let go";
  EXPECT_EQ(Focused(), "top middle") << "the focus stays for the next press";

  // The keypad's Enter does the same, and the mouse cannot take the pointer while it is held.
  backend.HandleEvent(KeyWith(SDL_KEYDOWN, SDLK_KP_ENTER), engine, nullptr);
  SDL_Event mouse{};
  mouse.type = SDL_MOUSEBUTTONDOWN;
  mouse.button.button = SDL_BUTTON_LEFT;
  mouse.button.x = 40;
  mouse.button.y = 30;  // over "top left"
  backend.HandleEvent(mouse, engine, nullptr);
  mouse.type = SDL_MOUSEBUTTONUP;
  backend.HandleEvent(mouse, engine, nullptr);
  backend.HandleEvent(KeyWith(SDL_KEYUP, SDLK_KP_ENTER), engine, nullptr);
  Frame();
  EXPECT_EQ(clicks, (std::map<std::string, int>{{"top middle", 2}}));
  EXPECT_EQ(Focused(), "(none)") << "the mouse's press took the focus away";

  // With no focus Enter holds the pen at the screen's middle, as before.
  backend.HandleEvent(KeyWith(SDL_KEYDOWN, SDLK_RETURN), engine, nullptr);
  Frame();
  EXPECT_TRUE(engine.input().GetMouseButton(0));
  EXPECT_EQ(engine.input().mousePosition(), (Vector2{kWidth / 2.0f, kHeight / 2.0f}));
  backend.HandleEvent(KeyWith(SDL_KEYUP, SDLK_RETURN), engine, nullptr);
  Frame();
  EXPECT_TRUE(engine.input().GetMouseButtonUp(0));
  EXPECT_EQ(clicks, (std::map<std::string, int>{{"top middle", 2}}));
}

TEST_F(DesktopKeyFocusTest, TheFocusDropsWhenItsButtonGoesOrCannotBePressed) {
  struct Case {
    const char* what;
    std::function<void(engine::Button&)> take;
  };
  engine::GameObject* cover = &MakeObject("cover", {100.0f, 200.0f}, {200.0f, 400.0f});
  cover->AddComponent<engine::Image>().color = engine::Color{0.0f, 0.0f, 0.0f, 0.5f};
  cover->SetActive(false);
  const std::vector<Case> cases = {
      {"switched off", [](engine::Button& b) { b.interactable = false; }},
      {"hidden", [](engine::Button& b) { b.gameObject().SetActive(false); }},
      {"covered by a dimmer", [cover](engine::Button&) { cover->SetActive(true); }},
      {"destroyed", [](engine::Button& b) { engine::Destroy(b.gameObject()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cover->SetActive(false);
    Press(SDLK_ESCAPE);
    Walk(1);
    engine::Button* focused = backend.FocusedButton(engine);
    ASSERT_NE(focused, nullptr);
    c.take(*focused);
    Frame();  // the frame draws: the ring's button is looked at again
    EXPECT_EQ(Focused(), "(none)");
    backend.HandleEvent(KeyWith(SDL_KEYDOWN, SDLK_RETURN), engine, nullptr);
    backend.HandleEvent(KeyWith(SDL_KEYUP, SDLK_RETURN), engine, nullptr);
    Frame();
    EXPECT_TRUE(clicks.empty()) << "Enter presses nothing that has gone";
  }
  // A pen key or a finger takes the focus as the mouse does.
  for (const SDL_Keycode pen : {SDLK_SPACE, SDLK_LEFT}) {
    Walk(1);
    ASSERT_NE(Focused(), "(none)");
    Press(pen);
    EXPECT_EQ(Focused(), "(none)") << SDL_GetKeyName(pen);
  }
  Walk(1);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 3;
  backend.HandleEvent(finger, engine, nullptr);
  EXPECT_EQ(Focused(), "(none)");
}

// The ring is the window's, drawn over the frame around the focused button: a bright band between
// two dark ones, so it shows on light and dark ground; the scene gains no object for it.
TEST_F(DesktopKeyFocusTest, TheRingIsDrawnAroundTheFocusedButtonOnly) {
  // White ground behind everything, so the dark bands have something to show against.
  auto& ground = engine::GameObject::Create("ground");
  ground.AddComponent<engine::RectTransform>();
  ground.AddComponent<engine::Canvas>().sortingOrder = -1;
  ground.AddComponent<engine::CanvasScaler>().referenceResolution = {200.0f, 400.0f};
  auto& white = engine::GameObject::Create("white", &ground.transform());
  white.AddComponent<engine::RectTransform>().StretchToParent();
  auto& paper = white.AddComponent<engine::Image>();
  paper.color = engine::Color::White();
  paper.raycastTarget = false;
  const int objects = engine.activeScene().objectCount();
  // The button "bottom" spans x 30..70, y 30..70; the ring's bands lie 1.5..7.5 pixels outside.
  const auto bright = [](engine::Rgba8 p) { return p.r > 200 && p.g > 150 && p.b < 90; };
  const auto dark = [](engine::Rgba8 p) { return p.r < 60 && p.g < 60 && p.b < 60; };
  Frame();
  EXPECT_FALSE(bright(At(25, 50)));
  EXPECT_FALSE(dark(At(23, 50)));
  Walk(5);
  ASSERT_EQ(Focused(), "bottom");
  Frame();
  for (const auto& [x, y] : {std::pair{25, 50}, std::pair{75, 50}, std::pair{50, 25}, std::pair{50, 75}})
    EXPECT_TRUE(bright(At(x, y))) << "the bright band at " << x << ", " << y;
  EXPECT_TRUE(dark(At(23, 50)) || dark(At(22, 50))) << "the dark band outside it";
  EXPECT_FALSE(bright(At(50, 50))) << "the button itself is not painted over";
  EXPECT_FALSE(bright(At(25, 300))) << "no ring around the others";
  EXPECT_EQ(engine.activeScene().objectCount(), objects);
  Press(SDLK_ESCAPE);
  EXPECT_FALSE(bright(At(25, 50))) << "the ring goes with the focus";
}

// Vector art keeps its shape inside a box of another shape: the ring goes round the picture.
TEST_F(DesktopKeyFocusTest, TheRingFollowsAVectorPictureNarrowerThanItsBox) {
  {
    std::ofstream svg(dir / "wide.svg");
    svg << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 100" width="200" height="100">)"
        << R"(<rect width="200" height="100" fill="#3366cc"/></svg>)";
  }
  engine::Button& wide = Make("wide", {100.0f, 120.0f}, {80.0f, 80.0f});  // the picture shows at y 100..140
  wide.gameObject().GetComponent<engine::Image>()->sprite = engine::Sprite::Make("wide", {200.0f, 100.0f});
  const auto bright = [](engine::Rgba8 p) { return p.r > 200 && p.g > 150 && p.b < 90; };
  Walk(5);
  ASSERT_EQ(Focused(), "wide");
  Frame();
  EXPECT_TRUE(bright(At(100, 144))) << "above the picture";
  EXPECT_TRUE(bright(At(100, 95))) << "below the picture";
  EXPECT_FALSE(bright(At(100, 164))) << "not round the empty part of its box";
  EXPECT_TRUE(bright(At(55, 120))) << "the box's full width is the picture's";
}

}  // namespace
}  // namespace desktop::testing
