/*
 * Parses the SVG text with librsvg, sizes a transparent ARGB image from the page's proportions,
 * draws either two chosen groups or the whole document into it, and encodes the image as PNG into
 * the caller's string. Each step that fails returns false through one helper that records the
 * reason.
 */
#include "importer/PictureRenderer.h"

#include <cairo.h>
#include <fmt/format.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace importer {

bool RenderPicture(std::string_view svgText, double pageWidth, double pageHeight, int longestSide, std::string* png,
                   std::string* error) {
  // `error` may be null, in which case the reason is dropped; `png` is always written through on
  // success and must not be null.
  const auto fail = [&](const std::string& what) {
    if (error) *error = what;
    return false;
  };
  // Written as a negated test so that a NaN page size is refused too.
  if (!(pageWidth > 0 && pageHeight > 0) || longestSide <= 0) return fail("the picture has no size");
  GError* gerror = nullptr;
  const std::unique_ptr<RsvgHandle, void (*)(RsvgHandle*)> handle(
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svgText.data()), svgText.size(), &gerror),
      [](RsvgHandle* h) { g_object_unref(h); });
  if (!handle) {
    const std::string what =
        fmt::format("the picture cannot be rendered ({})", gerror ? gerror->message : "unknown fault");
    if (gerror) g_error_free(gerror);
    return fail(what);
  }
  // CSS's 96 px to the inch, as the importer converts absolute units (librsvg's own default is 90).
  rsvg_handle_set_dpi(handle.get(), 96.0);
  // A 200 by 100 page with a longest side of 512 gives a scale of 2.56 and an image of 512 by 256.
  const double scale = longestSide / std::max(pageWidth, pageHeight);
  const int width = std::max(1, static_cast<int>(std::lround(pageWidth * scale)));
  // A very narrow page can round to 0 pixels, so each side is at least 1.
  const int height = std::max(1, static_cast<int>(std::lround(pageHeight * scale)));
  const std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
  const std::unique_ptr<cairo_t, void (*)(cairo_t*)> cr(cairo_create(surface.get()), cairo_destroy);
  const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
  const auto renderFailed = [&] {
    const std::string what =
        fmt::format("the picture cannot be rendered ({})", gerror ? gerror->message : "unknown fault");
    if (gerror) g_error_free(gerror);
    return fail(what);
  };
  if (rsvg_handle_has_sub(handle.get(), "#color")) {
    // Each group in place, with the transforms and styles of what encloses it.
    for (const char* group : {"#color", "#line"}) {
      if (!rsvg_handle_has_sub(handle.get(), group)) continue;
      if (!rsvg_handle_render_layer(handle.get(), cr.get(), group, &viewport, &gerror)) return renderFailed();
    }
  } else if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &gerror)) {
    return renderFailed();
  }
  cairo_surface_flush(surface.get());
  // Cleared only once drawing has succeeded, so a page that fails to render leaves the caller's
  // string as it was.
  png->clear();
  // Cairo hands over the PNG in pieces, each appended to the string passed as the closure.
  const auto append = [](void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  };
  if (cairo_surface_write_to_png_stream(surface.get(), append, png) != CAIRO_STATUS_SUCCESS) {
    return fail("the picture cannot be encoded as PNG");
  }
  return true;
}

}  // namespace importer
