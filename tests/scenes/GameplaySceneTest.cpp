// The real gameplay scene's wiring: the chosen pen at every level, the pens that level progress
// earns, the praise word and decorations at the end of a level, the completion screen's reload,
// the loading cover taking taps while it hides a scene switch, and the time-lapse control while
// its save runs.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "assets/AssetLoader.h"
#include "core/Character.h"
#include "core/FadeInAndOutOfLoading.h"
#include "core/LevelDecorations.h"
#include "core/UIManager.h"
#include "desktop/DesktopBackend.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/Renderers.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "monetization/AdsManager.h"
#include "progression/LevelManager.h"
#include "progression/PenCollection.h"
#include "scenes/CharacterTemplate.h"
#include "scenes/DemoContent.h"
#include "scenes/GameConfig.h"
#include "scenes/GameplayScene.h"
#include "scenes/ObjectNames.h"
#include "scenes/ServiceHub.h"
#include "state/KeepsakeActions.h"
#include "state/PrefKeys.h"
#include "support/AdsSupport.h"
#include "support/GameTest.h"

namespace {

using prefs::PlayerPrefs;

class GameplaySceneTest : public GameTest {
 protected:
  GameplaySceneTest() {
    scenes::InstallCharacterTemplates();
    scenes::Config().catalogue = scenes::RegisterDemoCatalogue();
    E().RegisterScene(scenes::kGameplaySceneName, scenes::BuildGameplayScene);
  }

  // Builds the hub and the gameplay scene from what is stored, and waits for the character.
  void StartLevel() {
    scenes::BuildServiceHub();
    EXPECT_TRUE(ads_test::WarmUp(E(), *AdsManager::Instance, kStep)) << "the simulated ad networks did not start";
    engine::SceneManager::LoadScene(scenes::kGameplaySceneName);
    ASSERT_TRUE(E().RunUntil([&] { return Level() && Level()->currentCharacter; }, 5.0f, kStep));
  }
  static LevelManager* Level() { return LevelManager::Current(); }
  static UIManager* Ui() { return ServiceManager::CurrentUIManager(); }
  static AdsManager& Ads() { return *AdsManager::Instance; }

  static std::vector<int> ActiveSkins() {
    std::vector<int> active;
    for (int id = 0; id < 6; ++id) {
      engine::GameObject* skin = engine::GameObject::Find(scenes::names::PenSkin(id));
      if (skin && skin->activeSelf()) active.push_back(id);
    }
    return active;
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
};

TEST_F(GameplaySceneTest, TheChosenPenShowsFromTheStartOfEveryLevel) {
  PlayerPrefs::SetInt(PrefKeys::CurrentPen, 2);
  PlayerPrefs::SetInt(PrefKeys::Family(PrefKeys::PenIndex_Status, 2), 1);
  StartLevel();
  EXPECT_EQ(ActiveSkins(), std::vector<int>{2});

  // The next level is a scene reload: the pen is still the chosen one.
  Level()->LoadNextCharacterFromPenProgressPanel();
  const engine::Ref<LevelManager> before(Level());
  ASSERT_TRUE(E().RunUntil([&] { return !before && Level() && Level()->currentCharacter; }, 5.0f, kStep));
  EXPECT_EQ(ActiveSkins(), std::vector<int>{2});
}

TEST_F(GameplaySceneTest, LevelProgressEarnsOnlyThePensMarkedForItInTheirOrder) {
  StartLevel();
  PenProgressManager& progress = *Level()->penProgressManager;
  std::vector<int> ids;
  for (const Pens& p : progress.pens) ids.push_back(p.penId);
  // Pen 0 is everyone's from the start; pens 1 and 4 are opened by watching a video.
  EXPECT_EQ(ids, (std::vector<int>{2, 3, 5}));

  // A full bar offers the first of them for claiming.
  PlayerPrefs::SetFloat(PrefKeys::PenProgress, 0.8f);
  Level()->OpenPenProgressPanel();
  EXPECT_EQ(LevelManager::currentPenID, 2);
  EXPECT_TRUE(Level()->claimBtnFromPenProgPanel->activeSelf());
}

TEST_F(GameplaySceneTest, AFinishedLevelShowsAPraiseWordAndFadesInItsDecorations) {
  StartLevel();
  AutoplayBot bot(E());
  ASSERT_TRUE(bot.PlayUntil([&] { return Ui()->CompleteScreen->activeSelf(); }, 400.0f, kStep)) << bot.PhaseName();
  Frames(1);  // their first frame

  std::vector<AddTextWithParticle*> words;
  std::vector<OtherObjects*> decorations;
  for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
    for (auto* w : root->GetComponentsInChildren<AddTextWithParticle>()) words.push_back(w);
    for (auto* d : root->GetComponentsInChildren<OtherObjects>()) decorations.push_back(d);
  }
  ASSERT_EQ(words.size(), 1u);
  ASSERT_FALSE(decorations.empty());
  AddTextWithParticle& word = *words.front();
  ASSERT_TRUE(word.spriteRenderer);
  const auto& choices = word.appreciativeTextSprite;
  ASSERT_GE(choices.size(), 2u);
  EXPECT_NE(std::find(choices.begin(), choices.end(), word.spriteRenderer->sprite), choices.end());
  for (OtherObjects* d : decorations) {
    ASSERT_TRUE(d->objectSprite);
    EXPECT_LT(d->objectSprite->color.a, 0.5f);
  }

