// The keyboard's focus on the real gameplay scene, through the off-screen backend's key events:
// Tab along the top bar, Enter opening the settings panel as a click does, Tab kept inside the
// open panel, and the focus dropping as the panel closes over or under it.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "assets/AssetLoader.h"
#include "desktop/DesktopBackend.h"
#include "engine/Button.h"
#include "engine/SceneManager.h"
#include "monetization/AdsManager.h"
#include "progression/LevelManager.h"
#include "scenes/CharacterTemplate.h"
#include "scenes/DemoContent.h"
#include "scenes/GameConfig.h"
#include "scenes/GameplayScene.h"
#include "scenes/ObjectNames.h"
#include "scenes/ServiceHub.h"
#include "support/AdsSupport.h"
#include "support/GameTest.h"

namespace {

SDL_Event FocusKey(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  e.key.timestamp = SDL_GetTicks();
  return e;
}

class GameplayKeyFocusTest : public GameTest {
 protected:
  GameplayKeyFocusTest() {
    scenes::InstallCharacterTemplates();
    scenes::Config().catalogue = scenes::RegisterDemoCatalogue();
    E().RegisterScene(scenes::kGameplaySceneName, scenes::BuildGameplayScene);
  }
  ~GameplayKeyFocusTest() override { backend.Close(); }

  void StartLevel() {
    scenes::BuildServiceHub();
    EXPECT_TRUE(ads_test::WarmUp(E(), *AdsManager::Instance, kStep)) << "the simulated ad networks did not start";
    engine::SceneManager::LoadScene(scenes::kGameplaySceneName);
    ASSERT_TRUE(E().RunUntil([&] { return LevelManager::Current() && LevelManager::Current()->currentCharacter; }, 5.0f,
                             kStep));
    desktop::DesktopOptions options;
    options.window = false;
    options.audio = false;
    std::string error;
    ASSERT_TRUE(backend.Open(options, &error)) << error;
    backend.Attach(E());
    Frames(2);
  }
  void Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    backend.HandleEvent(FocusKey(SDL_KEYDOWN, key, mod), E(), nullptr);
    Frames(1);
    backend.HandleEvent(FocusKey(SDL_KEYUP, key, mod), E(), nullptr);
    Frames(1);
  }
  std::string Focused() {
    engine::Button* b = backend.FocusedButton(E());
    return b ? b->gameObject().name() : "(none)";
  }
  // Every button one round of Tab reaches, from the first.
  std::vector<std::string> Round() {
    backend.HandleEvent(FocusKey(SDL_KEYDOWN, SDLK_ESCAPE), E(), nullptr);
    std::vector<std::string> seen;
    for (int i = 0; i < 64; ++i) {
      Key(SDLK_TAB);
      if (!seen.empty() && Focused() == seen.front()) break;
      seen.push_back(Focused());
    }
    return seen;
  }
  static bool Under(const std::string& name, const char* parent) {
    engine::GameObject* go = engine::GameObject::Find(name);
    engine::GameObject* p = engine::GameObject::Find(parent);
    return go && p && go->transform().IsChildOf(p->transform());
  }

  desktop::DesktopBackend backend;
};

TEST_F(GameplayKeyFocusTest, TabWalksTheTopBarAndEnterOpensTheSettingsPanel) {
  StartLevel();
  const std::vector<std::string> play = Round();
  ASSERT_GE(play.size(), 4u);
  EXPECT_THAT(
      std::vector<std::string>(play.begin(), play.begin() + 4),
      ::testing::ElementsAre(scenes::names::kPenButton, scenes::names::kGalleryButton, "SettingsButton", "SkipButton"))
      << "the top bar first, left to right";

  // Enter on the settings button opens the panel, as its click does; the button is under the
  // panel's shade now, so the focus is gone.
  backend.HandleEvent(FocusKey(SDL_KEYDOWN, SDLK_ESCAPE), E(), nullptr);
  for (int i = 0; i < 3; ++i) Key(SDLK_TAB);
  ASSERT_EQ(Focused(), "SettingsButton");
  engine::GameObject* panel = LevelManager::Current()->settingPanel.Get();
  ASSERT_NE(panel, nullptr);
  ASSERT_FALSE(panel->activeInHierarchy());
  Key(SDLK_RETURN);
  ASSERT_TRUE(E().RunUntil([&] { return panel->activeInHierarchy(); }, 5.0f, kStep));
  EXPECT_EQ(Focused(), "(none)");

  // Tab stays inside the open panel, its switches row by row, and ends at its close button.
  const std::vector<std::string> settings = Round();
  ASSERT_GE(settings.size(), 3u);
  for (const std::string& name : settings) EXPECT_TRUE(Under(name, "SettingPanel")) << name << " is outside the panel";
  EXPECT_EQ(settings[0], "Hints");
  EXPECT_EQ(settings[1], "Assist");
  EXPECT_EQ(settings.back(), "Close");

  // Enter on "Close" closes it; the focus goes with the panel, and the top bar is reachable again.
  backend.HandleEvent(FocusKey(SDL_KEYDOWN, SDLK_ESCAPE), E(), nullptr);
  Key(SDLK_TAB, KMOD_LSHIFT);
  ASSERT_EQ(Focused(), "Close");
  Key(SDLK_RETURN);
  ASSERT_TRUE(E().RunUntil([&] { return !panel->activeInHierarchy(); }, 5.0f, kStep));
  EXPECT_EQ(Focused(), "(none)");
  Key(SDLK_TAB);
  EXPECT_EQ(Focused(), scenes::names::kPenButton);
}

}  // namespace
