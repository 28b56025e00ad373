#pragma once
// The built-in murals, built in code like the demo characters: the game paints them when no
// content directory is installed, and the tests paint them. Each is a large picture of more than
// twenty regions, each region with a single colour.

#include <string>
#include <vector>

#include "assets/CharacterAsset.h"

namespace scenes {

// The demo murals, named as the entries of the default gallery (Config().murals).
std::vector<assets::CharacterAsset> DemoMurals();

// Registers the demo murals with the asset loader at "Murals/<name>.prefab".
void RegisterDemoMurals();

}  // namespace scenes
