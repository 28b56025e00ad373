/*
 * Renders texts through SDL2_ttf and keeps the textures for later draws. Get looks in the text map
 * and, on a miss, takes an open font from Font, renders and stores the result. EndFrame advances
 * the frame counter that dates the entries and drops stale ones. The cache keeps ownership of the
 * textures it hands out, so callers must not destroy them or hold them past Clear or an eviction.
 */
#include "desktop/TextCache.h"

#include <algorithm>

#include "engine/Log.h"

namespace desktop {

namespace {
constexpr std::uint64_t kKeepFrames = 300;
constexpr int kMinPixels = 4;
constexpr int kMaxPixels = 400;
}  // namespace

TextCache::~TextCache() { Clear(); }

void TextCache::Clear() {
  for (auto& [key, e] : texts_)
    if (e.rendered.texture) SDL_DestroyTexture(e.rendered.texture);
  texts_.clear();
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
  fonts_.clear();
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
  const auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  const std::string& path = bold ? boldPath_ : regularPath_;
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (!font && !reported_) {
    reported_ = true;
    engine::Log::PlatformError("desktop: cannot open font '" + path + "': " + TTF_GetError() + "; texts are not drawn");
  }
  // A failed open is stored as null too, so the file is not tried again until Clear empties the
  // map.
  fonts_[key] = font;
  return font;
}

TextCache::Rendered TextCache::Get(const std::string& text, int pixelSize, bool bold, int wrapWidth) {
  if (text.empty()) return {};
  // Clamped before the key is built, so sizes 2 and 4 share one entry.
  pixelSize = std::clamp(pixelSize, kMinPixels, kMaxPixels);
  wrapWidth = std::max(0, wrapWidth);
  Key key{text, pixelSize, bold, wrapWidth};
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.lastUsed = frame_;
    return it->second.rendered;
  }
  Entry e;
  e.lastUsed = frame_;
  if (TTF_Font* font = Font(pixelSize, bold)) {
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = wrapWidth > 0
                         ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrapWidth))
                         : TTF_RenderUTF8_Blended(font, text.c_str(), white);
    if (s) {
      e.rendered.texture = SDL_CreateTextureFromSurface(renderer_, s);
      e.rendered.width = s->w;
      e.rendered.height = s->h;
      SDL_FreeSurface(s);
      if (e.rendered.texture) SDL_SetTextureBlendMode(e.rendered.texture, SDL_BLENDMODE_BLEND);
      ++renders_;
    }
  }
  Rendered r = e.rendered;
  // Empty results are stored as well: a failed render is not retried while its text keeps being
  // asked for.
  texts_.emplace(std::move(key), e);
  return r;
}

void TextCache::EndFrame() {
  ++frame_;
  for (auto it = texts_.begin(); it != texts_.end();) {
    // An entry last used in frame 10 survives frame 310 and goes in frame 311.
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      if (it->second.rendered.texture) SDL_DestroyTexture(it->second.rendered.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace desktop
