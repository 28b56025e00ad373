#pragma once
// The mural scene "MuralScene": camera, level manager (which loads the mural named by
// "MuralName" and restores its painted regions), UI manager with a hidden one-button palette
// (mural regions have one colour, picked at once), the complete button, the finished mural's
// replay and next buttons, a way back to the gameplay scene, and the pen with its swipe pad.

#include "engine/Scene.h"
#include "state/SceneNames.h"

namespace scenes {

using ::kMuralSceneName;

void BuildMuralScene(engine::Scene& scene);

}  // namespace scenes
