// The shipped content as the build imports it: every drawing becomes a playable template, the
// catalogue plays them all in order of difficulty, and the gallery and pen lists name files that
// exist.

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assets/CharacterAsset.h"
#include "importer/TemplateCheck.h"
#include "state/CharacterData.h"

namespace {

namespace fs = std::filesystem;

// Compares two directory trees fixed at compile time: the built content, read as templates, JSON
// lists and pictures, and the source folder holding the SVG drawings. The drawings' file stems
// give the expected names, and the loading helpers fetch the built side, so a drawing without a
// template or a list entry without a drawing shows up as a mismatch. A helper that cannot load its
// file records a failure and returns an empty value, which lets the calling test go on. The tests
// only read files and share no changing state, so their order does not matter.
const fs::path kContent = TP_CONTENT_DIR;
const fs::path kSource = TP_CONTENT_SOURCE_DIR;

// The stems of the SVG drawings directly in `dir`, sorted.
std::vector<std::string> DrawingStems(const fs::path& dir) {
  std::vector<std::string> stems;
  // The iteration does not descend, so the murals folder below the source root stays out of the
  // character list. Its order is unspecified, hence the sort afterwards.
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() == ".svg") stems.push_back(e.path().stem().string());
  std::sort(stems.begin(), stems.end());
  return stems;
}

// A failed read is recorded without ending the test; the caller then checks a default asset, so
// its later expectations may fail as well.
assets::CharacterAsset ReadTemplate(const fs::path& file) {
  std::string error;
  auto asset = assets::ReadCharacterAsset(file.string(), &error);
  if (!asset) ADD_FAILURE() << error;
  return asset ? *asset : assets::CharacterAsset{};
}

// A missing file gives two failures, one for the stream and one for the parse. The empty array
// returned still passes a caller's is_array check.
nlohmann::json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  EXPECT_TRUE(in) << file;
  try {
    return nlohmann::json::parse(in);
  } catch (const std::exception& e) {
    ADD_FAILURE() << file << ": " << e.what();
    return nlohmann::json::array();
  }
}

TEST(ShippedContentTest, EveryCharacterAndMuralPassesTheImportCheck) {
  std::ostringstream log;
  EXPECT_EQ(importer::CheckTemplateFiles({(kContent / "Characters").string(), (kContent / "Murals").string()}, log), 0)
      << log.str();

  const auto characters = DrawingStems(kSource);
  // A lower bound on the drawings keeps a wrong or empty source folder from passing as a loop that
  // checks nothing.
  ASSERT_GE(characters.size(), 12u);
  for (const auto& stem : characters) {
    SCOPED_TRACE(stem);
    const auto asset = ReadTemplate(kContent / "Characters" / (stem + ".prefab"));
    EXPECT_FALSE(asset.isMural);
    EXPECT_GE(asset.outlines.size(), 3u);
    EXPECT_LE(asset.outlines.size(), 8u);
    EXPECT_GE(asset.regions.size(), 3u);
    EXPECT_LE(asset.regions.size(), 8u);
    EXPECT_TRUE(fs::is_regular_file(kContent / "Characters" / asset.picture.image)) << asset.picture.image;
  }

  const auto murals = DrawingStems(kSource / "murals");
  ASSERT_GE(murals.size(), 3u);
  for (const auto& stem : murals) {
    SCOPED_TRACE(stem);
    const auto asset = ReadTemplate(kContent / "Murals" / (stem + ".prefab"));
    EXPECT_TRUE(asset.isMural);
    EXPECT_TRUE(asset.outlines.empty());
    EXPECT_GE(asset.regions.size(), 20u);
    for (const auto& region : asset.regions) EXPECT_EQ(region.colors.size(), 1u) << region.name;
  }
}

