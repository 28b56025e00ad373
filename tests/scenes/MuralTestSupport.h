#pragma once
// A game with both play scenes registered, the demo catalogue and murals loaded in memory and the
// gallery template installed; the gallery's entries are restored after each test.

#include <stdexcept>
#include <string>
#include <vector>

#include "assets/AssetLoader.h"
#include "core/ServiceManager.h"
#include "engine/Graphic.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "monetization/AdsManager.h"
#include "progression/LevelManager.h"
#include "progression/MuralGallery.h"
#include "scenes/CharacterTemplate.h"
#include "scenes/DemoContent.h"
#include "scenes/DemoMurals.h"
#include "scenes/GameConfig.h"
#include "scenes/GameplayScene.h"
#include "scenes/MuralGalleryTemplate.h"
#include "scenes/MuralPlayer.h"
#include "scenes/MuralScene.h"
#include "scenes/ServiceHub.h"
#include "support/AdsSupport.h"
#include "support/GameTest.h"

class MuralTest : public GameTest {
 protected:
  MuralTest() : player_(E(), kStep), savedMurals_(scenes::Config().murals) {
    scenes::InstallCharacterTemplates();
    scenes::Config().catalogue = scenes::RegisterDemoCatalogue();
    scenes::RegisterDemoMurals();
    scenes::RegisterMuralGalleryTemplate();
    E().RegisterScene(scenes::kGameplaySceneName, scenes::BuildGameplayScene);
    E().RegisterScene(scenes::kMuralSceneName, scenes::BuildMuralScene);
    scenes::BuildServiceHub();
    // Interstitials unpaced, so each request the game makes shows one.
    AdsManager::Instance->DefaultAdsSettings.NextInterstitialDelay = 0;
    EXPECT_TRUE(ads_test::WarmUp(E(), *AdsManager::Instance, kStep)) << "the simulated ad networks did not start";
  }
  ~MuralTest() override { scenes::Config().murals = savedMurals_; }

  // Loads a scene (again, if it is the active one) and runs until its level manager has its
  // character.
  void StartScene(const std::string& name) {
    const engine::Ref<LevelManager> before(Level());
    engine::SceneManager::LoadScene(name);
    ASSERT_TRUE(E().RunUntil([&] { return !before && ActiveScene() == name && Level() && Level()->currentCharacter; },
                             5.0f, kStep))
        << "no character in " << name;
  }
  static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }
  static LevelManager* Level() { return LevelManager::Current(); }
  static AdsManager& Ads() { return *AdsManager::Instance; }
  // Full-screen shows of a kind on the simulated networks.
  static int Requests(const std::string& kind) { return ads_test::Shows(kind); }
  // Everything asked of the simulated networks (loads and ready tests included).
  static std::size_t AllRequests() {
    auto& sims = ServiceRecords::Current().ads();
    return sims.max().log().Count("showAd") + sims.admob().log().Count("show");
  }
  // The gallery panel's manager, once the panel exists.
  static MuralManager* Gallery() {
    LevelManager* level = Level();
    return level && level->muralSelectionPanel ? level->muralSelectionPanel->GetComponent<MuralManager>() : nullptr;
  }
  static bool GalleryShowing() {
    LevelManager* level = Level();
    return level && level->muralSelectionPanel && level->muralSelectionPanel->activeInHierarchy();
  }
  // Throws (failing the test) when the gallery has not been built.
  static Mural& Entry(int mural) {
    MuralManager* gallery = Gallery();
    if (!gallery) throw std::runtime_error("the gallery has not been opened");
    return *gallery->murals.at(static_cast<std::size_t>(mural));
  }
  static std::string PictureOf(int mural) {
    const auto& sprite = Entry(mural).muralImage->sprite;
    return sprite ? sprite->texture : "";
  }

  MuralPlayer player_;

 private:
  std::vector<scenes::MuralEntry> savedMurals_;
};
