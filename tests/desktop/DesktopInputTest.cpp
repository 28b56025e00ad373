/*
 * Feeds hand-made SDL events to the backend and checks what the engine's input then reports. The
 * usual path is an event into HandleEvent, then Frame, which ticks the engine and draws, then a
 * look at engine.input(): presses and lifts are read after a Frame, so most steps are followed by
 * one. Mouse, pen keys and the first finger all show up in the same input state, and several tests
 * depend on who holds pointer 0 at that moment. Expected positions are in engine pixels, with y
 * growing upwards from the bottom of the 200 × 400 screen.
 */
#include "DesktopTestSupport.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Graphic.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "haptics/Haptics.h"

namespace desktop::testing {
namespace {

using engine::Vector2;

// Takes x and y in window pixels as SDL gives them, with y growing downwards from the top.
SDL_Event MouseButton(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  // SDL marks mouse events made up from touches with SDL_TOUCH_MOUSEID here; 0 makes this one a
  // mouse's own.
  e.button.which = 0;
  e.button.x = x;
  e.button.y = y;
  e.button.timestamp = SDL_GetTicks();
  return e;
}
SDL_Event MouseMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.timestamp = SDL_GetTicks();
  return e;
}
// SDL gives finger positions as fractions of the window, 0 to 1, with y downwards, so these are
// not pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.timestamp = SDL_GetTicks();
  return e;
}

// The zeroed event leaves the modifiers empty and the repeat flag at 0, so a key-down counts as a
// fresh press.
SDL_Event Key(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.timestamp = SDL_GetTicks();
  return e;
}

using DesktopInputTest = OffscreenTest;

// Space and Enter hold pointer 0 down at the screen's middle as the mouse button would; the arrows
// drag it while held (an arrow alone holds it too); letting go of every key lifts it.
TEST_F(DesktopInputTest, TheKeysHoldAndSteerThePenLikeTheMouse) {
  Open();
  const Vector2 middle{kWidth / 2.0f, kHeight / 2.0f};
  // The speed is in screen heights per second, so the step is kSpeed × 400 × 0.1, or 40 × kSpeed
  // pixels on both axes.
  const float step = desktop::KeyPlay::kSpeed * kHeight * 0.1f;  // a tenth of a second's drag
  for (const SDL_Keycode hold : {SDLK_SPACE, SDLK_RETURN}) {
    SCOPED_TRACE(SDL_GetKeyName(hold));
    backend.HandleEvent(Key(SDL_KEYDOWN, hold), engine, nullptr);
    Frame();
    EXPECT_TRUE(engine.input().GetMouseButtonDown(0));
    EXPECT_EQ(engine.input().mousePosition(), middle);
    backend.HandleEvent(Key(SDL_KEYDOWN, SDLK_RIGHT), engine, nullptr);
    backend.HandleEvent(Key(SDL_KEYDOWN, SDLK_UP), engine, nullptr);
    // The drag's time is passed in by hand; Frame adds no drag of its own, which is why the exact
    // comparison below holds.
    backend.SteerWithKeys(engine, 0.1f);
    Frame();
    EXPECT_TRUE(engine.input().GetMouseButton(0));
    EXPECT_EQ(engine.input().mousePosition(), (Vector2{middle.x + step, middle.y + step}));
    // Right and Up go up before Left goes down, so the next drag is to the left alone: x returns
    // to the middle while y keeps its step.
    backend.HandleEvent(Key(SDL_KEYUP, SDLK_RIGHT), engine, nullptr);
    backend.HandleEvent(Key(SDL_KEYUP, SDLK_UP), engine, nullptr);
    backend.HandleEvent(Key(SDL_KEYDOWN, SDLK_LEFT), engine, nullptr);
    backend.SteerWithKeys(engine, 0.1f);
    // Left is let go before the frame, but the hold key is still down, so the pen stays pressed
    // until that key is released.
    backend.HandleEvent(Key(SDL_KEYUP, SDLK_LEFT), engine, nullptr);
    Frame();
    EXPECT_EQ(engine.input().mousePosition(), (Vector2{middle.x, middle.y + step}));
    backend.HandleEvent(Key(SDL_KEYUP, hold), engine, nullptr);
    Frame();
    EXPECT_TRUE(engine.input().GetMouseButtonUp(0));
  }
  // An arrow alone holds the pen down and drags it, far drags stop at the screen's edge.
  backend.HandleEvent(Key(SDL_KEYDOWN, SDLK_DOWN), engine, nullptr);
  backend.SteerWithKeys(engine, 10.0f);
  Frame();
  EXPECT_TRUE(engine.input().GetMouseButton(0));
  EXPECT_EQ(engine.input().mousePosition(), (Vector2{middle.x, 0.0f}));
  backend.HandleEvent(Key(SDL_KEYUP, SDLK_DOWN), engine, nullptr);
  Frame();
  EXPECT_TRUE(engine.input().GetMouseButtonUp(0));
  // The lift is still reported in the frame before; one more frame clears it, so that the touch
  // count below can be 0.
  Frame();
  // Without a key down the arrows' drag does nothing, and other keys are not keyboard play.
  backend.SteerWithKeys(engine, 0.1f);
  backend.HandleEvent(Key(SDL_KEYDOWN, SDLK_a), engine, nullptr);
  Frame();
  EXPECT_EQ(engine.input().touchCount(), 0);
}

