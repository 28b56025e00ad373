// The no-internet popup in the built game: the hub arms it, an offline scene change brings it up
// over the level, its cover keeps the level's buttons from being pressed, and its retry button
// takes it away once the device is online again.

#include "engine/AudioSource.h"
#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "monetization/AdsManager.h"
#include "monetization/NoInternetPanel.h"
#include "progression/LevelManager.h"
#include "scenes/CharacterTemplate.h"
#include "scenes/DemoContent.h"
#include "scenes/GameConfig.h"
#include "scenes/GameplayScene.h"
#include "scenes/InternetPanelTemplate.h"
#include "scenes/ObjectNames.h"
#include "scenes/ServiceHub.h"
#include "state/SceneNames.h"
#include "support/GameTest.h"

namespace {

class InternetPopupSceneTest : public GameTest {
 protected:
  InternetPopupSceneTest() {
    scenes::InstallCharacterTemplates();
    scenes::Config().catalogue = scenes::RegisterDemoCatalogue();
    E().RegisterScene(scenes::kGameplaySceneName, scenes::BuildGameplayScene);
    android::Android::StartActivity();
  }
  ~InternetPopupSceneTest() override { android::Android::StopActivity(); }

  void SetOnline(bool online) {
    E().app().internetReachability =
        online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork : engine::NetworkReachability::NotReachable;
  }
  // Presses and releases the primary pointer on a UI element, one frame each.
  void Tap(engine::GameObject& ui) {
    const auto* rt = ui.GetComponent<engine::RectTransform>();
    ASSERT_TRUE(rt && rt->canvas());
    const engine::Vector2 at = rt->CanvasRect().center() * rt->canvas()->scaleFactor();
    E().input().PointerDown(0, at);
    Frames(1);
    E().input().PointerUp(0);
    Frames(1);
  }
  static InternetPanelManager& Popups() { return *AdsManager::Instance->InternetPanel; }
};

TEST_F(InternetPopupSceneTest, AnOfflineSceneChangeCoversTheLevelUntilRetryFindsTheNetwork) {
  scenes::BuildServiceHub();
  ASSERT_TRUE(AdsManager::Instance && AdsManager::Instance->InternetPanel);
  EXPECT_EQ(Popups().Visibility, InternetPanelManager::PopupStatus::OnSceneChange);
  EXPECT_EQ(Popups().resourcePath, scenes::kInternetPanelPath);
  SetOnline(false);
  engine::SceneManager::LoadScene(scenes::kGameplaySceneName);
  ASSERT_TRUE(E().RunUntil([&] { return LevelManager::Current() != nullptr; }, 5.0f, kStep));
  Frames(2);
  ASSERT_TRUE(Popups().Panel);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(engine::AudioListener::pause());

  // The cover takes the tap meant for the level's pen button.
  LevelManager& level = *LevelManager::Current();
  Tap(*engine::GameObject::Find(scenes::names::kPenButton));
  EXPECT_FALSE(level.penSelectionPanel->activeSelf());

  engine::GameObject& retry = *engine::GameObject::Find(scenes::names::kInternetRetryButton);
  Tap(retry);  // still offline, on an English device: the toast, and the popup stays
  EXPECT_TRUE(Popups().Panel);
  ASSERT_EQ(records_->host().Log("android.toast").Entries("show").size(), 1u);
  EXPECT_EQ(records_->host().Log("android.toast").Entries("show")[0]["text"], "No Internet Connection!");

  SetOnline(true);
  Tap(retry);
  EXPECT_FALSE(Popups().Panel);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(engine::AudioListener::pause());
  Tap(*engine::GameObject::Find(scenes::names::kPenButton));
  EXPECT_TRUE(level.penSelectionPanel->activeSelf());
}

}  // namespace
