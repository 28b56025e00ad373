#pragma once
// The frames of a time-lapse, each reduced to at most 256 colours of its own (giflib's
// quantiser), and their encoding as an animated GIF that loops: each frame after the first sends
// only the rectangle that changed, with its own colour table.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "desktop/PictureRenderer.h"

namespace keepsakes {

struct IndexedFrame {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> indices;        // width × height, top row first
  std::array<std::uint8_t, 768> palette{};  // r, g, b of each index
  int colours = 0;
};

// An RGBA picture in at most 256 colours; false when giflib cannot reduce it.
bool Quantise(const desktop::RgbaImage& image, IndexedFrame& out);

// Writes the frames, all of one size, at `framesPerSecond` to an open descriptor (which it
// closes); false with the reason.
bool WriteGif(const std::vector<IndexedFrame>& frames, int framesPerSecond, int fd, std::string* error);

}  // namespace keepsakes
