/*
 * Frames the sprites and meshes under one object, draws them off screen and hands back RGBA
 * pixels, which WritePng can encode. FrameOf turns the world extent into a Frame, and Render turns
 * that Frame into the offset and scale the drawer works with. Surface, renderer and drawer form
 * one set: EnsureTarget makes them together and keeps them while the pixel size stays the same,
 * and FreeTarget drops them together.
 */
#include "desktop/PictureRenderer.h"

#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "desktop/DesktopBackend.h"
#include "desktop/SceneDrawer.h"
#include "engine/GameObject.h"
#include "engine/Renderers.h"
#include "engine/Transform.h"

namespace desktop {

namespace {
// Room around the picture, as a share of its longer side.
constexpr float kMargin = 0.04f;

void Extend(engine::Bounds b, float& x0, float& y0, float& x1, float& y1) {
  x0 = std::min(x0, b.center.x - b.extents.x);
  y0 = std::min(y0, b.center.y - b.extents.y);
  x1 = std::max(x1, b.center.x + b.extents.x);
  y1 = std::max(y1, b.center.y + b.extents.y);
}

// Active state is not checked here, unlike in PictureItemsUnder, so parts that appear later do not
// shift the frame.
void ExtentUnder(const engine::GameObject& go, float& x0, float& y0, float& x1, float& y1) {
  for (const auto& c : go.components()) {
    if (const auto* s = dynamic_cast<const engine::SpriteRenderer*>(c.get()); s && s->sprite)
      Extend(s->bounds(), x0, y0, x1, y1);
    else if (const auto* m = dynamic_cast<const engine::MeshRenderer*>(c.get());
             m && m->mesh && !m->mesh->vertices.empty())
      Extend(m->bounds(), x0, y0, x1, y1);
  }
  for (const engine::Transform* child : go.transform().children()) ExtentUnder(child->gameObject(), x0, y0, x1, y1);
}
}  // namespace

PictureRenderer::PictureRenderer(std::vector<std::string> artDirs) : artDirs_(std::move(artDirs)) {}

PictureRenderer::~PictureRenderer() { FreeTarget(); }

// The order matters: the drawer's textures go before the renderer they belong to, and the renderer
// before the surface it draws into. Safe to call twice, since the pointers are reset.
void PictureRenderer::FreeTarget() {
  if (drawer_) drawer_->Clear();
  drawer_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = nullptr;
}

std::optional<PictureRenderer::Frame> PictureRenderer::FrameOf(const engine::GameObject& root, int maxSide,
                                                               float pixelsPerUnit) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  float x0 = inf, y0 = inf, x1 = -inf, y1 = -inf;
  ExtentUnder(root, x0, y0, x1, y1);
  // With no renderer found the bounds are still inverted infinities and fail this test, as does an
  // extent that is flat in one direction.
  if (!(x1 > x0 && y1 > y0) || maxSide <= 0) return std::nullopt;
  // An extent of 10 × 5 gets a margin of 0.4 on each side, so the world rectangle becomes 10.8 ×
  // 5.8.
  const float margin = std::max(x1 - x0, y1 - y0) * kMargin;
  Frame f;
  f.world = {x0 - margin, y0 - margin, x1 - x0 + 2.0f * margin, y1 - y0 + 2.0f * margin};
  const float longer = std::max(f.world.width, f.world.height);
  float ppu = pixelsPerUnit;
  // For that 10.8 × 5.8 rectangle, a maxSide of 1080 and no wanted scale give 100 pixels per unit,
  // so 1080 × 580 pixels.
  if (ppu <= 0.0f || longer * ppu > static_cast<float>(maxSide)) ppu = static_cast<float>(maxSide) / longer;
  // Rounding a thin side of a tiny picture could give 0, which Render refuses.
  f.width = std::max(1, static_cast<int>(std::lround(f.world.width * ppu)));
  f.height = std::max(1, static_cast<int>(std::lround(f.world.height * ppu)));
  return f;
}

bool PictureRenderer::EnsureTarget(int width, int height, std::string* error) {
  // The size alone decides: a failed attempt frees the whole set, so an existing surface implies a
  // renderer and a drawer.
  if (surface_ && surface_->w == width && surface_->h == height) return true;
  // A new size keeps nothing: the drawer's textures belong to the renderer that goes.
  FreeTarget();
  const auto fail = [&](const char* what) {
    // The message is read before FreeTarget, whose SDL calls could replace it.
    if (error) *error = std::string(what) + SDL_GetError();
    FreeTarget();
    return false;
  };
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface_) return fail("cannot make the picture's surface: ");
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) return fail("cannot draw the picture: ");
  drawer_ =
      std::make_unique<SceneDrawer>(renderer_, artDirs_, kRegularFont, kBoldFont, PaintTextureUploader::Mode::Snapshot);
  return true;
}

std::optional<RgbaImage> PictureRenderer::Render(const engine::GameObject& root, const Frame& frame,
                                                 engine::Color background, std::string* error) {
  return Render(PictureItemsUnder(root), frame, background, error);
}

std::optional<RgbaImage> PictureRenderer::Render(const std::vector<PictureItem>& items, const Frame& frame,
                                                 engine::Color background, std::string* error) {
  // This also keeps the scale divisions below from dividing by zero.
  if (frame.width <= 0 || frame.height <= 0 || frame.world.width <= 0.0f || frame.world.height <= 0.0f) {
    if (error) *error = "the picture has no size";
    return std::nullopt;
  }
  if (!EnsureTarget(frame.width, frame.height, error)) return std::nullopt;
  // Width and height were rounded separately, so each axis has its own scale and the world
  // rectangle fills the target exactly.
  const float sx = static_cast<float>(frame.width) / frame.world.width;
  const float sy = static_cast<float>(frame.height) / frame.world.height;
  const SceneDrawer::WorldToScreen map = [&](engine::Vector3 w) {
    return engine::Vector2{(w.x - frame.world.x) * sx, (w.y - frame.world.y) * sy};
  };
  drawer_->DrawItems(items, map, background, frame.width, frame.height);
  RgbaImage image;
  image.width = frame.width;
  image.height = frame.height;
  image.pixels.resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 4u);
  // The pitch of width × 4 means rows without padding, matching the size of the buffer.
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), frame.width * 4) != 0) {
    if (error) *error = std::string("cannot read the picture: ") + SDL_GetError();
    return std::nullopt;
  }
  return image;
}

bool WritePng(const RgbaImage& image, int fd, std::string* error) {
  const auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  FILE* file = fdopen(fd, "wb");
  if (!file) {
    // A failed fdopen leaves the descriptor open; after a successful one, closing the stream
    // closes it too.
    close(fd);
    return fail(std::string("cannot open the file: ") + std::strerror(errno));
  }
  // SDL wraps the pixels without copying them, so the image must outlive this surface; freeing the
  // surface leaves them alone.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels.data()), image.width,
                                                            image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    std::fclose(file);
    return fail(std::string("cannot wrap the picture: ") + SDL_GetError());
  }
  SDL_RWops* out = SDL_RWFromFP(file, SDL_TRUE);  // closes the file
  // The 1 makes the save close the stream, and the file with it. Without a stream the file is
  // still ours to close.
  const bool ok = out && IMG_SavePNG_RW(surface, out, 1) == 0;
  if (!out) std::fclose(file);
  SDL_FreeSurface(surface);
  return ok || fail(std::string("cannot write the PNG: ") + IMG_GetError());
}

}  // namespace desktop
