#pragma once
// The intro scene "Intro" (build index 0): the title and a loading bar while the gameplay scene
// loads in the background; its layout starts the hand-over on the first frame. Also where the
// settings file reaches the builders' configuration.

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "scenes/GameConfig.h"
#include "startup/GameSettings.h"
#include "state/SceneNames.h"

namespace scenes {

using ::kIntroSceneName;

// Registered first, so it is the scene the game starts in.
void BuildIntroScene(engine::Scene& scene);

// Copies the settings file's addresses into the configuration the builders read.
void ApplyGameSettings(const startup::GameSettings& settings, GameConfig& config = Config());

}  // namespace scenes
