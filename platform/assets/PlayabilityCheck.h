#pragma once
// What makes a template playable rather than merely readable, beyond the format's structural
// checks: regions with area, a pen start inside each region, palettes the palette can show,
// thresholds that can be passed, outlines to trace on a character, and a start-zoom marker that
// can leave the view. The loader and the importer's `--check` run the same checks, so the game
// loads nothing the check rejects.

#include <cstddef>
#include <string>
#include <vector>

#include "assets/CharacterAsset.h"

namespace assets {

// The palette shows four colour buttons, so a region offering a choice needs at least four.
inline constexpr std::size_t kPaletteButtons = 4;

// Every playability fault of a structurally sound asset, each a line "<sourceName>: <element>
// <fault>"; empty when the template can be played to the end.
std::vector<std::string> CheckPlayable(const CharacterAsset& asset, const std::string& sourceName);

}  // namespace assets
