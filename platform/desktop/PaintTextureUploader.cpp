/*
 * Keeps an SDL copy of every paint texture it is asked for, keyed by the texture's address. Sync
 * finds or makes the copy, sends changed pixels through Upload and returns the coordinate scales
 * that suit the padded size. Mirrors hold weak references, so they do not keep a paint texture
 * alive; EndFrame drops those whose owner is gone. Clear or destruction must come before the
 * renderer is destroyed.
 */
#include "desktop/PaintTextureUploader.h"

#include "engine/Log.h"

namespace desktop {

PaintTextureUploader::PaintTextureUploader(SDL_Renderer* renderer, Mode mode) : renderer_(renderer), mode_(mode) {
  SDL_RendererInfo info{};
  // If the query fails, the renderer is treated as not being the software one.
  software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

PaintTextureUploader::~PaintTextureUploader() { Clear(); }

void PaintTextureUploader::Clear() {
  for (auto& [key, m] : mirrors_)
    if (m.texture) SDL_DestroyTexture(m.texture);
  mirrors_.clear();
}

PaintTextureUploader::Synced PaintTextureUploader::Sync(const std::shared_ptr<engine::Texture2D>& texture) {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return {};
  const int w = texture->width(), h = texture->height();
  // The copy is one texel wider, so coordinate 1 has to land on the picture's edge: a width of 255
  // gives 255 / 256, about 0.996.
  const float uScale = software_ ? 1.0f : static_cast<float>(w) / static_cast<float>(w + 1);
  const float vScale = software_ ? 1.0f : static_cast<float>(h) / static_cast<float>(h + 1);
  auto it = mirrors_.find(texture.get());
  // A freed texture's address may come back for a new one: the weak owner tells them apart.
  if (it != mirrors_.end() && (it->second.source.lock() != texture || it->second.width != texture->width() ||
                               it->second.height != texture->height())) {
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    mirrors_.erase(it);
    it = mirrors_.end();
  }
  if (it == mirrors_.end()) {
    Mirror m;
    m.source = texture;
    m.width = texture->width();
    m.height = texture->height();
    // Texture2D stores r, g, b, a bytes in that order, which is RGBA32 whatever the endianness.
    m.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, m.width + 1, m.height + 1);
    // Nothing is stored on failure, so the next Sync tries again.
    if (!m.texture) {
      engine::Log::PlatformError(std::string("desktop: cannot make a paint texture: ") + SDL_GetError());
      return {};
    }
    SDL_SetTextureBlendMode(m.texture, SDL_BLENDMODE_BLEND);
    it = mirrors_.emplace(texture.get(), m).first;
    Upload(it->second, *texture, 0, 0, m.width, m.height);
    // A snapshot leaves the mark alone, or the frame's own uploader would miss the change.
    if (mode_ == Mode::Incremental) texture->ClearDirty();
    return {it->second.texture, uScale, vScale};
  }
  if (mode_ == Mode::Snapshot) {
    Upload(it->second, *texture, 0, 0, it->second.width, it->second.height);
    return {it->second.texture, uScale, vScale};
  }
  const engine::Texture2D::DirtyRect d = texture->dirty();
  if (!d.empty()) {
    Upload(it->second, *texture, d.x0, d.y0, d.x1, d.y1);
    texture->ClearDirty();
  }
  return {it->second.texture, uScale, vScale};
}

void PaintTextureUploader::Upload(Mirror& m, const engine::Texture2D& t, int x0, int y0, int x1, int y1) {
  const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
  // The pitch spans a full source row even for a narrow rectangle, so SDL steps to the same column
  // one row on. In a texture 100 wide it is 400 bytes, and a rectangle at (20, 3) starts at pixel
  // 320.
  const int pitch = t.width() * 4;
  const engine::Rgba8* first = t.pixels().data() + static_cast<std::size_t>(y0 * t.width() + x0);
  if (SDL_UpdateTexture(m.texture, &rect, first, pitch) != 0) {
    engine::Log::PlatformError(std::string("desktop: paint texture upload failed: ") + SDL_GetError());
    return;
  }
  // The padding repeats the last column and row where the change reaches them.
  const int w = t.width(), h = t.height();
  const engine::Rgba8* px = t.pixels().data();
  auto at = [&](int x, int y) { return px + static_cast<std::size_t>(y * w + x); };
  // x1 and y1 are exclusive, so equality with the size means the last column or row was touched.
  if (x1 == w) {
    const SDL_Rect column{w, y0, 1, y1 - y0};
    SDL_UpdateTexture(m.texture, &column, at(w - 1, y0), pitch);
  }
  if (y1 == h) {
    const SDL_Rect row{x0, h, x1 - x0, 1};
    SDL_UpdateTexture(m.texture, &row, at(x0, h - 1), pitch);
  }
  if (x1 == w && y1 == h) {
    const SDL_Rect corner{w, h, 1, 1};
    SDL_UpdateTexture(m.texture, &corner, at(w - 1, h - 1), pitch);
  }
  // The counters cover the requested rectangle and leave out the padding.
  ++stats_.uploads;
  stats_.rows += static_cast<std::uint64_t>(rect.h);
  stats_.bytes += static_cast<std::uint64_t>(rect.w) * static_cast<std::uint64_t>(rect.h) * 4u;
}

void PaintTextureUploader::EndFrame() {
  // Erase returns the next entry, so the iterator advances by hand only when nothing was removed.
  for (auto it = mirrors_.begin(); it != mirrors_.end();) {
    if (it->second.source.expired()) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = mirrors_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace desktop
