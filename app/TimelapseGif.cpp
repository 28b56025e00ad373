/*
 * Reduces pictures to palettes of their own and encodes them through giflib as one animation built
 * up in patches. Quantise turns a picture into an IndexedFrame; WriteGif walks the frames in order
 * and hands PutFrame each one with its predecessor, so only the rectangle where the colours differ
 * is stored. This rests on two rules: the frames share one size, and what is drawn stays on screen
 * until a later patch covers it. WriteGif owns the descriptor from the call on and closes it on
 * failure too.
 */
#include "app/TimelapseGif.h"

#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace keepsakes {

namespace {

// The rectangle in which two frames' colours differ; a single pixel when they are the same (a
// GIF frame holds at least one).
struct Change {
  // x1 and y1 lie one past the last changed pixel, so x1 - x0 is the width.
  int x0 = 0, y0 = 0, x1 = 1, y1 = 1;
};

// Compares colours rather than indices: each frame has its own palette, so one colour may sit at
// different indices in two frames.
bool SameColour(const IndexedFrame& a, const IndexedFrame& b, std::size_t i) {
  const std::size_t ia = std::size_t{a.indices[i]} * 3u, ib = std::size_t{b.indices[i]} * 3u;
  return a.palette[ia] == b.palette[ib] && a.palette[ia + 1] == b.palette[ib + 1] &&
         a.palette[ia + 2] == b.palette[ib + 2];
}

Change ChangedRect(const IndexedFrame* before, const IndexedFrame& now) {
  if (!before) return {0, 0, now.width, now.height};
  // Starts inside out so that the first differing pixel sets all four sides. Differences at (3,2)
  // and (5,2) give x 3 to 6 and y 2 to 3, a patch of 3 by 1.
  Change c{now.width, now.height, 0, 0};
  for (int y = 0; y < now.height; ++y)
    for (int x = 0; x < now.width; ++x) {
      const std::size_t i =
          static_cast<std::size_t>(y) * static_cast<std::size_t>(now.width) + static_cast<std::size_t>(x);
      if (SameColour(*before, now, i)) continue;
      c.x0 = std::min(c.x0, x);
      c.y0 = std::min(c.y0, y);
      c.x1 = std::max(c.x1, x + 1);
      c.y1 = std::max(c.y1, y + 1);
    }
  // Still inside out means that no pixel differed.
  if (c.x1 <= c.x0) return {};
  return c;
}

// Hundredths of a second frame i stays, rounded so the whole runs at the rate asked for.
int DelayOf(int i, int framesPerSecond) {
  // Subtracting rounded running totals keeps the rounding errors from adding up: at 24 frames a
  // second the totals 0, 4, 8, 13, 17 give delays 4, 4, 5, 4, and 24 frames last exactly 100.
  const auto at = [&](int n) { return static_cast<int>(std::lround(n * 100.0 / framesPerSecond)); };
  return at(i + 1) - at(i);
}

// The NETSCAPE2.0 block: play the animation for ever.
bool PutLoop(GifFileType* gif) {
  // Spelled as single characters so that sizeof counts 11 bytes, with no closing zero.
  static const GifByteType app[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static const GifByteType loop[] = {1, 0, 0};
  return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof app, app) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool PutFrame(GifFileType* gif, const IndexedFrame* before, const IndexedFrame& f, int delay) {
  GraphicsControlBlock gcb{};
  // The earlier picture must stay in place, as the next frame brings only its changed rectangle.
  gcb.DisposalMode = DISPOSE_DO_NOT;
  gcb.DelayTime = delay;
  gcb.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType ext[4];
  const std::size_t n = EGifGCBToExtension(&gcb, ext);
  if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext) != GIF_OK) return false;
  ColorMapObject* map = GifMakeMapObject(256, nullptr);
  if (!map) return false;
  for (int i = 0; i < 256; ++i) {
    // Entries past the frame's own colours repeat colour 0, filling the table to its fixed 256.
    const std::size_t k = static_cast<std::size_t>(i < f.colours ? i : 0) * 3u;
    map->Colors[i] = GifColorType{f.palette[k], f.palette[k + 1], f.palette[k + 2]};
  }
  const Change c = ChangedRect(before, f);
  bool ok = EGifPutImageDesc(gif, c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0, false, map) == GIF_OK;
  GifFreeMapObject(map);
  std::vector<GifByteType> line(static_cast<std::size_t>(c.x1 - c.x0));
  for (int y = c.y0; ok && y < c.y1; ++y) {
    const auto* row = f.indices.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(f.width);
    std::copy(row + c.x0, row + c.x1, line.begin());
    ok = EGifPutLine(gif, line.data(), static_cast<int>(line.size())) == GIF_OK;
  }
  return ok;
}

}  // namespace