// The mosaic's tiles are told apart by their grout lines; without them the unpainted mural is a
// blank square.
TEST(ShippedContentTest, TheMosaicKeepsItsGroutLines) {
  const auto asset = ReadTemplate(kContent / "Murals" / "Mosaic.prefab");
  std::set<std::string> lines;
  for (const auto& art : asset.lineArt) {
    // Line art that has a name but no triangles would draw nothing, so it does not count as
    // present.
    if (!art.triangles.empty()) lines.insert(art.name);
  }
  for (const char* line : {"grout-row-1", "grout-row-4", "grout-column-1", "grout-column-4", "grout-border"})
    EXPECT_TRUE(lines.count(line)) << line;
}

// Each drawing is played once, easiest first: a level never has fewer outlines and regions than
// the one before it.
TEST(ShippedContentTest, TheCataloguePlaysEveryCharacterOnceInOrderOfDifficulty) {
  std::string error;
  const auto catalogue = state::ReadCatalogue((kContent / "catalogue.json").string(), &error);
  ASSERT_TRUE(error.empty()) << error;

  std::set<std::string> addresses, names;
  std::size_t previous = 0;
  for (const auto& entry : catalogue) {
    // Both members are dereferenced below, so this has to end the test when either is unset.
    ASSERT_TRUE(entry.CharacterPath && entry.name);
    SCOPED_TRACE(*entry.CharacterPath);
    EXPECT_TRUE(addresses.insert(*entry.CharacterPath).second) << "listed twice";
    EXPECT_TRUE(names.insert(*entry.name).second) << "name used twice";
    EXPECT_FALSE(entry.name->empty());
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    ASSERT_EQ(entry.CharacterPath->rfind("Characters/", 0), 0u);
    const auto asset = ReadTemplate(kContent / (*entry.CharacterPath + ".prefab"));
    const std::size_t difficulty = asset.outlines.size() + asset.regions.size();
    // Equal sums pass: after 3 outlines and 4 regions, the next level needs at least 7 in total.
    // On failure the trace names the current entry, while the message speaks of the one before it.
    EXPECT_GE(difficulty, previous) << "harder than the level after it";
    previous = difficulty;
  }
  std::set<std::string> drawn;
  for (const auto& stem : DrawingStems(kSource)) drawn.insert("Characters/" + stem);
  // Set equality works both ways: it catches a drawing missing from the catalogue and an entry
  // that has no drawing.
  EXPECT_EQ(addresses, drawn);
}

TEST(ShippedContentTest, TheGalleryListsEveryMuralWithItsPictureAndHowItOpens) {
  const auto murals = ReadJson(kContent / "murals.json");
  ASSERT_TRUE(murals.is_array());
  std::set<std::string> listed;
  for (std::size_t i = 0; i < murals.size(); ++i) {
    const auto& m = murals[i];
    SCOPED_TRACE(m.dump());
    // Numbers must match positions in the array, counting from 0 without gaps.
    EXPECT_EQ(m.at("number").get<std::size_t>(), i);
    const auto name = m.at("name").get<std::string>();
    listed.insert(name);
    EXPECT_TRUE(fs::is_regular_file(kContent / "Murals" / (name + ".prefab")));
    EXPECT_FALSE(m.at("title").get<std::string>().empty());
    EXPECT_TRUE(fs::is_regular_file(kContent / m.at("picture").get<std::string>()));
    const auto opens = m.at("opens").get<std::string>();
    ASSERT_TRUE(opens == "level" || opens == "ads") << opens;
    // The level member is read only here, because at() throws when a member is absent and an entry
    // opened by ads need not have one.
    if (opens == "level") {
      EXPECT_GE(m.at("level").get<int>(), 1);
    }
    if (i == 0) {  // open from the start
      EXPECT_EQ(opens, "level");
      EXPECT_EQ(m.at("level").get<int>(), 1);
    }
  }
  const auto drawn = DrawingStems(kSource / "murals");
  EXPECT_EQ(listed, std::set<std::string>(drawn.begin(), drawn.end()));
}

