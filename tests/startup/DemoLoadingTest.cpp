// The stand-alone loading bar.

#include "engine/Application.h"
#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "remoteconfig/FirebaseRemote.h"
#include "startup/DemoLoading.h"
#include "support/GameTest.h"

namespace {

TEST_F(GameTest, TheLoadingBarFillsOverItsDurationThenLoadsItsScene) {
  bool loaded = false;
  E().RegisterScene("Bar", [](engine::Scene&) {});
  // Registered second, so its build index is 1, the value SceneToLoadIndex gets below.
  E().RegisterScene("Next", [&](engine::Scene&) { loaded = true; });
  auto& go = engine::GameObject::Create("Loading");
  go.AddComponent<engine::RectTransform>();
  auto& bar = go.AddComponent<engine::Image>();
  bar.fillAmount = 0.0f;
  auto& loading = go.AddComponent<DemoLoading>();
  loading.LoadingBar = &bar;
  loading.LoadingDuration = 2.0f;
  loading.SceneToLoadIndex = 1;
  // Read before any frame has run, so the rate must be in place once the component is added.
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
  Seconds(1.0f);
  // One of two seconds is half the bar; the tolerance of 0.02 allows 0.04 s of frame rounding.
  EXPECT_NEAR(bar.fillAmount, 0.5f, 0.02f);
  EXPECT_FALSE(loaded);
  // Brings the total to 2.1 s, just past the duration of 2 s.
  Seconds(1.1f);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Next");
}

TEST_F(GameTest, TheLoadingBarRegistersItsFourSampleRemoteDefaultsWhenCreated) {
  // The map is static and outlives a test, so it is emptied here and again at the end.
  FirebaseRemote::defaults.clear();
  engine::GameObject::Create("Loading").AddComponent<DemoLoading>();
  using Boxed = FirebaseRemote::BoxedValue;
  // Compares whole maps: a missing key, an extra one or a value differing by one letter fails.
  EXPECT_EQ(FirebaseRemote::defaults,
            (std::map<std::string, Boxed>{{"floatvalue", Boxed(0.99f)},
                                          {"intvalue", Boxed(25)},
                                          {"booleanvalue", Boxed(true)},
                                          {"stringvalue", Boxed(std::string("string value specidied"))}}));
  FirebaseRemote::defaults.clear();
}

}  // namespace
