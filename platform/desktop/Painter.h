#pragma once
// Drawing of shapes on an SDL renderer in the engine's screen pixels (origin bottom-left, y up);
// SDL's pixels have their origin at the top-left, so every point is flipped on the way.

#include <SDL.h>

#include <functional>
#include <vector>

#include "engine/Color.h"
#include "engine/RectTransform.h"
#include "engine/Vector.h"

namespace desktop {

class Painter {
 public:
  using PointMap = std::function<SDL_FPoint(engine::Vector2)>;

  explicit Painter(SDL_Renderer* renderer);
  // The renderer drawn on.
  SDL_Renderer* renderer() const { return renderer_; }
  // The size of the target in pixels; set before each frame.
  void SetTargetSize(int width, int height);
  // The target's size in pixels, as last set.
  int width() const { return width_; }
  int height() const { return height_; }

  // An engine screen pixel position as an SDL position.
  SDL_FPoint ToSdl(engine::Vector2 screen) const { return {screen.x, static_cast<float>(height_) - screen.y}; }
  // A colour as 8-bit channels, alpha multiplied by alphaScale, channels clamped.
  static SDL_Color ToSdlColor(engine::Color color, float alphaScale = 1.0f);

  // Fills the whole target.
  void Clear(engine::Color color);
  // Fills an axis-aligned rectangle given in engine screen pixels (blended).
  void FillRect(const engine::Rect& screen, engine::Color color);
  // Draws triangles in SDL positions; indices may be null (three vertices per triangle). On the
  // software renderer positions snap to whole pixels: its rasteriser leaves seams between
  // triangles that share an edge at fractional positions.
  void Geometry(const std::vector<SDL_Vertex>& vertices, SDL_Texture* texture,
                const std::vector<int>* indices = nullptr);

  // Appends a rounded rectangle whose edge fades out over `feather` (all in local units of `map`).
  static void AppendSoftRoundedRect(std::vector<SDL_Vertex>& out, const engine::Rect& local, float radius,
                                    float feather, SDL_Color color, const PointMap& map);
  // Appends a textured quad over a local rectangle, u running u0..u1 left to right; the picture's
  // top row (v = 0) goes to the rectangle's top edge, as pictures are stored top row first.
  static void AppendQuad(std::vector<SDL_Vertex>& out, const engine::Rect& local, float u0, float u1, SDL_Color color,
                         const PointMap& map);

 private:
  SDL_Renderer* renderer_;
  bool software_ = false;
  std::vector<SDL_Vertex> snapped_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace desktop
