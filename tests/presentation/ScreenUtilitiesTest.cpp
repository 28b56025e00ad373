// The screen helpers: the frame-time read-out and its one instance across loads, the canvas match
// weight by screen shape, the dispatcher guard and the lazily made singleton.

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "presentation/ScreenUtilities.h"
#include "support/GameTest.h"

namespace {

using presentation::GUIStyle;
using presentation::UiEventDispatcher;

class ScreenUtilitiesTest : public GameTest {
 protected:
  ~ScreenUtilitiesTest() override { FPSDisplay::drawLabel = nullptr; }
};

TEST_F(ScreenUtilitiesTest, TheReadoutStripAndFontFollowTheScreenHeight) {
  engine::Screen::SetResolution(1080, 2400);
  auto& fps = engine::GameObject::Create("Fps").AddComponent<FPSDisplay>();
  EXPECT_FLOAT_EQ(fps.rect().width, 1080.0f);
  EXPECT_FLOAT_EQ(fps.rect().height, 48.0f);
  EXPECT_EQ(fps.style().fontSize, 144);
  EXPECT_EQ(fps.style().alignment, engine::TextAnchor::UpperLeft);
  EXPECT_EQ(engine::Application::targetFrameRate(), -1);  // left alone unless asked

  E().BeginBuild();
  auto& custom = engine::GameObject::Create("Fps30").AddComponent<FPSDisplay>();
  custom.SetCustomFrames = true;
  custom.frameRate = 30;
  E().EndBuild();
  EXPECT_EQ(engine::Application::targetFrameRate(), 30);
}

TEST_F(ScreenUtilitiesTest, TheReadoutShowsMillisecondsWithOneDecimalAndWholeFramesPerSecond) {
  struct Case {
    float deltaTime;
    const char* text;
  };
  const Case cases[] = {{1.0f / 60.0f, "16.7 ms (60 fps)"},
                        {1.0f / 30.0f, "33.3 ms (30 fps)"},
                        {0.008f, "8.0 ms (125 fps)"},
                        {0.25f, "250.0 ms (4 fps)"}};
  for (const Case& c : cases) EXPECT_EQ(FPSDisplay::FormatReadout(c.deltaTime), c.text);
}

TEST_F(ScreenUtilitiesTest, TheFrameTimeIsSmoothedOnTheRealClockWhateverTheTimeScale) {
  engine::Screen::SetResolution(1080, 2400);
  auto& fps = engine::GameObject::Create("Fps").AddComponent<FPSDisplay>();
  engine::Rect drawnAt{};
  std::string drawn;
  FPSDisplay::drawLabel = [&](const engine::Rect& r, const std::string& text, const GUIStyle&) {
    drawnAt = r;
    drawn = text;
  };
  engine::Time::SetTimeScale(0.0f);
  E().RunFrames(1, 1.0f / 60.0f);
  EXPECT_NEAR(fps.smoothedDeltaTime(), 0.1f / 60.0f, 1e-6f);  // a tenth of the way from 0
  E().RunFrames(200, 1.0f / 60.0f);
  E().CallOnGUI();
  EXPECT_EQ(fps.lastLabel(), "16.7 ms (60 fps)");
  EXPECT_EQ(drawn, "16.7 ms (60 fps)");
  // The strip is the top of the screen; the overlay counts from the bottom.
  EXPECT_FLOAT_EQ(drawnAt.y, 2400.0f - 48.0f);
  EXPECT_FLOAT_EQ(drawnAt.height, 48.0f);
}

TEST_F(ScreenUtilitiesTest, ASecondDisplayInALaterSceneRemovesItselfAndTheFirstStays) {
  for (const char* name : {"First", "Second"}) {
    E().RegisterScene(name, [](engine::Scene&) { engine::GameObject::Create("Fps").AddComponent<FPSDisplay>(); });
  }
  E().LoadScene(0);
  Frames(2);
  FPSDisplay* first = FPSDisplay::Instance.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(&first->gameObject().scene(), &E().persistentScene());

  E().LoadScene(1);
  Frames(3);
  EXPECT_EQ(FPSDisplay::Instance.Get(), first);
  int displays = 0;
  for (engine::Scene* scene : E().loadedScenes())
    for (engine::GameObject* root : scene->GetRootGameObjects()) displays += root->GetComponent<FPSDisplay>() ? 1 : 0;
  EXPECT_EQ(displays, 1);
  E().CallOnGUI();
  EXPECT_FALSE(first->lastLabel().empty());
}

TEST_F(ScreenUtilitiesTest, TheMatchWeightFollowsTheHeightUpToASquareScreenRoundedToTwoDecimals) {
  struct Case {
    int width, height;
    float weight;
  };
  const Case cases[] = {{1080, 1080, 1.0f}, {1086, 1080, 0.85f}, {1085, 1080, 1.0f},
                        {1080, 2400, 1.0f}, {2400, 1080, 0.85f}, {1000, 999, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_FLOAT_EQ(CanvasMatchwidth::MatchWeightFor(c.width, c.height), c.weight);
    engine::Screen::SetResolution(c.width, c.height);
    E().BeginBuild();
    auto& canvas = engine::GameObject::Create("Canvas");
    auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
    scaler.matchWidthOrHeight = 0.5f;
    canvas.AddComponent<CanvasMatchwidth>();
    E().EndBuild();
    EXPECT_FLOAT_EQ(scaler.matchWidthOrHeight, c.weight);
  }
  // Without a scaler there is nothing to set, and nothing goes wrong.
  engine::GameObject::Create("Bare").AddComponent<CanvasMatchwidth>();
  Frames(1);
}

struct InputModule : engine::Component {};

TEST_F(ScreenUtilitiesTest, ASceneDispatcherStandsDownWhileAnotherSceneDispatcherRuns) {
  auto guarded = [this](bool ownFirst) {
    E().BeginBuild();
    auto& go = engine::GameObject::Create("EventSystem");
    UiEventDispatcher* own = nullptr;
    if (ownFirst) own = &go.AddComponent<UiEventDispatcher>();
    auto& module = go.AddComponent<InputModule>();
    auto& guard = go.AddComponent<EventSystemEnabler>();
    if (!ownFirst) own = &go.AddComponent<UiEventDispatcher>();
    // Enabled in object order when the build closes: first means running when the guard looks.
    guard.m_EventSystem = own;
    guard.m_InputModule = &module;
    E().EndBuild();
    return std::pair{own, &module};
  };
  // Alone, the scene's dispatcher runs, whether or not it was enabled before the guard looked.
  for (bool ownFirst : {false, true}) {
    auto [own, module] = guarded(ownFirst);
    EXPECT_TRUE(own->enabled());
    EXPECT_TRUE(module->enabled());
    EXPECT_EQ(UiEventDispatcher::current(), own);
    engine::Destroy(own->gameObject());
    Frames(1);
  }

  // One kept across loads is current when the next scene's guard wakes.
  auto& kept = engine::GameObject::Create("KeptEventSystem");
  auto& keptDispatcher = kept.AddComponent<UiEventDispatcher>();
  E().DontDestroyOnLoad(kept);
  auto [own, module] = guarded(true);
  EXPECT_FALSE(own->enabled());
  EXPECT_FALSE(module->enabled());
  EXPECT_EQ(UiEventDispatcher::current(), &keptDispatcher);
}

// The dispatchers gate the engine's pointer delivery: a screen whose every dispatcher is off
// hears no taps, so the guard's choice is what the player feels.
TEST_F(ScreenUtilitiesTest, TapsReachTheScreenOnlyWhileADispatcherRuns) {
  auto& canvas = engine::GameObject::Create("Canvas");
  canvas.AddComponent<engine::RectTransform>();
  canvas.AddComponent<engine::Canvas>();
  auto& buttonObject = engine::GameObject::Create("Button", &canvas.transform());
  buttonObject.AddComponent<engine::RectTransform>().StretchToParent();
  buttonObject.AddComponent<engine::Image>();
  int clicks = 0;
  buttonObject.AddComponent<engine::Button>().onClick.Add([&clicks] { ++clicks; });
  const auto tap = [&] {
    const int before = clicks;
    E().input().PointerDown(0, {100.0f, 100.0f});
    Frames(1);
    E().input().PointerUp(0);
    Frames(1);
    return clicks > before;
  };
  EXPECT_TRUE(tap()) << "a screen that places no dispatcher hears taps as it is";

  // One kept across loads runs; the next scene's guard stands its own dispatcher down.
  auto& kept = engine::GameObject::Create("KeptEventSystem");
  kept.AddComponent<UiEventDispatcher>();
  E().DontDestroyOnLoad(kept);
  E().BeginBuild();
  auto& go = engine::GameObject::Create("EventSystem");
  auto& own = go.AddComponent<UiEventDispatcher>();
  auto& module = go.AddComponent<InputModule>();
  auto& guard = go.AddComponent<EventSystemEnabler>();
  guard.m_EventSystem = &own;
  guard.m_InputModule = &module;
  E().EndBuild();
  ASSERT_FALSE(own.enabled());
  EXPECT_TRUE(tap()) << "the kept dispatcher delivers";

  // With the kept one gone and the scene's own stood down, nothing delivers.
  engine::Destroy(kept);
  Frames(1);
  EXPECT_FALSE(tap());
  own.SetEnabled(true);
  EXPECT_TRUE(tap());
}

struct Jukebox : Singletons<Jukebox> {
  const char* TypeName() const override { return "Jukebox"; }
};

TEST_F(ScreenUtilitiesTest, TheSingletonIsFoundOrMadeOnceAndKeptAcrossLoads) {
  Jukebox& made = Jukebox::instance();
  EXPECT_EQ(made.gameObject().name(), "Jukebox");
  EXPECT_EQ(&made.gameObject().scene(), &E().persistentScene());
  EXPECT_EQ(&Jukebox::instance(), &made);

  engine::Destroy(made.gameObject());
  Frames(1);
  // Gone: the next use takes one already placed in the scene instead of making another.
  auto& placed = engine::GameObject::Create("Placed");
  auto& child = engine::GameObject::Create("Child", &placed.transform()).AddComponent<Jukebox>();
  EXPECT_EQ(&Jukebox::instance(), &child);
  EXPECT_EQ(&placed.scene(), &E().persistentScene());  // the whole tree goes with it
}

}  // namespace
