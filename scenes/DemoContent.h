#pragma once
// A small catalogue of characters built in code: the game plays them when no content directory
// is installed, and the tests play them. Each is a simple picture with three outlines and three
// regions.

#include <string>
#include <vector>

#include "assets/CharacterAsset.h"
#include "engine/Vector.h"
#include "state/CharacterData.h"

namespace scenes {

struct DemoCharacter {
  CharacterData entry;  // catalogue entry (address without ".prefab", display name)
  assets::CharacterAsset asset;
};

std::vector<DemoCharacter> DemoCatalogue();

// Registers the demo characters with the asset loader and returns their catalogue entries.
std::vector<CharacterData> RegisterDemoCatalogue();

// A region from a simple polygon (counter-clockwise or clockwise, no self-crossing), ear-clipped.
assets::RegionAsset PolygonRegion(const std::string& name, const std::vector<engine::Vector2>& polygon,
                                  std::vector<engine::Color> colors);
// An outline along a polygon or polyline.
assets::OutlineAsset PolyOutline(const std::string& name, const std::vector<engine::Vector2>& points, bool closed);

}  // namespace scenes
