#pragma once
// The colours offered for a region when the drawing does not list them: the region's own colour
// and three colours clearly different from it and from each other, always the same for the same
// colour.

#include <vector>

#include "engine/Color.h"

namespace importer {

// Own colour first, then three others: a quarter, half and three quarters round the colour
// wheel for a colourful shape; fixed red, blue and yellow for a grey one (which has no hue).
std::vector<engine::Color> DefaultPalette(const engine::Color& own);

// The distance between two colours in RGB, 0 (same) to sqrt(3).
float ColorDistance(const engine::Color& a, const engine::Color& b);

}  // namespace importer
