#pragma once
// Builds the objects kept across scene loads: the service hub with its sound manager and the
// loading cover. Call once, before the first scene that registers with the hub.

#include "engine/GameObject.h"

class AdsManager;

namespace scenes {

// The ads manager with its two network adapters and the game's ad units, under the hub's object.
AdsManager& BuildAdsManager(engine::GameObject& hubRoot);

engine::GameObject& BuildServiceHub();

}  // namespace scenes