  // The word pulses in and floats up a unit and a half to its place, all the way under the
  // title; the decorations settle fully visible.
  const engine::Text* title = engine::GameObject::Find("WellDone")->GetComponent<engine::Text>();
  ASSERT_TRUE(title && title->rectTransform() && title->rectTransform()->canvas());
  const engine::RectTransform& titleRect = *title->rectTransform();
  const float titleBottom = titleRect.CanvasRect().y * titleRect.canvas()->scaleFactor();
  const float startY = word.transform().position().y;
  float highest = -1e9f;
  // Runs `seconds` of frames, noting the highest the word's top comes on screen.
  const auto fly = [&](float seconds) {
    for (int frame = 0; frame < static_cast<int>(std::lround(seconds / kStep)); ++frame) {
      const engine::Bounds b = word.spriteRenderer->bounds();
      highest = std::max(highest, engine::Camera::main()->WorldToScreenPoint({0.0f, b.center.y + b.extents.y, 0.0f}).y);
      Frames(1);
    }
  };
  fly(0.8f);
  EXPECT_GT(word.spriteRenderer->color.a, 0.9f);
  fly(3.0f);
  EXPECT_LE(highest, titleBottom + 0.5f) << "the word's top passed the title's bottom on screen";
  EXPECT_NEAR(word.transform().position().x, 0.0f, 1e-3f);
  // (Its first frame of flight had gone by when it was first looked at.)
  EXPECT_NEAR(word.transform().position().y - startY, 1.5f, 0.01f);
  for (OtherObjects* d : decorations) EXPECT_FLOAT_EQ(d->objectSprite->color.a, 1.0f);
}

TEST_F(GameplaySceneTest, TheCompletionScreensReloadPlaysTheSameLevelAgainAfterAnInterstitialUnderTheCover) {
  PlayerPrefs::SetInt(PrefKeys::SET_LEVEL_NUM, 2);
  PlayerPrefs::SetInt(PrefKeys::CHARACTER_ID, 1);
  StartLevel();
  const engine::Ref<LevelManager> before(Level());
  const std::string character = Level()->characterName->text;
  engine::Image& cover = *ServiceManager::instance->newLoading->loadingImg;
  const auto interstitials = [] { return ads_test::Shows("interstitial"); };
  const auto asked = interstitials();

  Ui()->ReloadScene();
  ASSERT_TRUE(E().RunUntil([&] { return interstitials() > asked; }, 2.0f, kStep));
  EXPECT_FLOAT_EQ(cover.color.a, 1.0f);  // asked while the screen is covered
  EXPECT_TRUE(before);                   // and before the scene goes
  ASSERT_TRUE(E().RunUntil([&] { return !before && Level() && Level()->currentCharacter; }, 5.0f, kStep));
  EXPECT_EQ(Level()->characterName->text, character);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::SET_LEVEL_NUM, 0), 2);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::CHARACTER_ID, -1), 1);
  EXPECT_EQ(interstitials(), asked + 1);
}

