// Importing SVG colouring pages: region geometry per fill rule and transform, outlines, line art,
// palettes, options, broken input and the files written.

#include <cairo.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <sstream>

#include "assets/CharacterAsset.h"
#include "importer/Importer.h"
#include "importer/Palette.h"
#include "importer/PictureRenderer.h"
#include "importer/TemplateCheck.h"
#include "importer/Tessellator.h"

namespace {

namespace fs = std::filesystem;
using importer::ImportOptions;

const std::string kData = TP_IMPORTER_DATA;
constexpr double kPi = std::numbers::pi;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

assets::CharacterAsset Import(const std::string& file, const ImportOptions& options = {}) {
  const importer::ImportResult result = importer::ImportSvgText(ReadText(kData + "/" + file), file, "Test", options);
  if (!result.asset) ADD_FAILURE() << result.error;
  return result.asset.value_or(assets::CharacterAsset{});
}

importer::TriangleMesh MeshOf(const assets::RegionAsset& r) {
  importer::TriangleMesh mesh;
  for (const engine::Vector3& v : r.vertices) mesh.vertices.push_back({v.x, v.y});
  mesh.triangles = r.triangles;
  return mesh;
}

const assets::RegionAsset* FindRegion(const assets::CharacterAsset& a, const std::string& name) {
  for (const auto& r : a.regions) {
    if (r.name == name) return &r;
  }
  return nullptr;
}

// A temporary folder removed with the test.
struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() /
           ("tp-importer-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// Drawings of 100 x 100 map to the 4 x 4 box: an area of 1 becomes 0.0016 world units squared.
constexpr double kWorldPerArea100 = 0.0016;

struct AreaCase {
  const char* file;
  const char* region;
  double svgArea;
  double relativeTolerance;  // curves are flattened, so their area is a little short
};

void PrintTo(const AreaCase& c, std::ostream* os) { *os << c.file << ":" << c.region; }

class RegionAreaTest : public ::testing::TestWithParam<AreaCase> {};

TEST_P(RegionAreaTest, TrianglesCoverTheShapeAndTheMidpointIsInside) {
  const AreaCase& c = GetParam();
  const assets::CharacterAsset asset = Import(c.file);
  const assets::RegionAsset* region = FindRegion(asset, c.region);
  ASSERT_NE(region, nullptr);
  const importer::TriangleMesh mesh = MeshOf(*region);
  const double expected = c.svgArea * kWorldPerArea100;
  EXPECT_NEAR(mesh.Area(), expected, expected * c.relativeTolerance + 1e-6);
  EXPECT_TRUE(mesh.Contains({region->midpoint.x, region->midpoint.y}))
      << "midpoint (" << region->midpoint.x << ", " << region->midpoint.y << ")";
  ASSERT_EQ(region->uvs.size(), region->vertices.size());
  float minU = 1, maxU = 0, minV = 1, maxV = 0;
  for (std::size_t i = 0; i < region->vertices.size(); ++i) {
    EXPECT_LE(std::fabs(region->vertices[i].x), 2.0f + 1e-5f);
    EXPECT_LE(std::fabs(region->vertices[i].y), 2.0f + 1e-5f);
    minU = std::min(minU, region->uvs[i].x), maxU = std::max(maxU, region->uvs[i].x);
    minV = std::min(minV, region->uvs[i].y), maxV = std::max(maxV, region->uvs[i].y);
  }
  // UVs span the region's own bounds.
  EXPECT_NEAR(minU, 0.0f, 1e-5f);
  EXPECT_NEAR(maxU, 1.0f, 1e-5f);
  EXPECT_NEAR(minV, 0.0f, 1e-5f);
  EXPECT_NEAR(maxV, 1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RegionAreaTest,
    ::testing::Values(
        // Holes: by opposite winding, by parity, and none where the inner square winds the same way.
        AreaCase{"holes.svg", "ring", 80 * 80 - 40 * 40, 1e-6},
        AreaCase{"holes.svg", "ring-evenodd", 80 * 80 - 40 * 40, 1e-6}, AreaCase{"holes.svg", "no-hole", 80 * 80, 1e-6},
        // Overlap counted once (nonzero) or cut out (evenodd); a self-crossing bow tie.
        AreaCase{"evenodd.svg", "overlap-nonzero", 6800, 1e-6}, AreaCase{"evenodd.svg", "overlap-evenodd", 6400, 1e-6},
        AreaCase{"evenodd.svg", "bowtie", 5000, 1e-6},
        // Group and element transforms: scale, rotation, a skewing matrix (determinant 6).
        AreaCase{"transforms.svg", "scaled", 1600, 1e-6}, AreaCase{"transforms.svg", "rotated", 1600, 1e-6},
        AreaCase{"transforms.svg", "matrix", 600, 1e-6},
        // Curves: circle, absolute and relative (large-arc) arcs, ellipse, rounded corners, cubic, quadratic.
        AreaCase{"arcs.svg", "circle", kPi * 1600, 2e-3}, AreaCase{"arcs.svg", "arc-path", kPi * 1600, 2e-3},
        AreaCase{"arcs.svg", "arc-relative", kPi * 1600, 2e-3}, AreaCase{"arcs.svg", "ellipse", kPi * 800, 2e-3},
        AreaCase{"arcs.svg", "rounded", 4800 - (4 - kPi) * 100, 2e-3},
        AreaCase{"arcs.svg", "curves", 0.6 * 80 * 80, 2e-3}, AreaCase{"arcs.svg", "quad", 2.0 / 3.0 * 80 * 40, 2e-3}));

TEST(ImporterTest, DrawingIsCentredOnTheOriginWithYUp) {
  const assets::CharacterAsset transforms = Import("transforms.svg");
  const assets::RegionAsset* scaled = FindRegion(transforms, "scaled");
  ASSERT_NE(scaled, nullptr);
  float minX = 9, maxX = -9, minY = 9, maxY = -9;
  for (const auto& v : scaled->vertices)
    minX = std::min(minX, v.x), maxX = std::max(maxX, v.x), minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
  EXPECT_NEAR(minX, -0.8f, 1e-5f);
  EXPECT_NEAR(maxX, 0.8f, 1e-5f);
  EXPECT_NEAR(minY, -0.8f, 1e-5f);
  EXPECT_NEAR(maxY, 0.8f, 1e-5f);

  // strokes.svg is 200 x 100: the width fills the box, so 1 unit is 0.02; its top row is y > 0.
  const assets::CharacterAsset strokes = Import("strokes.svg");
  EXPECT_FLOAT_EQ(strokes.picture.width, 4.0f);
  EXPECT_FLOAT_EQ(strokes.picture.height, 2.0f);
  ASSERT_FALSE(strokes.outlines.empty());
  EXPECT_NEAR(strokes.outlines[0].points[0].x, -1.6f, 1e-5f);
  EXPECT_NEAR(strokes.outlines[0].points[0].y, 0.6f, 1e-5f);

  // The box size is an option: areas grow with its square.
  ImportOptions six;
  six.worldSize = 6.0f;
  const assets::CharacterAsset larger = Import("holes.svg", six);
  const assets::RegionAsset* ring = FindRegion(larger, "ring");
  ASSERT_NE(ring, nullptr);
  EXPECT_NEAR(MeshOf(*ring).Area(), 4800 * kWorldPerArea100 * 2.25, 1e-4);
}

TEST(ImporterTest, EachStrokedSubpathBecomesAnOutlineInDocumentOrder) {
  const assets::CharacterAsset a = Import("strokes.svg");
  struct Expected {
    const char* name;
    bool closed;
    std::size_t points;  // 0: a curve, many points
  };
  const Expected expected[] = {{"closed", true, 3},  {"open", false, 3},    {"two", false, 2},     {"two-2", false, 2},
                               {"zigzag", false, 3}, {"triangle", true, 3}, {"segment", false, 2}, {"ring", true, 0}};
  ASSERT_EQ(a.outlines.size(), std::size(expected));
  for (std::size_t i = 0; i < a.outlines.size(); ++i) {
    const assets::OutlineAsset& o = a.outlines[i];
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(o.name, expected[i].name);
    EXPECT_EQ(o.closed, expected[i].closed);
    if (expected[i].points != 0) {
      EXPECT_EQ(o.points.size(), expected[i].points);
    }
    EXPECT_NEAR(o.strokeWidth, 0.04f, 1e-6f);  // stroke-width 2 at 0.02 per unit
  }
  // Only the first path sets a camera and a zoom; the point is given in drawing units.
  ASSERT_TRUE(a.outlines[0].cameraPoint);
  EXPECT_NEAR(a.outlines[0].cameraPoint->x, -1.0f, 1e-5f);
  EXPECT_NEAR(a.outlines[0].cameraPoint->y, 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(a.outlines[0].zoom, 1.5f);
  EXPECT_FALSE(a.outlines[1].cameraPoint);
  EXPECT_EQ(a.outlines[0].strokeColor, engine::Color::FromRGBA8(0x11, 0x22, 0x33));
  EXPECT_EQ(a.outlines[5].strokeColor, engine::Color::FromRGBA8(0, 0, 0x80));
  // The circle is flattened finely: every point on the radius (10 units = 0.2) round (175, 75).
  const assets::OutlineAsset& ring = a.outlines[7];
  EXPECT_GT(ring.points.size(), 16u);
  for (const auto& p : ring.points) EXPECT_NEAR(std::hypot(p.x - 1.5f, p.y + 0.5f), 0.2f, 0.003f);
  // fill="none" on the group: no line art; the grid group is ignored.
  EXPECT_TRUE(a.lineArt.empty());
  ASSERT_EQ(a.regions.size(), 1u);
  EXPECT_EQ(a.regions[0].name, "page");
}

TEST(ImporterTest, FillsInTheLineGroupAreLineArtAndOtherGroupsGiveRegions) {
  const assets::CharacterAsset a = Import("lineart.svg");
  ASSERT_EQ(a.lineArt.size(), 2u);
  EXPECT_EQ(a.lineArt[0].name, "pupil");
  EXPECT_EQ(a.lineArt[0].color, engine::Color::FromRGBA8(0x22, 0x22, 0x22));
  importer::TriangleMesh pupil;
  for (const auto& v : a.lineArt[0].vertices) pupil.vertices.push_back({v.x, v.y});
  pupil.triangles = a.lineArt[0].triangles;
  EXPECT_NEAR(pupil.Area(), kPi * 100 * kWorldPerArea100, 1e-3);
  EXPECT_EQ(a.lineArt[1].name, "mouth");
  EXPECT_EQ(a.lineArt[1].color, engine::Color::FromRGBA8(0x88, 0, 0));
  ASSERT_EQ(a.outlines.size(), 1u);
  EXPECT_TRUE(a.outlines[0].closed);

  // data-colors and data-max-ratio on the face; the sun of group "extra" gets the default palette.
  ASSERT_EQ(a.regions.size(), 2u);
  EXPECT_EQ(a.regions[0].name, "face");
  ASSERT_EQ(a.regions[0].colors.size(), 5u);
  EXPECT_EQ(a.regions[0].colors[4], engine::Color::FromRGBA8(10, 20, 30));
  EXPECT_FLOAT_EQ(a.regions[0].threshold, 0.85f);
  EXPECT_EQ(a.regions[1].name, "sun");
  ASSERT_EQ(a.regions[1].colors.size(), importer::kPaletteButtons);
  EXPECT_EQ(a.regions[1].colors[0], engine::Color::FromRGBA8(255, 255, 0));
  EXPECT_TRUE(importer::CheckTemplate(a, "lineart").empty());

  // The line art survives writing and reading the template.
  std::string error;
  const auto back = assets::ParseCharacterAsset(assets::WriteCharacterAsset(a), "written", &error);
  ASSERT_TRUE(back) << error;
  ASSERT_EQ(back->lineArt.size(), 2u);
  EXPECT_EQ(back->lineArt[1].triangles, a.lineArt[1].triangles);
  EXPECT_EQ(back->lineArt[1].color, a.lineArt[1].color);
  ASSERT_EQ(back->lineArt[1].vertices.size(), a.lineArt[1].vertices.size());
  EXPECT_EQ(back->lineArt[1].vertices[2].x, a.lineArt[1].vertices[2].x);
}

TEST(ImporterTest, MuralsHaveSingleColourRegionsAndNoOutlines) {
  ImportOptions mural;
  mural.mural = true;
  const assets::CharacterAsset a = Import("lineart.svg", mural);
  EXPECT_TRUE(a.isMural);
  EXPECT_TRUE(a.outlines.empty());
  ASSERT_EQ(a.regions.size(), 2u);
  for (const auto& r : a.regions) {
    ASSERT_EQ(r.colors.size(), 1u);
  }
  EXPECT_EQ(a.regions[1].colors[0], engine::Color::FromRGBA8(255, 255, 0));
}

// A character's level starts by tracing, so a page with nothing to trace would lock it: refused,
// naming the file and the way to import it anyway.
TEST(ImporterTest, APageWithNothingToTraceIsRefusedUnlessItIsAMural) {
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><g id="color">
    <rect id="r" width="10" height="10" fill="red"/></g></svg>)";
  const importer::ImportResult character = importer::ImportSvgText(svg, "bare.svg", "bare", {});
  EXPECT_FALSE(character.asset);
  EXPECT_NE(character.error.find("bare.svg: has no outlines to trace"), std::string::npos) << character.error;
  EXPECT_NE(character.error.find("--mural"), std::string::npos) << character.error;
  ImportOptions mural;
  mural.mural = true;
  EXPECT_TRUE(importer::ImportSvgText(svg, "bare.svg", "bare", mural).asset);
}

// A mural has no outline phase, so its strokes stay in the picture as line art of their own
// colour and width (a bicycle keeps its frame, not just its wheels).
TEST(ImporterTest, AMuralKeepsItsStrokesAsLineArt) {
  ImportOptions mural;
  mural.mural = true;
  const assets::CharacterAsset a = Import("strokes.svg", mural);
  EXPECT_TRUE(a.outlines.empty());
  ASSERT_EQ(a.lineArt.size(), 7u);  // one per stroked element of the line group
  EXPECT_EQ(a.lineArt[0].name, "closed");
  EXPECT_EQ(a.lineArt[0].color, engine::Color::FromRGBA8(0x11, 0x22, 0x33));
  EXPECT_EQ(a.lineArt[4].color, engine::Color::FromRGBA8(0, 0, 0x80));
  // The segment from (150, 60) to (190, 60), 2 wide, becomes a band 0.8 by 0.04 world units
  // (capped at the ends): it covers its middle and nothing a stroke width away.
  importer::TriangleMesh segment;
  for (const auto& v : a.lineArt[5].vertices) segment.vertices.push_back({v.x, v.y});
  segment.triangles = a.lineArt[5].triangles;
  EXPECT_TRUE(segment.Contains({1.4, -0.2}));
  EXPECT_TRUE(segment.Contains({1.4, -0.2 + 0.015}));
  EXPECT_FALSE(segment.Contains({1.4, -0.2 + 0.03}));
  EXPECT_NEAR(segment.Area(), 0.8 * 0.04, 0.8 * 0.04 * 0.25);
  EXPECT_TRUE(importer::CheckTemplate(a, "strokes").empty());
}

// Strokes outside the line group are not traced but stay in the level as line art in their own
// colour (the preview shows them, so the game must too): a plain stroke and the stroke of a
// filled region, which stays a region as well.
TEST(ImporterTest, StrokesOutsideTheLineGroupBecomeLineArt) {
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
    <g id="color">
      <rect id="field" x="0" y="0" width="100" height="60" fill="#88cc88"/>
      <path id="needles" d="M 10 80 L 40 80 M 10 85 L 40 85" fill="none" stroke="#224422" stroke-width="2"/>
      <rect id="sign" x="60" y="65" width="30" height="30" fill="#eeeeee" stroke="#aa0000" stroke-width="3"/>
    </g>
    <g id="line" fill="none" stroke="black"><path d="M 0 50 L 100 50"/></g></svg>)";
  const importer::ImportResult r = importer::ImportSvgText(svg, "pine.svg", "pine", {});
  ASSERT_TRUE(r.asset) << r.error;
  EXPECT_EQ(r.asset->regions.size(), 2u);
  ASSERT_EQ(r.asset->lineArt.size(), 2u);
  EXPECT_EQ(r.asset->lineArt[0].name, "needles");
  EXPECT_EQ(r.asset->lineArt[0].color, engine::Color::FromRGBA8(0x22, 0x44, 0x22));
  EXPECT_EQ(r.asset->lineArt[1].name, "sign");
  EXPECT_EQ(r.asset->lineArt[1].color, engine::Color::FromRGBA8(0xaa, 0, 0));
  for (const std::string& w : r.warnings) EXPECT_EQ(w.find("not traced"), std::string::npos) << w;
  // The needles' two strokes, 2 units (0.08 world units) wide and 30 long, are drawn.
  double area = 0;
  for (std::size_t t = 0; t + 2 < r.asset->lineArt[0].triangles.size(); t += 3) {
    const auto& v = r.asset->lineArt[0].vertices;
    const auto& a = v[r.asset->lineArt[0].triangles[t]];
    const auto& b = v[r.asset->lineArt[0].triangles[t + 1]];
    const auto& c = v[r.asset->lineArt[0].triangles[t + 2]];
    area += std::fabs(double{(b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)}) / 2;
  }
  EXPECT_NEAR(area, 2 * 1.2 * 0.08, 2 * 1.2 * 0.08 * 0.25);
}

// A stray shape that encloses no area (a path that goes out and back) is left out with a
// warning; the rest of the page imports. A page of nothing else still has no regions.
TEST(ImporterTest, AZeroAreaShapeIsLeftOutAndThePageImports) {
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
    <g id="color">
      <rect id="field" x="0" y="0" width="100" height="60" fill="#88cc88"/>
      <path id="stray" d="M 30,70 L 30,70 z" fill="#000000"/>
      <path id="flat" d="M 10 90 L 50 90 L 90 90 Z" fill="#000000"/>
    </g>
    <g id="line" fill="none" stroke="black"><path d="M 0 50 L 100 50"/></g></svg>)";
  const importer::ImportResult r = importer::ImportSvgText(svg, "stray.svg", "stray", {});
  ASSERT_TRUE(r.asset) << r.error;
  EXPECT_EQ(r.asset->regions.size(), 1u);
  EXPECT_EQ(r.shapesDropped, 2);
  int warned = 0;
  for (const std::string& w : r.warnings) warned += w.find("encloses no area and is left out") != std::string::npos;
  EXPECT_EQ(warned, 2);
}

// The picture is the drawing the game shows: the colour and line groups, not the grid (a red
// square in the top-left corner of strokes.svg) or anything else around them.
TEST(ImporterTest, ThePictureShowsOnlyTheColourAndLineGroups) {
  const std::string svg = ReadText(kData + "/strokes.svg");
  std::string png, error;
  ASSERT_TRUE(importer::RenderPicture(svg, 200, 100, 200, &png, &error)) << error;
  std::size_t at = 0;
  const auto read = [](void* closure, unsigned char* data, unsigned int length) {
    auto* source = static_cast<std::pair<const std::string*, std::size_t*>*>(closure);
    if (*source->second + length > source->first->size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, source->first->data() + *source->second, length);
    *source->second += length;
    return CAIRO_STATUS_SUCCESS;
  };
  std::pair<const std::string*, std::size_t*> source{&png, &at};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(read, &source);
  ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
  const auto pixel = [&](int x, int y) {
    cairo_surface_flush(surface);
    const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    std::uint32_t argb;
    std::memcpy(&argb, row + 4 * x, 4);
    return argb;
  };
  EXPECT_EQ(pixel(5, 5), 0xffffffffu) << "the grid's red square is drawn";  // the white page
  EXPECT_EQ(pixel(100, 95), 0xffffffffu);
  EXPECT_NE(pixel(50, 20), 0xffffffffu) << "the line group is missing";  // on the closed path's top edge
  cairo_surface_destroy(surface);
}

TEST(PaletteTest, OwnColourFirstThenThreeClearlyDifferentOnes) {
  const engine::Color cases[] = {engine::Color::FromRGBA8(255, 0, 0),
                                 engine::Color::FromRGBA8(255, 204, 153),
                                 engine::Color::FromRGBA8(128, 128, 128),
                                 engine::Color::White(),
                                 engine::Color::Black(),
                                 engine::Color::FromRGBA8(40, 60, 30),
                                 engine::Color::FromRGBA8(0, 0, 255)};
  for (const engine::Color& own : cases) {
    const std::vector<engine::Color> palette = importer::DefaultPalette(own);
    ASSERT_EQ(palette.size(), importer::kPaletteButtons);
    EXPECT_EQ(palette[0], own);
    for (std::size_t i = 0; i < palette.size(); ++i) {
      for (std::size_t j = i + 1; j < palette.size(); ++j) {
        EXPECT_GT(importer::ColorDistance(palette[i], palette[j]), 0.35f)
            << "own " << own.r << "," << own.g << "," << own.b << ": entries " << i << " and " << j;
      }
    }
  }
}

// A region narrower than the pen can cover would make its page unwinnable: it is drawn in its
// own colour as line art instead; one merely fiddly to paint stays a region with a warning.
TEST(ImporterTest, RegionsTooThinToPaintAreDrawnInTheirOwnColourAndSmallOnesReported) {
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><g id="color">
    <rect id="big" width="100" height="100" fill="white"/><rect id="sliver" x="10" y="10" width="80" height="2" fill="red"/>
    <rect id="strip" x="10" y="50" width="80" height="4" fill="blue"/>
    </g><g id="line" fill="none" stroke="black"><path d="M 0 50 L 100 50"/></g></svg>)";
  const importer::ImportResult result = importer::ImportSvgText(svg, "small.svg", "small", {});
  ASSERT_TRUE(result.asset) << result.error;
  const assets::CharacterAsset& a = *result.asset;
  ASSERT_EQ(a.regions.size(), 2u);
  EXPECT_EQ(a.regions[1].name, "strip");
  ASSERT_EQ(a.lineArt.size(), 1u);
  EXPECT_EQ(a.lineArt[0].name, "sliver");
  EXPECT_EQ(a.lineArt[0].color, engine::Color::FromRGBA8(255, 0, 0));
  EXPECT_EQ(result.thinRegionsFilled, 1);
  ASSERT_EQ(result.warnings.size(), 2u);
  EXPECT_NE(result.warnings[0].find("small.svg: <rect id=\"sliver\"> (line 2) is too thin to paint (width 0.080"),
            std::string::npos)
      << result.warnings[0];
  EXPECT_NE(result.warnings[0].find("drawn in its own colour instead"), std::string::npos) << result.warnings[0];
  EXPECT_NE(result.warnings[1].find("region 1 ('strip')"), std::string::npos) << result.warnings[1];
  EXPECT_NE(result.warnings[1].find("too small to paint comfortably"), std::string::npos) << result.warnings[1];
  EXPECT_TRUE(importer::CheckTemplate(a, "small").empty());

