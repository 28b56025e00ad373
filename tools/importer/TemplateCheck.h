#pragma once
// `--check` on finished templates: the format's structural checks and the playability checks
// the game's loader runs too (assets/PlayabilityCheck.h).

#include <ostream>
#include <string>
#include <vector>

#include "assets/CharacterAsset.h"
#include "assets/PlayabilityCheck.h"

namespace importer {

using assets::kPaletteButtons;

// Every fault of the asset, each a line naming `sourceName`, the element and the fault; empty
// when the template is playable.
std::vector<std::string> CheckTemplate(const assets::CharacterAsset& asset, const std::string& sourceName);

// Reads and checks template files (or the *.prefab in folders), logging each fault and ending
// with "checked N, failed M"; returns the number of files that failed.
int CheckTemplateFiles(const std::vector<std::string>& inputs, std::ostream& log);

}  // namespace importer
