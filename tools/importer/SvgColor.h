#pragma once
// Colours as SVG writes them: named colours, "#rgb", "#rrggbb" and "rgb(r, g, b)" (numbers or
// percentages), plus "none".

#include <optional>
#include <string_view>

#include "engine/Color.h"

namespace importer {

// The result of reading a paint value: either no paint ("none") or an opaque colour.
struct SvgPaint {
  bool isNone = true;
  engine::Color color = engine::Color::Black();
};

// Reads a colour or "none"/"transparent"; nullopt if the text is not one (the caller names the
// element). `currentColor` stands for the inherited `color` property.
std::optional<SvgPaint> ParseSvgPaint(std::string_view text, const engine::Color& currentColor);

// Reads a colour (no "none"); nullopt if the text is not one.
std::optional<engine::Color> ParseSvgColor(std::string_view text);

}  // namespace importer
