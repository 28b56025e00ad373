#pragma once
// The game's own content as imported into a content directory: the catalogue, the pens and the
// gallery's murals. Without a content directory the game plays its built-in demo content.

#include <string>

#include "scenes/GameConfig.h"

namespace scenes {

// Reads <dir>/catalogue.json, pens.json and murals.json into `config` and points the asset loader
// at the directory. False (with one error line per fault) when the catalogue cannot be read or
// names a template the folder does not hold (the error names the first such); the pens and murals keep their defaults
// when their files are missing or broken.
bool LoadShippedContent(const std::string& dir, GameConfig& config, std::string* error);

// Registers the built-in demo characters and murals and puts them in `config`.
void UseDemoContent(GameConfig& config);

}  // namespace scenes
