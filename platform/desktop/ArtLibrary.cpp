/*
 * Finds pictures by name in the resource directories, loads them as SDL textures and caches them
 * until Clear. Find keeps one texture for a bitmap but one per shape for an SVG, which
 * RasteriseSvg draws at the requested size through librsvg and cairo. VectorAspect answers from a
 * cache of its own and makes no texture. The library owns the textures it returns, and a later
 * Find may replace an SVG's raster, so callers should fetch the pointer again for each draw.
 */
#include "desktop/ArtLibrary.h"

#include <SDL_image.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

#include "desktop/ResourcePath.h"
#include "engine/Log.h"

namespace desktop {

namespace {
constexpr std::array<std::string_view, 2> kExtensions{".png", ".svg"};
constexpr int kMaxRaster = 4096;

// Rounds up so that the raster is not smaller than the drawn size: 100.2 gives 101. A size of 0
// gives 1, and 5000 is held to 4096.
int RasterSize(float px) { return std::clamp(static_cast<int>(std::ceil(px)), 1, kMaxRaster); }

// Shapes within about 5 % of each other share a raster.
int AspectBucket(float widthPx, float heightPx) {
  if (widthPx <= 0.0f || heightPx <= 0.0f) return 0;
  // Logarithm to base 1.05, so each bucket spans a constant ratio: 200 x 100 gives 14, 210 x 100
  // gives 15 and 100 x 200 gives -14.
  return static_cast<int>(std::lround(std::log(widthPx / heightPx) / std::log(1.05f)));
}

bool IsSvg(const std::string& path) {
  return path.size() >= 4 &&
         (path.compare(path.size() - 4, 4, ".svg") == 0 || path.compare(path.size() - 4, 4, ".SVG") == 0);
}
}  // namespace

// Destroys the textures, so the renderer they were made with must still exist at this point.
ArtLibrary::~ArtLibrary() { Clear(); }

void ArtLibrary::Clear() {
  for (auto& [name, e] : entries_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  entries_.clear();
  aspects_.clear();
}

SDL_Texture* ArtLibrary::Find(const std::string& name, float widthPx, float heightPx) {
  if (name.empty()) return nullptr;
  // One vector picture drawn at several shapes (a button art on wide and square buttons) needs
  // one raster per shape: a raster made for one shape, stretched onto another, squashes it.
  const std::string key = name + "@" + std::to_string(AspectBucket(widthPx, heightPx));
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    // Bitmaps are stored without a bucket, so the lookup by shape misses them. Names that were not
    // found or could not be read sit here too with a null texture, which spares another search and
    // log line until Clear.
    if (auto known = entries_.find(name + "@"); known != entries_.end() && !known->second.vector)
      return known->second.texture;
    Entry e;
    if (auto path = FindResource(dirs_, name, kExtensions)) {
      e.path = path->string();
      e.vector = IsSvg(e.path);
      if (!e.vector) {
        e.texture = IMG_LoadTexture(renderer_, e.path.c_str());
        if (!e.texture) engine::Log::PlatformError("desktop: cannot read picture '" + e.path + "': " + IMG_GetError());
      }
    }
    // PNG pictures keep one texture whatever the shape; vector ones one per shape.
    const std::string entryKey = e.vector ? key : name + "@";
    it = entries_.emplace(entryKey, std::move(e)).first;
  }
  Entry& e = it->second;
  if (!e.vector) return e.texture;
  // Vector art: rasterise at the drawn size, again only when drawn a quarter larger than before.
  const int w = RasterSize(widthPx), h = RasterSize(heightPx);
  // A raster 100 wide serves widths up to 125 and is redone at 126; smaller sizes reuse it. The
  // wanted size is already capped, so a raster at the 4096 limit is not redone for growth.
  const bool tooSmall = !e.texture || static_cast<float>(w) > static_cast<float>(e.width) * 1.25f ||
                        static_cast<float>(h) > static_cast<float>(e.height) * 1.25f;
  if (tooSmall && !e.path.empty()) {
    SDL_Texture* t = RasteriseSvg(e.path, w, h);
    if (t) {
      // The old raster goes only once its replacement exists, so a failed redraw keeps the smaller
      // picture.
      if (e.texture) SDL_DestroyTexture(e.texture);
      e.texture = t;
      e.width = w;
      e.height = h;
    } else if (!e.texture) {
      e.path.clear();  // reported once; the sprite draws as its placeholder from now on
    }
  }
  return e.texture;
}

std::optional<float> ArtLibrary::VectorAspect(const std::string& name) {
  // An empty result is cached as well, so a missing or non-SVG name is looked up once until Clear.
  if (auto known = aspects_.find(name); known != aspects_.end()) return known->second;
  std::optional<float> aspect;
  const auto path = name.empty() ? std::nullopt : FindResource(dirs_, name, kExtensions);
  if (path && IsSvg(path->string())) {
    if (RsvgHandle* handle = rsvg_handle_new_from_file(path->c_str(), nullptr)) {
      double w = 0.0, h = 0.0;
      gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
      RsvgLength width{}, height{};
      RsvgRectangle box{};
      // Fails when the file gives no size convertible to pixels. A view box of 24 x 12 then yields
      // an aspect of 2.
      if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
        rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &width, &hasHeight, &height, &hasViewBox, &box);
        if (hasViewBox) w = box.width, h = box.height;  // sized only by its view box
      }
      if (w > 0.0 && h > 0.0) aspect = static_cast<float>(w / h);
      g_object_unref(handle);
    }
  }
  aspects_.emplace(name, aspect);
  return aspect;
}