// The mouse and the keys do not take pointer 0 from each other.
TEST_F(DesktopInputTest, TheMouseAndTheKeysDoNotTakeThePenFromEachOther) {
  Open();
  backend.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 30, 50), engine, nullptr);
  backend.HandleEvent(Key(SDL_KEYDOWN, SDLK_SPACE), engine, nullptr);
  Frame();
  EXPECT_EQ(engine.input().mousePosition(), (Vector2{30.0f, kHeight - 50.0f})) << "the mouse keeps the pen";
  backend.HandleEvent(Key(SDL_KEYUP, SDLK_SPACE), engine, nullptr);
  Frame();
  EXPECT_TRUE(engine.input().GetMouseButton(0)) << "letting go of a key that held nothing lifts nothing";
  backend.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 30, 50), engine, nullptr);
  Frame();
  backend.HandleEvent(Key(SDL_KEYDOWN, SDLK_SPACE), engine, nullptr);
  backend.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 30, 50), engine, nullptr);
  Frame();
  EXPECT_EQ(engine.input().mousePosition(), (Vector2{kWidth / 2.0f, kHeight / 2.0f})) << "the keys keep the pen";
  // The matching press was refused, so this release must not lift the pen that Space still holds.
  backend.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 30, 50), engine, nullptr);
  Frame();
  EXPECT_TRUE(engine.input().GetMouseButton(0));
  backend.HandleEvent(Key(SDL_KEYUP, SDLK_SPACE), engine, nullptr);
  Frame();
  EXPECT_TRUE(engine.input().GetMouseButtonUp(0));
}

TEST_F(DesktopInputTest, MouseArrivesFlippedToTheBottomLeftOrigin) {
  Open();
  struct Case {
    int x, y;
  };
  // The flip is 400 - y, not 399 - y as in the pixel helper At: SDL y 0 becomes 400 and y 399
  // becomes 1. The move after the last case goes to SDL (200, 401) and is expected at (200, -1),
  // so the mouse's position is not held to the screen as the keys' drag is.
  for (const Case c : {Case{0, 0}, Case{30, 50}, Case{199, 399}, Case{100, 200}}) {
    SCOPED_TRACE(::testing::Message() << "SDL " << c.x << ", " << c.y);
    backend.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, c.x, c.y), engine, nullptr);
    Frame();
    EXPECT_TRUE(engine.input().GetMouseButtonDown(0));
    EXPECT_EQ(engine.input().mousePosition(), (Vector2{static_cast<float>(c.x), static_cast<float>(kHeight - c.y)}));
    backend.HandleEvent(MouseMotion(c.x + 1, c.y + 2), engine, nullptr);
    Frame();
    EXPECT_EQ(engine.input().mousePosition(),
              (Vector2{static_cast<float>(c.x + 1), static_cast<float>(kHeight - c.y - 2)}));
    backend.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, c.x + 1, c.y + 2), engine, nullptr);
    Frame();
    EXPECT_TRUE(engine.input().GetMouseButtonUp(0));
  }
  // Moving without a button pressed is not a drag.
  backend.HandleEvent(MouseMotion(10, 10), engine, nullptr);
  Frame();
  EXPECT_EQ(engine.input().touchCount(), 0);
  // Four cases with a press, a move and a release each; the move without a button is not counted.
  EXPECT_EQ(backend.timings().inputsShown(), 4u * 3u) << "every input reached a drawn frame";
  EXPECT_GE(backend.timings().lastInputLatencyMs(), 0.0);
}

TEST_F(DesktopInputTest, FingersBecomeTheirOwnTouchesBesideTheMouse) {
  Open();
  backend.HandleEvent(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.75f), engine, nullptr);
  backend.HandleEvent(Finger(SDL_FINGERDOWN, 91, 0.5f, 0.5f), engine, nullptr);
  Frame();
  ASSERT_EQ(engine.input().touchCount(), 2);
  // 0.25 × 200 is 50 across, and (1 - 0.75) × 400 is 100 up from the bottom.
  EXPECT_EQ(engine.input().GetTouch(0).position, (Vector2{50.0f, 100.0f}));
  EXPECT_EQ(engine.input().GetTouch(1).position, (Vector2{100.0f, 200.0f}));
  EXPECT_NE(engine.input().GetTouch(0).fingerId, engine.input().GetTouch(1).fingerId);
  backend.HandleEvent(Finger(SDL_FINGERMOTION, 77, 0.3f, 0.75f), engine, nullptr);
  backend.HandleEvent(Finger(SDL_FINGERUP, 91, 0.5f, 0.5f), engine, nullptr);
  // The first frame still carries the lifted finger's end; after the second only finger 77 is
  // left, now at index 0.
  Frame();
  Frame();
  ASSERT_EQ(engine.input().touchCount(), 1);
  EXPECT_FLOAT_EQ(engine.input().GetTouch(0).position.x, 60.0f);
  EXPECT_FLOAT_EQ(engine.input().GetTouch(0).position.y, 100.0f);
  // An unknown finger lifting changes nothing.
  backend.HandleEvent(Finger(SDL_FINGERUP, 5, 0.1f, 0.1f), engine, nullptr);
  Frame();
  EXPECT_EQ(engine.input().touchCount(), 1);
}