  // With nothing left to paint the page is refused.
  const std::string allThin = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><g id="color">
    <rect id="sliver" x="10" y="10" width="80" height="2" fill="red"/></g>
    <g id="line" fill="none" stroke="black"><path d="M 0 50 L 100 50"/></g></svg>)";
  EXPECT_NE(importer::ImportSvgText(allThin, "thin.svg", "thin", {})
                .error.find("thin.svg: no regions to paint: every filled shape is too thin"),
            std::string::npos);
}

struct BrokenCase {
  const char* file;
  const char* fault;  // part of the error line after the file name
};

TEST(ImporterTest, BrokenFilesAreEachReportedAndTheRestStillImport) {
  const BrokenCase cases[] = {
      {"not-xml.svg", ": not XML ("},
      {"empty-file.svg", ": not XML ("},
      {"no-regions.svg", ": no regions"},
      {"bad-path.svg", ": <path id=\"blob\"> (line 2): path data has the unknown command 'X'"},
      {"nan.svg", ": <path id=\"nan\"> (line 2): path data has 'n' at 7 where a number is expected"},
      {"huge.svg", ": <polygon id=\"far\"> (line 2): points has the number 1e400 out of range"},
      {"empty-region.svg", ": no regions: every filled shape encloses no area (1 left out)"},
      {"bad-arc-flag.svg",
       ": <path id=\"arc\"> (line 2): path data has '2' at 13 where an arc flag (0 or 1) is expected"},
      {"bad-color.svg", ": <rect id=\"box\"> (line 2): fill \"#12345\" is not a colour"},
      {"scaled-away.svg", ": <rect id=\"far\"> (line 2): the shape lies out of range after its transforms"},
      {"deep.svg", ": <g> (line 2): elements are nested more than 256 deep"},
      {"bad-transform.svg", ": <g id=\"color\"> (line 2): transform \"rotate(1 2)\" has rotate() with 2 argument(s)"},
  };
  TempDir out;
  std::ostringstream summaryLog, errors;
  const importer::ImportSummary summary =
      importer::ImportPaths({kData + "/broken", kData + "/holes.svg"}, out.path.string(), {}, summaryLog, errors);
  EXPECT_EQ(summary.imported, 1);
  EXPECT_EQ(summary.failed, static_cast<int>(std::size(cases)));
  // Errors (and progress) go to the error stream; the summary alone to the output.
  const std::string text = errors.str();
  for (const BrokenCase& c : cases) {
    const std::string line = "error: " + kData + "/broken/" + c.file + c.fault;
    EXPECT_NE(text.find(line), std::string::npos) << "missing: " << line << "\nlog:\n" << text;
  }
  EXPECT_NE(text.find(fmt::format("[{}/{}] {}/holes.svg\n", std::size(cases) + 1, std::size(cases) + 1, kData)),
            std::string::npos)
      << text;
  EXPECT_EQ(summaryLog.str(), fmt::format("imported 1, failed {}\n", std::size(cases)));
  // Only the good file left anything behind.
  std::vector<std::string> written;
  for (const auto& e : fs::directory_iterator(out.path)) written.push_back(e.path().filename().string());
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{"holes.png", "holes.prefab"}));
}

