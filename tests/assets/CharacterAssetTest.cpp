/*
 * Exercises the reader, writer and validator of character assets against fixture files under
 * kData. Values go from a fixture through ReadCharacterAsset into a CharacterAsset, and from there
 * either out as text and back again or into a copy that is damaged on purpose. The tests for
 * broken input start from the valid Cat fixture and change one thing, so a reported fault points
 * at that change. Errors come back through a string that begins with the path or label the caller
 * gave. The tests compare that wording, so changing a message means changing the expectations
 * here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "assets/CharacterAsset.h"

namespace {

using assets::CharacterAsset;
using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The build must define this macro. Paths are made by appending text that starts with a slash, and
// the same joined string is expected back in sourceFile and in error messages.
const std::string kData = TP_ASSETS_TEST_DATA;

// A file that can't be opened gives an empty string here, not an error. The failure then shows up
// in the caller, where json::parse throws on empty text.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Goes member by member so that a failure names the member that differs. Floats are compared
// exactly, with no tolerance, because the written text has to restore the same value. sourceFile
// is left out, as it tells where an asset came from and not what it holds. A new member of the
// asset needs a line here, or the round trip won't notice its loss.
void ExpectSame(const CharacterAsset& a, const CharacterAsset& b) {
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.picture.image, b.picture.image);
  EXPECT_EQ(a.picture.width, b.picture.width);
  EXPECT_EQ(a.picture.height, b.picture.height);
  EXPECT_EQ(a.visibilityMarker, b.visibilityMarker);
  EXPECT_EQ(a.visibilityMarkerSize, b.visibilityMarkerSize);
  EXPECT_EQ(a.isMural, b.isMural);
  EXPECT_EQ(a.autoFill, b.autoFill);
  // The fatal check keeps the loop from indexing past the shorter list. It returns from this
  // helper only: the regions are then not compared, but the calling test goes on.
  ASSERT_EQ(a.outlines.size(), b.outlines.size());
  for (std::size_t i = 0; i < a.outlines.size(); ++i) {
    // Every turn of the loop checks the same expressions, so without the trace a failure would not
    // tell which outline it was.
    SCOPED_TRACE(testing::Message() << "outline " << i);
    const auto& x = a.outlines[i];
    const auto& y = b.outlines[i];
    EXPECT_EQ(x.name, y.name);
    EXPECT_EQ(x.points, y.points);
    EXPECT_EQ(x.closed, y.closed);
    EXPECT_EQ(x.cameraPoint, y.cameraPoint);
    EXPECT_EQ(x.zoom, y.zoom);
    EXPECT_EQ(x.strokeWidth, y.strokeWidth);
    EXPECT_EQ(x.strokeColor, y.strokeColor);
  }
  ASSERT_EQ(a.regions.size(), b.regions.size());
  for (std::size_t i = 0; i < a.regions.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "region " << i);
    const auto& x = a.regions[i];
    const auto& y = b.regions[i];
    EXPECT_EQ(x.name, y.name);
    EXPECT_EQ(x.vertices, y.vertices);
    EXPECT_EQ(x.uvs, y.uvs);
    EXPECT_EQ(x.triangles, y.triangles);
    EXPECT_EQ(x.colors, y.colors);
    EXPECT_EQ(x.threshold, y.threshold);
    EXPECT_EQ(x.midpoint, y.midpoint);
    EXPECT_EQ(x.baseColor, y.baseColor);
  }
}

// Covers both values the fixture gives and values it leaves out, so a changed default in the
// reader fails here.
TEST(CharacterAssetTest, ReadsTheFixtureWithItsValuesAndDefaults) {
  std::string error;
  const auto cat = assets::ReadCharacterAsset(kData + "/Characters/Cat.prefab", &error);
  // Must be fatal, because the lines below dereference the result.
  ASSERT_TRUE(cat) << error;
  EXPECT_EQ(cat->name, "Cat");
  EXPECT_EQ(cat->sourceFile, kData + "/Characters/Cat.prefab");
  EXPECT_EQ(cat->picture.image, "Cat.png");
  EXPECT_EQ(cat->picture.height, 6.0f);
  ASSERT_EQ(cat->outlines.size(), 2u);
  const auto& head = cat->outlines[0];
  EXPECT_EQ(head.points, (std::vector<engine::Vector3>{{-1, 2, 0}, {0, 2.5f, 0.25f}, {1, 2, 0}}));
  EXPECT_TRUE(head.closed);
  EXPECT_EQ(head.cameraPoint, (engine::Vector2{0, 2}));
  EXPECT_EQ(head.zoom, 1.5f);
  // Compared exactly, so the reader has to turn colour bytes into floats just as FromRGBA8 does.
  EXPECT_EQ(head.strokeColor, engine::Color::FromRGBA8(0x1a, 0x2b, 0x3c));
  // The second outline gives only its points.
  const auto& plain = cat->outlines[1];
  EXPECT_FALSE(plain.closed);
  // cameraPoint is optional, so an absent one can be told from a camera at the origin. zoom has no
  // such state and falls back to 0.
  EXPECT_FALSE(plain.cameraPoint);
  EXPECT_EQ(plain.zoom, 0.0f);
  EXPECT_EQ(plain.strokeWidth, 0.08f);
  EXPECT_EQ(plain.strokeColor, engine::Color::Black());
  ASSERT_EQ(cat->regions.size(), 2u);
  // Six indices make two triangles, 0-1-2 and 0-2-3, which share the edge 0-2 and together cover a
  // quad of four vertices.
  EXPECT_EQ(cat->regions[0].triangles, (std::vector<int>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(cat->regions[0].colors,
            (std::vector<engine::Color>{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}}));
  EXPECT_EQ(cat->regions[0].threshold, 0.8f);
  EXPECT_EQ(cat->regions[1].threshold, 0.0f);
  EXPECT_EQ(cat->regions[1].baseColor, engine::Color::White());
  EXPECT_EQ(cat->visibilityMarker, (engine::Vector3{0, 3, 0}));
  // Entries are zero-based region indices: with two regions, 1 is the last valid entry.
  EXPECT_EQ(cat->autoFill, std::vector<int>{1});

  // A mural may have no outlines at all; the empty list must load without an error.
  const auto garden = assets::ReadCharacterAsset(kData + "/Murals/Garden.prefab", &error);
  ASSERT_TRUE(garden) << error;
  EXPECT_TRUE(garden->isMural);
  EXPECT_TRUE(garden->outlines.empty());
  EXPECT_EQ(garden->visibilityMarkerSize, 0.2f);
  EXPECT_EQ(garden->picture.width, 0.0f);
}

TEST(CharacterAssetTest, WrittenTextReadsBackTheSameAsset) {
  std::string error;
  const auto cat = assets::ReadCharacterAsset(kData + "/Characters/Cat.prefab", &error);
  ASSERT_TRUE(cat) << error;

  // Values a decimal text must carry exactly: float fractions (some needing all nine digits), a translucent colour, a
  // raised point, negative numbers and an unnamed region.
  CharacterAsset odd = *cat;
  odd.picture.width = 0.1f;
  odd.outlines[1].points.push_back({-0.3f, 1e-4f, 7.125f});
  // Alpha 128 is about half opacity, so a writer that dropped the alpha channel would bring back
  // an opaque colour and fail.
  odd.outlines[1].strokeColor = engine::Color::FromRGBA8(10, 20, 30, 128);
  odd.regions[1].name.clear();
  odd.regions[1].threshold = 1.0f / 3.0f;
  // The next float above 0.2f is only about 1.5e-8 larger. Text rounded to six digits would say
  // 0.2 for both, and the exact comparison would fail.
  odd.regions[1].uvs[3] = {std::nextafter(0.2f, 1.0f), 0.4f};
  odd.regions[1].midpoint = {-0.7f, 1.3f, 0.0f};
  odd.isMural = true;

  for (const CharacterAsset* original : std::initializer_list<const CharacterAsset*>{&*cat, &odd}) {
    const std::string text = assets::WriteCharacterAsset(*original);
    const auto back = assets::ParseCharacterAsset(text, "written", &error);
    ASSERT_TRUE(back) << error << "\n" << text;
    ExpectSame(*original, *back);
    // The writer must stamp the format number that the reader insists on; the NewerFormat row
    // below shows 2 being refused.
    EXPECT_EQ(json::parse(text).at("format"), 1);
  }
}

// One fault per row, patched into the valid fixture at a JSON pointer.
struct BrokenCase {
  // Also becomes the test's name, so it must be unique and made of letters and digits.
  const char* label;
  const char* pointer;  // "" replaces the whole document
  json value;           // discarded: remove the member
  // Only a part of the expected message; the file prefix is checked separately.
  const char* fault;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BrokenCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.label; }

class BrokenTemplateTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenTemplateTest, FailsNamingTheFileAndTheFault) {
  const BrokenCase& c = GetParam();
  // Parsed anew for each row, so no patch carries over into another.
  json doc = json::parse(ReadText(kData + "/Characters/Cat.prefab"));
  const json::json_pointer at(c.pointer);
  if (c.value.is_discarded()) {
    json& parent = doc.at(at.parent_pointer());
    if (parent.is_array()) {
      // An array element is erased by number, so the pointer's last token is converted:
      // "/regions/0/uvs/3" erases index 3 and leaves three uvs for four vertices.
      parent.erase(std::stoul(at.back()));
    } else {
      parent.erase(at.back());
    }
  } else {
    // Unlike at(), this form creates a member that does not exist yet, which the UnknownMember row
    // relies on. An empty pointer refers to the root.
    doc[at] = c.value;
  }
  std::string error;
  // The patched document goes back through text, and the path is only a label for messages; no
  // file of that name is opened.
  const auto asset = assets::ParseCharacterAsset(doc.dump(), "Characters/Cat.prefab", &error);
  EXPECT_FALSE(asset);
  EXPECT_THAT(error, StartsWith("Characters/Cat.prefab: "));
  EXPECT_THAT(error, HasSubstr(c.fault));
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

// A discarded value is distinct from JSON null, so a row could still patch in a null.
const json kRemove = json::value_t::discarded;

// The messages depend on the fixture: region 0 is 'body', region 1 is 'ear', and each has four
// vertices, so index 4 is the first one past the end. Outline 1 has no name, so its message quotes
// none. The value -1e300 is a finite double but far beyond float, whose limit is about 3.4e38, so
// its range has to be judged before or despite the narrowing.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenTemplateTest,
    ::testing::Values(
        BrokenCase{"NotAnObject", "", json::array(), "the template must be an object, not an array"},
        BrokenCase{"NoFormat", "/format", kRemove, "missing member 'format'"},
        BrokenCase{"NewerFormat", "/format", 2, "format 2 is not supported (expected 1)"},
        BrokenCase{"NameNotString", "/name", 7, "member 'name' must be a string, not a number"},
        BrokenCase{"UnknownMember", "/outlines/0/strokeColour", "#000000",
                   "outline 0 ('head') has unknown member 'strokeColour'"},
        BrokenCase{"ClosedNotBool", "/outlines/0/closed", "yes",
                   "outline 0 ('head') member 'closed' must be true or false"},
        BrokenCase{"RegionsNotArray", "/regions", json::object(), "member 'regions' must be an array, not an object"},
        BrokenCase{"NoRegions", "/regions", json::array(), "has no regions"},
        BrokenCase{"NoTriangles", "/regions/1/triangles", json::array(), "region 1 ('ear') has no triangles"},
        BrokenCase{"TrianglesMissing", "/regions/1/triangles", kRemove,
                   "region 1 ('ear') is missing member 'triangles'"},
        BrokenCase{"TriangleCount", "/regions/0/triangles", json::array({0, 1, 2, 3}),
                   "region 0 ('body') has 4 triangle indices, not a multiple of three"},
        BrokenCase{"IndexPastEnd", "/regions/1/triangles/2", 4,
                   "region 1 ('ear') triangle index 2 is 4, outside the 4 vertices"},
        BrokenCase{"IndexNegative", "/regions/1/triangles/0", -1, "region 1 ('ear') triangle index 0 is -1, outside"},
        BrokenCase{"IndexFraction", "/regions/1/triangles/0", 0.5,
                   "region 1 ('ear') triangle index 0 must be a whole number"},
        BrokenCase{"UvCount", "/regions/0/uvs/3", kRemove, "region 0 ('body') has 3 uvs for 4 vertices"},
        BrokenCase{"OnePointOutline", "/outlines/1/points", json::array({json::array({0, 0})}),
                   "outline 1 has 1 point(s); an outline needs at least two"},
        BrokenCase{"PointShape", "/outlines/0/points/1", json::array({1}),
                   "outline 0 ('head') point 1 must be [x, y] or [x, y, z]"},
        BrokenCase{"VertexWithZ", "/regions/0/vertices/0", json::array({0, 0, 1}),
                   "region 0 ('body') vertex 0 must be [x, y]"},
        BrokenCase{"CoordinateNotNumber", "/regions/0/vertices/2/1", "1",
                   "region 0 ('body') vertex 2 y must be a number, not a string"},
        BrokenCase{"HugeCoordinate", "/regions/0/vertices/1/0", 2e6, "region 0 ('body') vertex 1 x is out of range"},
        BrokenCase{"HugeBeyondFloat", "/outlines/0/points/0/1", -1e300, "outline 0 ('head') point 0 y is out of range"},
        BrokenCase{"HugeMarker", "/visibilityMarker/0", 1e7, "visibilityMarker x is out of range"},
        BrokenCase{"ColourWord", "/regions/0/colors/1", "green",
                   "region 0 ('body') colour 1 \"green\" is not a colour"},
        BrokenCase{"ColourShort", "/outlines/0/strokeColor", "#12345",
                   "outline 0 ('head') strokeColor \"#12345\" is not a colour"},
        BrokenCase{"ColourNotHex", "/regions/0/baseColor", "#gg0000",
                   "region 0 ('body') baseColor \"#gg0000\" is not a colour"},
        BrokenCase{"ThresholdAbove", "/regions/0/threshold", 1.5, "region 0 ('body') threshold 1.5 is outside [0, 1]"},
        BrokenCase{"ThresholdBelow", "/regions/1/threshold", -0.25,
                   "region 1 ('ear') threshold -0.25 is outside [0, 1]"},
        BrokenCase{"AutoFillPastEnd", "/autoFill/0", 2, "autoFill entry 0 is region 2, outside the 2 regions"},
        BrokenCase{"AutoFillNotIndex", "/autoFill/0", "ear", "autoFill entry 0 must be a whole number"}),
    [](const auto& param) { return std::string(param.param.label); });

TEST(CharacterAssetTest, TextThatIsNotJsonFailsNamingTheFile) {
  // Numbers past double range are the way JSON text can try to carry an infinity.
  for (const char* text : {"", "{\"format\": 1,", "{\"format\": 1, \"name\": NaN}", "[1e999]"}) {
    // Declared inside the loop so that a message left from the previous text can't satisfy the
    // check.
    std::string error;
    EXPECT_FALSE(assets::ParseCharacterAsset(text, "Characters/Cat.prefab", &error)) << text;
    EXPECT_THAT(error, StartsWith("Characters/Cat.prefab: not JSON (")) << text;
  }
}

// A key given twice would silently take its last value; a value nested past any template's
// depth would be quoted recursively. Both are refused, named.
TEST(CharacterAssetTest, DuplicateKeysAndDeepValuesAreRefusedNamingTheFault) {
  // The second text repeats a key inside a nested object, so checking the top level alone is not
  // enough. The third is balanced, with 100000 brackets each way, so depth is its only fault.
  const struct {
    std::string text;
    const char* fault;
  } cases[] = {
      {R"({"format": 1, "name": "Cat", "name": "Dog"})", "the key \"name\" appears twice"},
      {R"({"format": 1, "regions": [{"name": "a", "threshold": 0.5, "threshold": 0.9}]})",
       "the key \"threshold\" appears twice"},
      {R"({"format": 1, "name": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
       "nested deeper than 64"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(assets::ParseCharacterAsset(c.text, "Characters/Cat.prefab", &error));
    EXPECT_THAT(error, StartsWith("Characters/Cat.prefab: not JSON ("));
    EXPECT_THAT(error, HasSubstr(c.fault));
  }
}

// Compares whole messages while reusing one string, so each call must replace the earlier message
// and not append to it.
TEST(CharacterAssetTest, FileFaultsNameThePath) {
  std::string error;
  EXPECT_FALSE(assets::ReadCharacterAsset(kData + "/Characters/Missing.prefab", &error));
  EXPECT_EQ(error, kData + "/Characters/Missing.prefab: no such file");
  EXPECT_FALSE(assets::ReadCharacterAsset(kData + "/Characters", &error));
  EXPECT_EQ(error, kData + "/Characters: not a regular file");
  EXPECT_FALSE(assets::ReadCharacterAsset(kData + "/Characters/Broken.prefab", &error));
  EXPECT_EQ(error, kData + "/Characters/Broken.prefab: region 1 ('ear') has no triangles");
}

// JSON has no NaN or infinity, and a colour channel written as a byte can't exceed 1, but code can
// set all of these. Each fault goes into its own copy, so none hides another.
TEST(CharacterAssetTest, ValidationCatchesWhatCodeCanBuildButTextCannot) {
  std::string error;
  auto cat = assets::ReadCharacterAsset(kData + "/Characters/Cat.prefab", &error);
  ASSERT_TRUE(cat) << error;
  // The untouched asset has to pass first; otherwise the failures below would prove nothing about
  // the edits.
  EXPECT_TRUE(assets::ValidateCharacterAsset(*cat, "built", &error)) << error;

  CharacterAsset nan = *cat;
  // NaN compares false with any bound, so a check of the form "below minimum or above maximum"
  // would let it through.
  nan.regions[0].vertices[1].y = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(assets::ValidateCharacterAsset(nan, "built", &error));
  EXPECT_THAT(error, HasSubstr("built: region 0 ('body') vertex 1 y is out of range"));

  CharacterAsset inf = *cat;
  inf.outlines[0].points[0].z = -std::numeric_limits<float>::infinity();
  EXPECT_FALSE(assets::ValidateCharacterAsset(inf, "built", &error));
  EXPECT_THAT(error, HasSubstr("outline 0 ('head') point 0 z is out of range"));

  CharacterAsset nanThreshold = *cat;
  nanThreshold.regions[1].threshold = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(assets::ValidateCharacterAsset(nanThreshold, "built", &error));
  EXPECT_THAT(error, HasSubstr("region 1 ('ear') threshold nan is outside [0, 1]"));

  CharacterAsset badColour = *cat;
  badColour.regions[0].colors[0].g = 2.0f;
  EXPECT_FALSE(assets::ValidateCharacterAsset(badColour, "built", &error));
  EXPECT_THAT(error, HasSubstr("region 0 ('body') colour 0 has a channel outside [0, 1]"));
}

}  // namespace
