/*
 * Turns rectangles and triangles into SDL draw calls, and builds the triangles for soft rounded
 * shapes and textured quads. The Append functions only add vertices to the caller's list, so
 * several shapes can go out in one Geometry call. Positions from FillRect are flipped using the
 * height from SetTargetSize, while Geometry expects positions already in SDL's space.
 */
#include "desktop/Painter.h"

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {
// Clamping comes first because 1.2 would give 306, which wraps to 50 in eight bits; 0.5 rounds to
// 128.
std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Vertex Vertex(SDL_FPoint p, SDL_Color c, float u = 0.0f, float v = 0.0f) {
  return SDL_Vertex{p, c, SDL_FPoint{u, v}};
}
}  // namespace

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void Painter::SetTargetSize(int width, int height) {
  width_ = width;
  height_ = height;
}

SDL_Color Painter::ToSdlColor(engine::Color c, float alphaScale) {
  return SDL_Color{Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a * alphaScale)};
}

void Painter::Clear(engine::Color color) {
  const SDL_Color c = ToSdlColor(color);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  // Alpha is fixed at 255, so the target starts opaque whatever the colour's own alpha.
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
  SDL_RenderClear(renderer_);
}

void Painter::FillRect(const engine::Rect& screen, engine::Color color) {
  const SDL_Color c = ToSdlColor(color);
  if (c.a == 0) return;
  // SDL wants the top edge: on a target 960 high, a rectangle at y 100 with height 50 starts at
  // 810.
  const SDL_FRect r{screen.x, static_cast<float>(height_) - (screen.y + screen.height), screen.width, screen.height};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRectF(renderer_, &r);
}

void Painter::Geometry(const std::vector<SDL_Vertex>& vertices, SDL_Texture* texture, const std::vector<int>* indices) {
  if (vertices.empty()) return;
  // Untextured triangles blend by the draw blend mode, textured ones by the texture's.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  const std::vector<SDL_Vertex>* drawn = &vertices;
  if (software_) {
    // Snapping works on a copy, as the caller's list is const; the member buffer keeps its memory
    // between calls.
    snapped_ = vertices;
    for (SDL_Vertex& v : snapped_) v.position = {std::round(v.position.x), std::round(v.position.y)};
    drawn = &snapped_;
  }
  SDL_RenderGeometry(renderer_, texture, drawn->data(), static_cast<int>(drawn->size()),
                     indices ? indices->data() : nullptr, indices ? static_cast<int>(indices->size()) : 0);
}

// Builds a fan of solid triangles from the centre to a rounded rim, then a band around it that
// fades to alpha 0. The points are worked out in local units and only then mapped, so the shape
// follows any rotation or scale in the map.
void Painter::AppendSoftRoundedRect(std::vector<SDL_Vertex>& out, const engine::Rect& local, float radius,
                                    float feather, SDL_Color color, const PointMap& map) {
  if (local.width <= 0.0f || local.height <= 0.0f) return;
  // A feather beyond half the shorter side would leave too little solid shape inside.
  feather = std::clamp(feather, 0.0f, std::min(local.width, local.height) * 0.5f);
  // The solid shape sits half a feather inside the rectangle; the fade reaches half a feather out.
  const float half = feather * 0.5f;
  const float x0 = local.x + half, y0 = local.y + half;
  const float x1 = local.x + local.width - half, y1 = local.y + local.height - half;
  // For 100 by 40 with feather 2 the solid part is 98 by 38, so a radius of 50 is cut to 19.
  const float r = std::clamp(radius, 0.0f, std::min(x1 - x0, y1 - y0) * 0.5f);
  constexpr int kSegments = 6;
  constexpr float kPi = 3.14159265358979f;
  struct Corner {
    float cx, cy, start;
  };
  // Corners run counter-clockwise from the bottom right, each starting where the previous arc
  // ended, so consecutive rim points also form the straight sides.
  const Corner corners[4] = {
      {x1 - r, y0 + r, -0.5f * kPi}, {x1 - r, y1 - r, 0.0f}, {x0 + r, y1 - r, 0.5f * kPi}, {x0 + r, y0 + r, kPi}};
  std::vector<engine::Vector2> rim, normal;
  for (const Corner& c : corners)
    for (int i = 0; i <= kSegments; ++i) {
      // Both ends of the quarter turn are included: seven points a corner, 28 in all.
      const float a = c.start + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(kSegments);
      const engine::Vector2 n{std::cos(a), std::sin(a)};
      rim.push_back(engine::Vector2{c.cx, c.cy} + n * r);
      normal.push_back(n);
    }
  // The same colour at alpha 0, so the fade does not darken towards black.
  const SDL_Color clear{color.r, color.g, color.b, 0};
  const SDL_FPoint centre = map({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f});
  const std::size_t n = rim.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The last point joins the first to close the outline.
    const std::size_t j = (i + 1) % n;
    const SDL_FPoint a = map(rim[i]), b = map(rim[j]);
    out.push_back(Vertex(centre, color));
    out.push_back(Vertex(a, color));
    out.push_back(Vertex(b, color));
    if (feather <= 0.0f) continue;
    // Moving along the normals rounds the outer edge even when the radius is 0 and a corner's rim
    // points coincide.
    const SDL_FPoint ao = map(rim[i] + normal[i] * feather), bo = map(rim[j] + normal[j] * feather);
    out.push_back(Vertex(a, color));
    out.push_back(Vertex(ao, clear));
    out.push_back(Vertex(bo, clear));
    out.push_back(Vertex(a, color));
    out.push_back(Vertex(bo, clear));
    out.push_back(Vertex(b, color));
  }
}

void Painter::AppendQuad(std::vector<SDL_Vertex>& out, const engine::Rect& local, float u0, float u1, SDL_Color color,
                         const PointMap& map) {
  const float x0 = local.x, y0 = local.y, x1 = local.x + local.width, y1 = local.y + local.height;
  const SDL_Vertex bl = Vertex(map({x0, y0}), color, u0, 1.0f), br = Vertex(map({x1, y0}), color, u1, 1.0f);
  const SDL_Vertex tr = Vertex(map({x1, y1}), color, u1, 0.0f), tl = Vertex(map({x0, y1}), color, u0, 0.0f);
  // Two triangles share the diagonal from bottom left to top right.
  out.insert(out.end(), {bl, br, tr, bl, tr, tl});
}

}  // namespace desktop
