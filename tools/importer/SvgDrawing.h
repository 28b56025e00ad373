#pragma once
// An SVG colouring page as the importer reads it: the page box and every drawn shape in
// document order, with its layer (the "line" group, the "color" group or another group), its
// outline in the page's coordinates, its transform and its resolved fill and stroke.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "importer/Affine.h"
#include "importer/PathData.h"
#include "importer/Tessellator.h"

namespace importer {

enum class Layer {
  Line,   // inside the group with id "line": strokes to trace, fills as static line art
  Color,  // inside the group with id "color": the regions
  Other,  // any other group: its fills are regions too
};

struct SvgShape {
  std::string label;  // names the element in messages: "<path id="ear"> (line 12)"
  std::string id;
  Layer layer = Layer::Other;
  std::vector<Contour> contours;      // in the element's own coordinates
  Affine transform;                   // element coordinates to page coordinates
  bool canFill = true;                // false for <line>, which SVG never fills
  std::optional<engine::Color> fill;  // none: not filled
  FillRule fillRule = FillRule::NonZero;
  std::optional<engine::Color> stroke;  // none: not stroked
  double strokeWidth = 1.0;             // element units
  // The importer's own attributes, as written (empty when absent).
  std::string dataColors, dataMaxRatio, dataCamera, dataZoom;
};

struct SvgDrawing {
  std::optional<std::array<double, 4>> viewBox;  // min x, min y, width, height
  std::vector<SvgShape> shapes;
  std::vector<std::string> warnings;  // elements that were skipped, with the reason
};

// Reads an SVG document. nullopt with `error` set (naming the element and the fault, without the
// file name) when it is not XML, not SVG, or an element does not parse.
std::optional<SvgDrawing> ReadSvgDrawing(std::string_view text, std::string* error);

}  // namespace importer