// The opaque extent of a PNG: bounding box, and the middle of its lowest opaque row.
struct Extent {
  int width = 0, height = 0;
  // Bounds are inclusive pixel indices; right and bottom stay -1 when no opaque pixel is found.
  int left = 0, right = -1, top = 0, bottom = -1;
  double lowestMiddle = 0.0;
  bool oneColour = true;
};

Extent OpaqueExtent(const fs::path& png) {
  Extent e;
  cairo_surface_t* s = cairo_image_surface_create_from_png(png.string().c_str());
  // Cairo reports a failed load through the status of a surface object, not a null pointer, so
  // that surface is destroyed too.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    ADD_FAILURE() << png << ": not a readable PNG";
    cairo_surface_destroy(s);
    return e;
  }
  e.width = cairo_image_surface_get_width(s);
  e.height = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  // Starting at the far edges lets the first opaque pixel win each minimum.
  e.left = e.width;
  e.top = e.height;
  std::uint32_t firstColour = 0;
  bool seen = false;
  for (int y = 0; y < e.height; ++y) {
    int rowLeft = e.width, rowRight = -1;
    for (int x = 0; x < e.width; ++x) {
      std::uint32_t px = 0;
      // Each pixel is a native-endian 32-bit value with alpha in the top byte. Rows are found by
      // stride, since they may be padded beyond width * 4.
      std::memcpy(&px, data + y * stride + x * 4, 4);
      if ((px >> 24) != 255) continue;  // only the solid inside, not the smoothed rim
      if (!seen) firstColour = px;
      seen = true;
      if (px != firstColour) e.oneColour = false;
      rowLeft = std::min(rowLeft, x);
      rowRight = std::max(rowRight, x);
    }
    if (rowRight < 0) continue;
    e.left = std::min(e.left, rowLeft);
    e.right = std::max(e.right, rowRight);
    e.top = std::min(e.top, y);
    e.bottom = y;
    // Rows run downwards, so the last non-empty one leaves its middle here: columns 10 to 13 give
    // 11.5.
    e.lowestMiddle = (rowLeft + rowRight) / 2.0;
  }
  cairo_surface_destroy(s);
  return e;
}

TEST(ShippedContentTest, PensAreTallPicturesWithTheTipAtTheBottomCentre) {
  const auto pens = ReadJson(kContent / "pens.json");
  ASSERT_TRUE(pens.is_array());
  ASSERT_GE(pens.size(), 6u);
  for (std::size_t i = 0; i < pens.size(); ++i) {
    const auto& p = pens[i];
    SCOPED_TRACE(p.dump());
    EXPECT_EQ(p.at("id").get<std::size_t>(), i);
    const auto unlock = p.at("unlock").get<std::string>();
    EXPECT_TRUE(unlock == "free" || unlock == "ads" || unlock == "progress") << unlock;
    if (i == 0) {
      EXPECT_EQ(unlock, "free");
    }
    for (const char* member : {"picture", "silhouette"}) {
      const Extent e = OpaqueExtent(kContent / p.at(member).get<std::string>());
      SCOPED_TRACE(member);
      // Stops on an unreadable or fully transparent picture, whose bottom is -1, before the shape
      // checks use its bounds.
      ASSERT_GT(e.bottom, 0);
      EXPECT_GT(e.bottom - e.top, 2 * (e.right - e.left)) << "not a tall pen";
      // Integer arithmetic: a height of 512 gives 496, so the lowest solid row must lie between
      // 496 and 511.
      EXPECT_GE(e.bottom, e.height * 97 / 100) << "the tip does not reach the bottom";
      // The tolerance is 5% of the width either way: 45 to 55 for a picture 100 wide.
      EXPECT_NEAR(e.lowestMiddle, e.width / 2.0, e.width * 0.05) << "the tip is off centre";
      if (std::string(member) == "silhouette") {
        EXPECT_TRUE(e.oneColour);
      }
    }
  }
}

}  // namespace
