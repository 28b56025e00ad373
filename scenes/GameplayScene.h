#pragma once
// The gameplay scene "Gameplay": camera, level manager, UI manager, the pen with its controller,
// motion and brush, and the swipe pad over the play field.

#include "engine/Scene.h"
#include "state/SceneNames.h"

namespace scenes {

using ::kGameplaySceneName;

void BuildGameplayScene(engine::Scene& scene);

}  // namespace scenes