TEST_F(GameplaySceneTest, TheLoadingCoverTakesTapsWhileItHidesASwitchAndLetsThemThroughAfter) {
  StartLevel();
  Frames(10);
  engine::GameObject& penButton = *engine::GameObject::Find(scenes::names::kPenButton);
  engine::GameObject& penPanel = *Level()->penSelectionPanel;
  const engine::Ref<LevelManager> before(Level());

  Level()->LoadNextCharacterFromPenProgressPanel();
  Frames(6);  // the cover is fading in
  Tap(penButton);
  EXPECT_FALSE(penPanel.activeSelf());

  // Once the next level is on screen and the cover has gone, the button answers again.
  ASSERT_TRUE(E().RunUntil([&] { return !before && Level() && Level()->currentCharacter; }, 5.0f, kStep));
  Seconds(1.0f);
  engine::GameObject& nextPanel = *Level()->penSelectionPanel;
  Tap(*engine::GameObject::Find(scenes::names::kPenButton));
  EXPECT_TRUE(nextPanel.activeSelf());
}

// The settings panel's privacy corner: the policy page opens (and holds the next app-open ad off);
// the privacy-settings button shows only to players in the GDPR region. The app-open guard is in
// the scene; the ad test panel is not, without --test-ads.
TEST_F(GameplaySceneTest, TheSettingsPanelHasThePrivacyCornerAndTheSceneTheAppOpenGuard) {
  StartLevel();
  EXPECT_TRUE(engine::GameObject::Find("AvoidAppOpen"));
  EXPECT_FALSE(engine::GameObject::Find(scenes::names::kAdTestTab));
  EXPECT_FALSE(Ads().TestAds);
  Tap(*engine::GameObject::Find("SettingsButton"));
  engine::GameObject* privacy = engine::GameObject::Find(scenes::names::kPrivacySettingsButton);
  EXPECT_FALSE(privacy && privacy->activeInHierarchy()) << "the simulated region is not the GDPR region";
  const std::size_t opened = E().app().openedUrls.size();
  Tap(*engine::GameObject::Find(scenes::names::kPrivacyPolicyButton));
  ASSERT_EQ(E().app().openedUrls.size(), opened + 1);
  EXPECT_EQ(E().app().openedUrls.back(), scenes::Config().privacyPolicyAddress);
  EXPECT_GT(Ads().AppOpenTimer(), engine::Time::time());
}

// With --test-ads the ads run on test units and a tab under the top bar opens the test panel,
// whose rewarded video counts on its label.
TEST_F(GameplaySceneTest, TheAdTestPanelOpensFromItsTabAndCountsRewards) {
  scenes::Config().testAds = true;
  StartLevel();
  EXPECT_TRUE(Ads().TestAds);
  engine::GameObject* panel = engine::GameObject::Find(scenes::names::kAdTestPanel);
  ASSERT_FALSE(panel);  // closed: inactive objects are not found
  Tap(*engine::GameObject::Find(scenes::names::kAdTestTab));
  panel = engine::GameObject::Find(scenes::names::kAdTestPanel);
  ASSERT_TRUE(panel);
  Frames(240);  // past the rewarded debounce
  Tap(*engine::GameObject::Find("Rewarded"));
  EXPECT_TRUE(E().RunUntil(
      [] {
        return engine::GameObject::Find(scenes::names::kRewardCounter)->GetComponent<engine::Text>()->text ==
               "Reward Count : 1";
      },
      10.0f, kStep));
  scenes::Config().testAds = false;
}