TEST_F(DesktopInputTest, AClickOnTheWindowPressesTheButtonUnderIt) {
  Open();
  auto& canvasObject = engine::GameObject::Create("canvas");
  canvasObject.AddComponent<engine::RectTransform>();
  canvasObject.AddComponent<engine::Canvas>();
  // The reference size equals the window's, so one canvas unit is one pixel.
  canvasObject.AddComponent<engine::CanvasScaler>().referenceResolution = {200.0f, 400.0f};
  auto& go = engine::GameObject::Create("button", &canvasObject.transform());
  auto& rt = go.AddComponent<engine::RectTransform>();
  // Anchored to the bottom-left corner, the button covers 30 to 70 on both axes.
  rt.anchorMin = rt.anchorMax = Vector2{0.0f, 0.0f};
  rt.anchoredPosition = {50.0f, 50.0f};  // near the bottom: SDL y around 350
  rt.sizeDelta = {40.0f, 40.0f};
  go.AddComponent<engine::Image>();
  int clicks = 0;
  go.AddComponent<engine::Button>().onClick.Add([&] { ++clicks; });

  // A frame runs between press and release, so the engine sees them in separate ticks.
  auto click = [&](int x, int y) {
    backend.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, x, y), engine, nullptr);
    Frame();
    backend.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, x, y), engine, nullptr);
    Frame();
  };
  click(50, 50);  // the same numbers unflipped: nothing there
  EXPECT_EQ(clicks, 0);
  // SDL y 350 becomes 400 - 350 = 50, the button's centre.
  click(50, 350);
  EXPECT_EQ(clicks, 1);
}

// Colouring beside a person, the bot may hold pointer 0 on the play field when the person
// clicks a button; the press must reach the button rather than be dropped as a repeat.
TEST_F(DesktopInputTest, APersonsPressIsNotLostUnderAPointerHeldElsewhere) {
  Open();
  auto& canvasObject = engine::GameObject::Create("canvas");
  canvasObject.AddComponent<engine::RectTransform>();
  canvasObject.AddComponent<engine::Canvas>();
  canvasObject.AddComponent<engine::CanvasScaler>().referenceResolution = {200.0f, 400.0f};
  auto& go = engine::GameObject::Create("button", &canvasObject.transform());
  auto& rt = go.AddComponent<engine::RectTransform>();
  rt.anchorMin = rt.anchorMax = Vector2{0.0f, 0.0f};
  rt.anchoredPosition = {50.0f, 50.0f};
  rt.sizeDelta = {40.0f, 40.0f};
  go.AddComponent<engine::Image>();
  int clicks = 0;
  go.AddComponent<engine::Button>().onClick.Add([&] { ++clicks; });

  bool held = false;
  // The flag keeps the holder from lifting pointer 0 a second time once it has let go.
  backend.beforePersonPress = [&] {
    if (held) engine.input().PointerUp(0);
    held = false;
  };
  // Goes straight to the engine's input, past the backend, and lands well outside the button's 30
  // to 70 square.
  engine.input().PointerDown(0, {150.0f, 300.0f});  // another hand holds the play field
  held = true;
  Frame();
  // The old hold's lift and the new press both arrive before the next frame, and the button must
  // still get its click.
  backend.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 50, 350), engine, nullptr);
  Frame();
  backend.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 50, 350), engine, nullptr);
  Frame();
  EXPECT_FALSE(held) << "the holder was asked to let go";
  EXPECT_EQ(clicks, 1) << "the press reached the button";
}

TEST_F(DesktopInputTest, QuitRequestsAndHapticsReachTheBackend) {
  Open();
  bool quit = false;
  SDL_Event e{};
  e.type = SDL_QUIT;
  // The quit request comes back through the last argument; the other tests send no SDL_QUIT and
  // pass null there.
  backend.HandleEvent(e, engine, &quit);
  EXPECT_TRUE(quit);

  haptics::Haptics::Play(haptics::HapticTypes::HeavyImpact, false);
  haptics::Haptics::Play(haptics::HapticTypes::None, false);
  EXPECT_EQ(backend.pulseCount(), 1u) << "a haptic shows as a pulse; None shows nothing";
  // TearDown closes the backend again after this, so Close has to bear a second call.
  backend.Close();
  haptics::Haptics::Play(haptics::HapticTypes::HeavyImpact, false);
  EXPECT_EQ(backend.pulseCount(), 1u) << "a closed backend no longer hears haptics";
}

}  // namespace
}  // namespace desktop::testing
