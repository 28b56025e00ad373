#pragma once
// Rendering an SVG into a PNG (librsvg on a cairo image surface): the level preview picture.

#include <string>
#include <string_view>

namespace importer {

// Renders the drawing of the SVG text into PNG bytes, `longestSide` pixels on its longer side,
// keeping the page's aspect ratio (`pageWidth` by `pageHeight`). The drawing is what the game
// shows: the "color" and "line" groups when the page has a "color" group (grids, guides and
// notes around them are left out), else the whole page. False with `error` set when librsvg
// cannot read or render the SVG.
bool RenderPicture(std::string_view svgText, double pageWidth, double pageHeight, int longestSide, std::string* png,
                   std::string* error);

}  // namespace importer