// The pen reaches up from a line near the top of the picture. Whatever the world draws there goes
// under the top bar's strip, never over its title and buttons.
// "Save time-lapse" while the program saves one: it reads "Saving…" and a press does nothing,
// the scene loaded anew meanwhile shows the same, and it is pressable again once the save is done.
TEST_F(GameplaySceneTest, TheTimelapseControlWaitsWhileItsSaveRuns) {
  int presses = 0;
  bool saving = false;
  KeepsakeActions::saveTimelapse = [&] { ++presses; };
  KeepsakeActions::savingTimelapse = [&] { return saving; };
  StartLevel();
  Seconds(1.0f);  // the loading cover has gone
  const auto control = [] {
    engine::GameObject* go = engine::GameObject::Find(scenes::names::kSaveTimelapseButton);
    return go ? go->GetComponent<engine::Button>() : nullptr;
  };
  const auto label = [&] {
    return control()->transform().children().front()->gameObject().GetComponent<engine::Text>()->text;
  };
  const auto pressOnTheCompletionScreen = [&] {
    Ui()->CompleteScreen->SetActive(true);
    Frames(1);
    ASSERT_TRUE(control());
    Tap(control()->gameObject());
  };
  pressOnTheCompletionScreen();
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(label(), "Save time-lapse");

  saving = true;
  pressOnTheCompletionScreen();
  EXPECT_EQ(presses, 1) << "a press while saving";
  EXPECT_EQ(label(), "Saving…");
  EXPECT_FALSE(control()->interactable);

  const engine::Ref<LevelManager> before(Level());
  engine::SceneManager::LoadScene(scenes::kGameplaySceneName);
  ASSERT_TRUE(E().RunUntil([&] { return !before && Level() && Level()->currentCharacter; }, 5.0f, kStep));
  Seconds(1.0f);
  pressOnTheCompletionScreen();
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(label(), "Saving…");

  saving = false;
  Frames(1);
  EXPECT_EQ(label(), "Save time-lapse");
  pressOnTheCompletionScreen();
  EXPECT_EQ(presses, 2);
  KeepsakeActions::saveTimelapse = nullptr;
  KeepsakeActions::savingTimelapse = nullptr;
}

TEST_F(GameplaySceneTest, WorldArtPassesUnderTheTopBar) {
  StartLevel();
  desktop::DesktopBackend backend;
  desktop::DesktopOptions options;
  options.window = false;
  options.audio = false;
  std::string error;
  ASSERT_TRUE(backend.Open(options, &error)) << error;
  backend.Attach(E());
  auto& cover = engine::GameObject::Create("Cover");
  cover.transform().SetPosition(engine::Camera::main()->transform().position() + engine::Vector3{0.0f, 0.0f, 10.0f});
  auto& sprite = cover.AddComponent<engine::SpriteRenderer>();
  sprite.sprite = engine::Sprite::Make("", {4000.0f, 4000.0f}, 100.0f);
  sprite.color = engine::Color::FromRGBA8(255, 0, 0);
  sprite.sortingOrder = 10000;
  Frames(2);
  backend.Draw(E());
  const auto red = [](std::optional<engine::Rgba8> p) { return p && p->r > 200 && p->g < 60 && p->b < 60; };
  const auto mid = backend.ReadPixel(options.width / 2, options.height / 2);
  EXPECT_TRUE(red(mid)) << "the world covers the play field " << int(mid->r) << " " << int(mid->g) << " "
                        << int(mid->b);
  for (const int x : {options.width / 2, options.width / 3, options.width - 4})
    EXPECT_FALSE(red(backend.ReadPixel(x, 6))) << "the world shows through the top bar at x " << x;
  backend.Close();
}

}  // namespace