TEST(ImporterTest, DataAttributesOutsideTheirRangeAreErrors) {
  const struct {
    const char* attributes;
    const char* fault;
  } cases[] = {
      {R"(data-max-ratio="1")", "data-max-ratio 1 is outside [0, 1)"},
      {R"(data-max-ratio="often")", "data-max-ratio \"often\" is not a number"},
      {R"(data-colors="red blue")", "data-colors lists 2 colours; a region offering a choice needs at least 4"},
      {R"x(data-colors="red blue green teal" fill="url(#g)")x", "fill \"url(#g)\" is a paint server"},
      {R"(data-colors="red blue grean teal")", "data-colors entry \"grean\" is not a colour"},
  };
  for (const auto& c : cases) {
    const std::string svg =
        std::string(
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><g id="color"><rect id="r" width="5" height="5" )") +
        c.attributes + "/></g></svg>";
    const importer::ImportResult result = importer::ImportSvgText(svg, "attr.svg", "attr", {});
    EXPECT_FALSE(result.asset) << c.attributes;
    EXPECT_NE(result.error.find(std::string("attr.svg: <rect id=\"r\"> (line 1): ") + c.fault), std::string::npos)
        << result.error;
  }
}

// Attribute text echoed in an error line has its control bytes escaped and is cut short, so a
// page can neither forge log lines nor flood them.
TEST(ImporterTest, ErrorLinesEscapeAndCapTheTextTheyEcho) {
  const std::string huge(1 << 20, '9');
  for (const std::string& value : {std::string("0.5&#10;error: forged line"), std::string("x&#0;"), huge + "x"}) {
    const std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><g id="color"><rect id="r" width="5" height="5" data-max-ratio=")" +
        value + R"("/></g></svg>)";
    const importer::ImportResult result = importer::ImportSvgText(svg, "attr.svg", "attr", {});
    ASSERT_FALSE(result.asset);
    EXPECT_LT(result.error.size(), 400u);
    for (const char c : result.error) ASSERT_FALSE(static_cast<unsigned char>(c) < 0x20) << result.error.substr(0, 200);
  }
}

// The picture's size from the PNG header (width and height are big-endian at bytes 16 and 20).
std::pair<unsigned, unsigned> PngSize(const std::string& bytes) {
  const auto word = [&](std::size_t at) {
    unsigned v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v * 256 + static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return {word(16), word(20)};
}

TEST(ImporterTest, WritesTheTemplateAndItsPictureNextToIt) {
  TempDir out;
  ImportOptions options;
  options.pictureSize = 64;
  const importer::ImportResult result = importer::ImportSvgFile(kData + "/strokes.svg", out.path.string(), options);
  ASSERT_TRUE(result.asset) << result.error;
  std::string error;
  const auto read = assets::ReadCharacterAsset((out.path / "strokes.prefab").string(), &error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->name, "strokes");
  EXPECT_EQ(read->picture.image, "strokes.png");
  const std::string png = ReadText((out.path / "strokes.png").string());
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_EQ(PngSize(png), (std::pair<unsigned, unsigned>{64, 32}));
}

TEST(ImporterTest, ContentFolderIsImportedAtBuildTime) {
  const std::string root = TP_IMPORTED_CONTENT;
  std::string error;
  const auto sun = assets::ReadCharacterAsset(root + "/Characters/Sun.prefab", &error);
  ASSERT_TRUE(sun) << error;
  EXPECT_FALSE(sun->isMural);
  EXPECT_EQ(sun->outlines.size(), 1u);
  EXPECT_TRUE(fs::is_regular_file(root + "/Characters/Sun.png"));
  const auto meadow = assets::ReadCharacterAsset(root + "/Murals/Meadow.prefab", &error);
  ASSERT_TRUE(meadow) << error;
  EXPECT_TRUE(meadow->isMural);
  EXPECT_TRUE(meadow->outlines.empty());
  EXPECT_EQ(meadow->regions.size(), 2u);
  EXPECT_TRUE(fs::is_regular_file(root + "/Murals/Meadow.png"));
}

}  // namespace
