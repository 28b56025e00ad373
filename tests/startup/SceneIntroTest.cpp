// The intro's hand-over: the held load of "Gameplay", the hold of later launches, the two short
// waits (one scaled, one real), the launch count, and the gallery flag cleared on entry.

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

#include "assets/AssetLoader.h"
#include "core/ServiceManager.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "progression/LevelManager.h"
#include "runtime/PlatformServices.h"
#include "scenes/CharacterTemplate.h"
#include "scenes/DemoContent.h"
#include "scenes/GameConfig.h"
#include "scenes/GameplayScene.h"
#include "scenes/IntroScene.h"
#include "scenes/ServiceHub.h"
#include "startup/SceneIntro.h"
#include "state/Constants.h"
#include "state/PrefKeys.h"
#include "support/GameTest.h"

namespace {

using prefs::PlayerPrefs;

SceneIntro* Intro() {
  engine::GameObject* go = engine::GameObject::Find("SceneIntro");
  return go ? go->GetComponent<SceneIntro>() : nullptr;
}

struct HandOverCase {
  const char* name;
  int earlierLaunches;  // "SessionID" before this launch
  float timeScale;
  float expectedSeconds;  // real seconds from "load nearly done" to the gameplay scene
};

void PrintTo(const HandOverCase& c, std::ostream* os) { *os << c.name; }

class SceneIntroHandOverTest : public GameTest, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(SceneIntroHandOverTest, GameplayActivatesAfterTheHoldAndTheLaunchIsCounted) {
  const HandOverCase& c = GetParam();
  PlayerPrefs::SetInt(PrefKeys::SessionID, c.earlierLaunches);
  Constants::SetIsMuralSelectionOpen(true);
  E().RegisterScene(scenes::kIntroSceneName, scenes::BuildIntroScene);
  int gameplayBuilds = 0;
  E().RegisterScene("Gameplay", [&](engine::Scene&) {
    ++gameplayBuilds;
    engine::GameObject::Create("GameplayRoot");
  });
  engine::SceneManager::LoadScene(0);
  Frames(1);
  ASSERT_EQ(E().activeScene().name(), "Intro");
  EXPECT_FALSE(Constants::isMuralSelectionOpen());
  E().clock().timeScale = c.timeScale;

  // The layout starts the hand-over; the load climbs past 0.85 within a few frames and is held.
  ASSERT_TRUE(E().RunUntil([] { return Intro() && Intro()->asyncLoad && Intro()->asyncLoad->progress() > 0.85f; }, 1.0f,
                           kStep));
  const double ready = E().clock().unscaledTime;
  EXPECT_EQ(Intro()->session_id, c.earlierLaunches);
  EXPECT_FALSE(Intro()->asyncLoad->allowSceneActivation());

  // Shortly before the expected moment the intro is still on screen with the load held.
  Seconds(c.expectedSeconds - 0.05f);
  ASSERT_EQ(E().activeScene().name(), "Intro");
  EXPECT_EQ(gameplayBuilds, 0);
  EXPECT_FLOAT_EQ(Intro()->asyncLoad->progress(), 0.9f);
  // The count is stored after the scaled wait, before the real one lets the scene in.
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::SessionID, -1), c.earlierLaunches + 1);

  ASSERT_TRUE(E().RunUntil([&] { return E().activeScene().name() == "Gameplay"; }, 1.0f, kStep));
  const double elapsed = E().clock().unscaledTime - ready;
  EXPECT_NEAR(elapsed, static_cast<double>(c.expectedSeconds), 3.0 * static_cast<double>(kStep));
  EXPECT_EQ(gameplayBuilds, 1);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::SessionID, -1), c.earlierLaunches + 1);
}

INSTANTIATE_TEST_SUITE_P(Launches, SceneIntroHandOverTest,
                         ::testing::Values(HandOverCase{"First", 0, 1.0f, 0.5f}, HandOverCase{"Second", 1, 1.0f, 5.5f},
                                           HandOverCase{"Tenth", 9, 1.0f, 5.5f},
                                           // Negative counts are treated as a first launch.
                                           HandOverCase{"NegativeCount", -3, 1.0f, 0.5f},
                                           // Half speed doubles the scaled parts only: the hold and the first 0.25 s.
                                           HandOverCase{"FirstAtHalfSpeed", 0, 0.5f, 0.75f},
                                           HandOverCase{"SecondAtHalfSpeed", 1, 0.5f, 10.75f}),
                         [](const auto& p) { return std::string(p.param.name); });