// Returns a new texture that the caller owns, or null if the file cannot be read or drawn.
SDL_Texture* ArtLibrary::RasteriseSvg(const std::string& path, int width, int height) {
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &error);
  if (!handle) {
    engine::Log::PlatformError("desktop: cannot read picture '" + path +
                               "': " + (error ? error->message : "unknown error"));
    if (error) g_error_free(error);
    return nullptr;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
  const gboolean ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
  cairo_destroy(cr);
  g_object_unref(handle);
  SDL_Texture* texture = nullptr;
  if (!ok) {
    engine::Log::PlatformError("desktop: cannot draw picture '" + path +
                               "': " + (error ? error->message : "unknown error"));
    if (error) g_error_free(error);
  } else {
    // Cairo requires a flush before its pixels are read directly.
    cairo_surface_flush(surface);
    // Cairo keeps premultiplied native-endian ARGB; SDL blends straight alpha, so undo the premultiply.
    SDL_Surface* straight = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (straight) {
      const unsigned char* src = cairo_image_surface_get_data(surface);
      const int srcStride = cairo_image_surface_get_stride(surface);
      for (int y = 0; y < height; ++y) {
        // Rows are found by each surface's own stride, since either may pad its rows.
        const auto* in = reinterpret_cast<const std::uint32_t*>(src + static_cast<std::ptrdiff_t>(y) * srcStride);
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(straight->pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * straight->pitch);
        for (int x = 0; x < width; ++x) {
          const std::uint32_t p = in[x];
          const std::uint32_t a = p >> 24;
          // Alpha 0 would divide by zero below, and at 255 both forms are equal.
          if (a == 0 || a == 255) {
            out[x] = a == 0 ? 0u : p;
            continue;
          }
          // Divides by alpha with rounding: a stored 64 at alpha 128 becomes (64 * 255 + 64) / 128
          // = 128. The minimum stops a channel from spilling into the next one's bits.
          auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255u, (c * 255u + a / 2u) / a); };
          out[x] = (a << 24) | (un((p >> 16) & 255u) << 16) | (un((p >> 8) & 255u) << 8) | un(p & 255u);
        }
      }
      texture = SDL_CreateTextureFromSurface(renderer_, straight);
      SDL_FreeSurface(straight);
    }
  }
  cairo_surface_destroy(surface);
  return texture;
}

}  // namespace desktop
