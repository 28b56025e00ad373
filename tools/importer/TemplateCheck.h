#pragma once
// The checks `--check` runs on finished templates, beyond the format's own: what makes a level
// playable rather than merely readable.

#include <ostream>
#include <string>
#include <vector>

#include "assets/CharacterAsset.h"

namespace importer {

// The palette shows four colour buttons, so a region offering a choice needs at least four.
inline constexpr std::size_t kPaletteButtons = 4;

// Every fault of the asset, each a line naming `sourceName`, the element and the fault; empty
// when the template is playable. Covers the format's structural checks too.
std::vector<std::string> CheckTemplate(const assets::CharacterAsset& asset, const std::string& sourceName);

// Reads and checks template files (or the *.prefab in folders), logging each fault and ending
// with "checked N, failed M"; returns the number of files that failed.
int CheckTemplateFiles(const std::vector<std::string>& inputs, std::ostream& log);

}  // namespace importer
