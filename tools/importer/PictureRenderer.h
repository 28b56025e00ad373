#pragma once
// Rendering an SVG into a PNG (librsvg on a cairo image surface): the level preview picture.

#include <string>
#include <string_view>

namespace importer {

// Renders the SVG text into a PNG at `pngPath`, `longestSide` pixels on its longer side, keeping
// the page's aspect ratio (`pageWidth` by `pageHeight`). False with `error` set when librsvg
// cannot read the SVG or the file cannot be written.
bool RenderPicture(std::string_view svgText, double pageWidth, double pageHeight, int longestSide, const std::string& pngPath,
                   std::string* error);

}  // namespace importer