bool Quantise(const desktop::RgbaImage& image, IndexedFrame& out) {
  const std::size_t count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  // Four bytes a pixel are read below; the alpha byte is skipped.
  if (count == 0 || image.pixels.size() < count * 4u) return false;
  std::vector<GifByteType> r(count), g(count), b(count);
  for (std::size_t i = 0; i < count; ++i) {
    r[i] = image.pixels[i * 4u];
    g[i] = image.pixels[i * 4u + 1u];
    b[i] = image.pixels[i * 4u + 2u];
  }
  out.width = image.width;
  out.height = image.height;
  out.indices.assign(count, 0);
  GifColorType map[256]{};
  // Goes in as the number of colours wanted and comes back as the number found.
  int colours = 256;
  if (GifQuantizeBuffer(static_cast<unsigned>(image.width), static_cast<unsigned>(image.height), &colours, r.data(),
                        g.data(), b.data(), out.indices.data(), map) != GIF_OK)
    return false;
  out.colours = std::clamp(colours, 1, 256);
  for (int i = 0; i < 256; ++i) {
    const std::size_t k = static_cast<std::size_t>(i) * 3u;
    out.palette[k] = map[i].Red;
    out.palette[k + 1] = map[i].Green;
    out.palette[k + 2] = map[i].Blue;
  }
  return true;
}

bool WriteGif(const std::vector<IndexedFrame>& frames, int framesPerSecond, int fd, std::string* error) {
  const auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (frames.empty()) {
    close(fd);
    return fail("no frames were recorded");
  }
  int code = 0;
  GifFileType* gif = EGifOpenFileHandle(fd, &code);
  if (!gif) {
    close(fd);
    return fail(std::string("cannot start the GIF: ") + GifErrorString(code));
  }
  // Extension blocks belong to GIF89a, and the version has to be set before the screen descriptor
  // writes the header.
  EGifSetGifVersion(gif, true);
  const int w = frames.front().width, h = frames.front().height;
  bool ok = EGifPutScreenDesc(gif, w, h, 8, 0, nullptr) == GIF_OK && PutLoop(gif);
  for (std::size_t i = 0; ok && i < frames.size(); ++i) {
    // ChangedRect indexes both frames with one width, so a frame of another size must not reach
    // it.
    if (frames[i].width != w || frames[i].height != h) {
      EGifCloseFile(gif, &code);
      return fail("the frames differ in size");
    }
    ok = PutFrame(gif, i ? &frames[i - 1] : nullptr, frames[i], DelayOf(static_cast<int>(i), framesPerSecond));
  }
  // Read before closing, which frees gif. Closing also writes the trailer, so it can fail even
  // when every frame went out.
  const int writeError = gif->Error;
  const bool closed = EGifCloseFile(gif, &code) == GIF_OK;  // closes fd
  if (!ok) return fail(std::string("cannot write the GIF: ") + GifErrorString(writeError));
  return closed || fail(std::string("cannot finish the GIF: ") + GifErrorString(code));
}

}  // namespace keepsakes
