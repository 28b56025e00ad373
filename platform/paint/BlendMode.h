#pragma once
// How a brush combines its colour with the texels it covers, and which channels it may change.

namespace paint {

// AlphaBlend: "over" compositing with the brush alpha (colour alpha × opacity).
// Replace: the covered channels move to the brush colour (fully at opacity 1).
enum class BlendMode { AlphaBlend, Replace };

// Channels a stamp may write; a channel switched off keeps its texel value whatever the mode.
struct ChannelMask {
  bool r = true, g = true, b = true, a = true;
  bool operator==(const ChannelMask&) const = default;
};

}  // namespace paint
