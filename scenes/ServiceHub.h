#pragma once
// Builds the objects kept across scene loads: the service hub with its sound manager and the
// loading cover. Call once, before the first scene that registers with the hub.

#include "engine/GameObject.h"

namespace scenes {

engine::GameObject& BuildServiceHub();

}  // namespace scenes