// The largest count a stored int holds stays there: adding one would wrap it (undefined, and a
// negative count reads as a first launch).
TEST_F(GameTest, TheLargestLaunchCountIsKeptInsteadOfWrapping) {
  PlayerPrefs::SetInt(PrefKeys::SessionID, std::numeric_limits<int>::max());
  E().RegisterScene(scenes::kIntroSceneName, scenes::BuildIntroScene);
  E().RegisterScene("Gameplay", [](engine::Scene&) { engine::GameObject::Create("GameplayRoot"); });
  engine::SceneManager::LoadScene(0);
  ASSERT_TRUE(E().RunUntil([&] { return E().activeScene().name() == "Gameplay"; }, 20.0f, kStep));
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::SessionID, -1), std::numeric_limits<int>::max());
}

TEST_F(GameTest, AHandOverToAMissingGameplaySceneIsLoggedAndCountsNothing) {
  E().RegisterScene(scenes::kIntroSceneName, scenes::BuildIntroScene);
  engine::SceneManager::LoadScene(0);
  Seconds(2.0f);
  EXPECT_EQ(E().activeScene().name(), "Intro");
  EXPECT_TRUE(engine::Log::Contains("\"Gameplay\" could not be loaded"));
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::SessionID, -1), -1);
  ASSERT_NE(Intro(), nullptr);
  EXPECT_FALSE(Intro()->IsSwitching());
}

TEST_F(GameTest, ASecondSwitchWhileOneRunsIsIgnored) {
  E().RegisterScene(scenes::kIntroSceneName, scenes::BuildIntroScene);
  int gameplayBuilds = 0;
  E().RegisterScene("Gameplay", [&](engine::Scene&) { ++gameplayBuilds; });
  engine::SceneManager::LoadScene(0);
  Frames(2);
  ASSERT_NE(Intro(), nullptr);
  ASSERT_TRUE(Intro()->IsSwitching());
  const auto held = Intro()->asyncLoad;
  Intro()->SwitchScene();
  EXPECT_EQ(Intro()->asyncLoad, held);
  Seconds(2.0f);
  EXPECT_EQ(gameplayBuilds, 1);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::SessionID, -1), 1);
}

// Two launches of the real scene stack sharing one store: the hub, the intro, the gameplay scene.
class LaunchTest : public GameTest {
 protected:
  void Launch() {
    tween::TweenEngine::Main().KillAll();
    ServiceManager::instance.Reset();
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>();
    runtime::ConnectPlatformServices(*engine_);
    scenes::InstallCharacterTemplates();
    scenes::Config().catalogue = scenes::RegisterDemoCatalogue();
    E().RegisterScene(scenes::kIntroSceneName, scenes::BuildIntroScene);
    E().RegisterScene(scenes::kGameplaySceneName, scenes::BuildGameplayScene);
    scenes::BuildServiceHub();
    engine::SceneManager::LoadScene(scenes::kIntroSceneName);
  }
  bool InGameplayWithALevel() {
    ServiceManager* hub = ServiceManager::instance.Get();
    return E().activeScene().name() == "Gameplay" && hub && hub->levelManager && hub->levelManager->currentCharacter;
  }
};

TEST_F(LaunchTest, FirstAndSecondLaunchCountOneThenTwoAndReachALevel) {
  Constants::SetIsMuralSelectionOpen(true);
  Launch();
  ASSERT_TRUE(E().RunUntil([&] { return InGameplayWithALevel(); }, 5.0f, kStep));
  EXPECT_LT(E().clock().time, 2.0);  // no hold on the first launch
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::SessionID, 0), 1);
  EXPECT_FALSE(Constants::isMuralSelectionOpen());

  Constants::SetIsMuralSelectionOpen(true);  // left open when the game was closed
  Launch();
  Frames(1);
  EXPECT_FALSE(Constants::isMuralSelectionOpen());
  Seconds(4.0f);
  EXPECT_EQ(E().activeScene().name(), "Intro");  // the later launch holds the intro
  ASSERT_TRUE(E().RunUntil([&] { return InGameplayWithALevel(); }, 10.0f, kStep));
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::SessionID, 0), 2);
}

}  // namespace
