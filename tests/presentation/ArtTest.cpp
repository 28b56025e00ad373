// The UI art: every picture the scenes and the default settings name has an SVG in art/, and every SVG there
// loads with librsvg and draws something.

#include <cairo.h>
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "scenes/GameConfig.h"
#include "support/FileBytes.h"

namespace {

namespace fs = std::filesystem;

const fs::path kArt = fs::path(TP_SOURCE_DIR) / "art";

using test_support::ReadFileBytes;

// The texture names written into the scene builders: Sprite::Make("name", ...) and the picture
// argument that ends a MakeImage(...) call.
std::set<std::string> SceneTextureNames() {
  std::set<std::string> names;
  const std::regex made(R"(Sprite::Make\(\s*"([^"]+)\")");
  const std::regex lastLiteral(R"("([^"]+)\"\s*$)");
  for (const auto& entry : fs::directory_iterator(fs::path(TP_SOURCE_DIR) / "scenes")) {
    if (entry.path().extension() != ".cpp") continue;
    const std::string text = ReadFileBytes(entry.path());
    for (std::sregex_iterator m(text.begin(), text.end(), made), end; m != end; ++m) names.insert((*m)[1]);
    for (std::size_t at = text.find("MakeImage("); at != std::string::npos; at = text.find("MakeImage(", at + 1)) {
      // The argument list, up to the parenthesis that closes the call.
      std::size_t i = at + 10;
      int depth = 1;
      bool quoted = false;
      for (; i < text.size() && depth > 0; ++i) {
        if (text[i] == '"' && text[i - 1] != '\\') quoted = !quoted;
        if (quoted) continue;
        if (text[i] == '(') ++depth;
        if (text[i] == ')') --depth;
      }
      std::smatch m;
      const std::string args = text.substr(at + 10, i - at - 11);
      if (std::regex_search(args, m, lastLiteral)) {
        // A picture only when a sizing argument precedes it (the first argument is the object name).
        if (args.find(',') < static_cast<std::size_t>(m.position(0))) names.insert(m[1]);
      }
    }
  }
  return names;
}

TEST(ArtTest, EveryPictureTheScenesNameHasAnSvg) {
  std::set<std::string> names = SceneTextureNames();
  // The scan must see both kinds of use, or it proves nothing.
  ASSERT_TRUE(names.count("dot") && names.count("star_on") && names.count("god_rays") && names.count("icon_lock"))
      << names.size() << " names found";
  // The pens' and murals' pictures come from the game's settings.
  const scenes::GameConfig config;
  for (const scenes::PenEntry& pen : config.pens) {
    names.insert(pen.picture);
    names.insert(pen.silhouette);
  }
  for (const scenes::MuralEntry& mural : config.murals) {
    names.insert(mural.picture);
    names.insert(mural.finishedPicture);
  }
  for (const std::string& name : names)
    EXPECT_TRUE(fs::is_regular_file(kArt / (name + ".svg"))) << name << ".svg is missing";
}

TEST(ArtTest, EverySvgLoadsAndDrawsSomething) {
  int files = 0;
  for (const auto& entry : fs::directory_iterator(kArt)) {
    if (entry.path().extension() != ".svg") continue;
    ++files;
    SCOPED_TRACE(entry.path().filename().string());
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(entry.path().c_str(), &error);
    ASSERT_NE(handle, nullptr) << (error ? error->message : "unknown error");
    gdouble width = 0.0;
    gdouble height = 0.0;
    ASSERT_TRUE(rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) << "no size of its own";
    EXPECT_GT(width, 0.0);
    EXPECT_GT(height, 0.0);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0.0, 0.0, 64.0, 64.0};
    EXPECT_TRUE(rsvg_handle_render_document(handle, cr, &viewport, &error)) << (error ? error->message : "");
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    int covered = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) covered += data[y * stride + x * 4 + 3] > 0 ? 1 : 0;  // alpha byte
    EXPECT_GT(covered, 16) << "draws next to nothing";
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    if (error) g_error_free(error);
  }
  EXPECT_GE(files, 30);
}

}  // namespace
