/*
 * Builds the whole set-up in the constructor, so a derived test begins with the load already
 * requested. The content folder, templates, catalogue, scene builder, saved level and services are
 * all put in place before the scene is loaded.
 */
#pragma once
// A game test on the shipped content, standing in the gameplay scene on its first level.

#include <string>

#include "assets/AssetLoader.h"
#include "engine/SceneManager.h"
#include "prefs/PlayerPrefs.h"
#include "scenes/CharacterTemplate.h"
#include "scenes/GameConfig.h"
#include "scenes/GameplayScene.h"
#include "scenes/ServiceHub.h"
#include "state/CharacterData.h"
#include "state/PrefKeys.h"
#include "support/GameTest.h"

class ShippedLevelFixture : public GameTest {
 protected:
  ShippedLevelFixture() {
    assets::AssetLoader::SetContentDirectory(TP_CONTENT_DIR);
    scenes::InstallCharacterTemplates();
    std::string error;
    scenes::Config().catalogue = state::ReadCatalogue(std::string(TP_CONTENT_DIR) + "/catalogue.json", &error);
    E().RegisterScene(scenes::kGameplaySceneName, scenes::BuildGameplayScene);
    prefs::PlayerPrefs::SetInt(PrefKeys::SET_LEVEL_NUM, 1);
    prefs::PlayerPrefs::SetInt(PrefKeys::CHARACTER_ID, 0);
    scenes::BuildServiceHub();
    engine::SceneManager::LoadScene(scenes::kGameplaySceneName);
  }
  // The catalogue lives in the shared config, not in the fixture, so it is emptied for the next
  // test.
  ~ShippedLevelFixture() override { scenes::Config().catalogue.clear(); }
};
