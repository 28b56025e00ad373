#pragma once
// The finished picture of a level as an image of its own: the world renderers under one object
// (the regions with their paint textures, the line art), drawn by the scene drawer on an
// off-screen software target framed to those renderers, with no UI. It keeps its drawer between
// pictures, so the pictures of a time-lapse share their rasterised art; its paint textures are
// uploaded whole each time and the frame's own drawing keeps its dirty marks.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/PictureItem.h"
#include "engine/Color.h"
#include "engine/RectTransform.h"

namespace engine {
class GameObject;
}

namespace desktop {

class SceneDrawer;

// RGBA pixels, top row first.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width × height × 4
};

class PictureRenderer {
 public:
  // What one picture shows: a world rectangle and its size in pixels.
  struct Frame {
    engine::Rect world;
    int width = 0;
    int height = 0;
  };

  explicit PictureRenderer(std::vector<std::string> artDirs);
  ~PictureRenderer();
  PictureRenderer(const PictureRenderer&) = delete;
  PictureRenderer& operator=(const PictureRenderer&) = delete;

  // The world extent of every renderer under `root` (shown or not yet), with a small margin, at
  // `pixelsPerUnit` or, when that is 0 or would pass `maxSide`, scaled so the longer side is
  // `maxSide`. Nullopt when there is nothing to draw.
  static std::optional<Frame> FrameOf(const engine::GameObject& root, int maxSide, float pixelsPerUnit = 0.0f);
  // Draws the renderers under `root` that are shown now into `frame` over `background`;
  // nullopt with the reason in *error when the target cannot be made.
  std::optional<RgbaImage> Render(const engine::GameObject& root, const Frame& frame, engine::Color background,
                                  std::string* error = nullptr);
  // The same for renderers taken out of the scene earlier (a recorded state).
  std::optional<RgbaImage> Render(const std::vector<PictureItem>& items, const Frame& frame, engine::Color background,
                                  std::string* error = nullptr);

 private:
  bool EnsureTarget(int width, int height, std::string* error);
  void FreeTarget();

  std::vector<std::string> artDirs_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SceneDrawer> drawer_;
};

// Writes an image as PNG to an open file descriptor (which it closes); false with the reason.
bool WritePng(const RgbaImage& image, int fd, std::string* error);

}  // namespace desktop
