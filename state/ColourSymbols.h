#pragma once
// The symbols that tell the palette's colours apart without their hue: each swatch and the
// region painted with its colour carry the symbol of the colour's place in the palette.

#include <string>

namespace colour_symbols {

// Circle, triangle, square, star, plus, diamond: art/symbol_<n>.svg.
inline constexpr int kCount = 6;

// The art of the symbol for the colour at `paletteIndex` (wrapping past kCount; a negative index
// takes the first).
inline std::string SpriteFor(int paletteIndex) {
  const int n = paletteIndex < 0 ? 0 : paletteIndex % kCount;
  return "symbol_" + std::to_string(n);
}

}  // namespace colour_symbols
