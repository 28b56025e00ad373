// tp-rasterise-svg: draws an SVG file into a PNG of a given size (the build's pen pictures and
// silhouettes, and a look at content while drawing it). Usage:
//   tp-rasterise-svg <in.svg> <out.png> <width> <height>
// The drawing is scaled to fit the size, keeping its proportions, on a transparent background.

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

// A whole positive pixel count up to 8192, or 0 when the text is not one.
int ParseSize(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value <= 0 || value > 8192) return 0;
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: tp-rasterise-svg <in.svg> <out.png> <width> <height>\n");
    return 2;
  }
  const std::string in = argv[1], out = argv[2];
  const int width = ParseSize(argv[3]), height = ParseSize(argv[4]);
  if (width == 0 || height == 0) {
    std::fprintf(stderr, "tp-rasterise-svg: the size must be whole pixels from 1 to 8192, not '%s' x '%s'\n", argv[3],
                 argv[4]);
    return 2;
  }

  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(in.c_str(), &error);
  if (!handle) {
    std::fprintf(stderr, "tp-rasterise-svg: %s: %s\n", in.c_str(), error ? error->message : "cannot be read");
    if (error) g_error_free(error);
    return 1;
  }

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
  const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error) != 0;
  cairo_destroy(cr);

  int status = 0;
  if (!drawn) {
    std::fprintf(stderr, "tp-rasterise-svg: %s: %s\n", in.c_str(), error ? error->message : "cannot be drawn");
    status = 1;
  } else if (cairo_surface_write_to_png(surface, out.c_str()) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "tp-rasterise-svg: %s: cannot be written\n", out.c_str());
    status = 1;
  }
  if (error) g_error_free(error);
  cairo_surface_destroy(surface);
  g_object_unref(handle);
  return status;
}
