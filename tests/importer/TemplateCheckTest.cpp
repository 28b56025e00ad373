// The playability checks of --check, one fault per row on an otherwise sound template.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "assets/CharacterAsset.h"
#include "importer/TemplateCheck.h"

namespace {

namespace fs = std::filesystem;

// A unit square region with a four-colour palette and one outline.
assets::CharacterAsset Sound() {
  // Two triangles share the diagonal from (0,0) to (1,1) and cover the square, with the midpoint
  // at its centre. Four colours are the fewest that count as a choice. Every value here has to
  // pass the checks: a fault in this asset would fail the first assertion of each row.
  assets::CharacterAsset a;
  a.name = "Square";
  assets::RegionAsset r;
  r.name = "square";
  r.vertices = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  r.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  r.triangles = {0, 1, 2, 0, 2, 3};
  r.colors = {engine::Color::White(), engine::Color::Black(), engine::Color(1, 0, 0), engine::Color(0, 0, 1)};
  r.midpoint = {0.5f, 0.5f, 0.0f};
  r.threshold = 0.8f;
  a.regions.push_back(r);
  assets::OutlineAsset o;
  o.points = {{0, 0}, {1, 1}};
  a.outlines.push_back(o);
  return a;
}

struct CheckCase {
  const char* label;
  // Edits a fresh copy of the sound asset in place, so rows cannot affect one another.
  std::function<void(assets::CharacterAsset&)> breakIt;
  // The text expected straight after "Square.prefab: ".
  const char* fault;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.label; }

class TemplateCheckTest : public ::testing::TestWithParam<CheckCase> {};

// The asset is checked once before it is broken, which ties the fault to the row's own edit.
// Exactly one fault must come back, so a check must not add follow-on reports: a region without
// triangles is not also reported as having no area.
TEST_P(TemplateCheckTest, ReportsTheFault) {
  assets::CharacterAsset a = Sound();
  ASSERT_TRUE(importer::CheckTemplate(a, "Square.prefab").empty());
  GetParam().breakIt(a);
  const std::vector<std::string> faults = importer::CheckTemplate(a, "Square.prefab");
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find(std::string("Square.prefab: ") + GetParam().fault), std::string::npos) << faults[0];
}

// Each edit crosses one limit. Threshold 1 is refused where the sound 0.8 passes, and three
// colours are one short of a choice.
INSTANTIATE_TEST_SUITE_P(
    Faults, TemplateCheckTest,
    ::testing::Values(CheckCase{"no triangles", [](auto& a) { a.regions[0].triangles.clear(); },
                                "region 0 ('square') has no triangles"},
                      CheckCase{"no area",
                                [](auto& a) {
                                  // This flattens the square onto the line y = 0, which also
                                  // leaves the midpoint (0.5, 0.5) off the region. Only the
                                  // missing area may be reported.
                                  for (auto& v : a.regions[0].vertices) v.y = 0.0f;
                                },
                                "region 0 ('square') has no area"},
                      CheckCase{"midpoint outside",
                                [](auto& a) {
                                  // The square ends at x = 1, so 1.5 lies to its right.
                                  a.regions[0].midpoint = {1.5f, 0.5f, 0.0f};
                                },
                                "region 0 ('square') midpoint (1.5, 0.5) is outside the region"},
                      CheckCase{"bad colour", [](auto& a) { a.regions[0].colors[2].g = 2.0f; },
                                "region 0 ('square') colour 2 has a channel outside [0, 1]"},
                      CheckCase{"too few colours", [](auto& a) { a.regions[0].colors.resize(3); },
                                "region 0 ('square') offers 3 colours; a choice needs at least 4"},
                      CheckCase{"threshold unreachable", [](auto& a) { a.regions[0].threshold = 1.0f; },
                                "region 0 ('square') threshold 1 can never be reached"},
                      CheckCase{"one-point outline", [](auto& a) { a.outlines[0].points.resize(1); },
                                "outline 0 has 1 point(s); an outline needs at least two"},
                      CheckCase{"nothing to trace", [](auto& a) { a.outlines.clear(); }, "has no outlines to trace"},
                      CheckCase{"marker inside the picture",
                                [](auto& a) {
                                  // The sound asset sets no picture size, so the row has to give
                                  // one before a marker can be inside it.
                                  a.picture.width = 4.0f, a.picture.height = 4.0f;
                                  a.visibilityMarker = {0.0f, 0.0f, 0.0f};
                                },
                                "visibilityMarker (0, 0) is inside the picture (4 x 4)"}));

// Clearing the outlines is a fault in the table above, and only isMural makes it acceptable here.
// With a height of 4 the picture's edge is at y = 2, so a marker exactly on the edge counts as
// outside.
TEST(TemplateCheckTest, AMuralNeedsNoOutlinesAndAMarkerOnThePicturesEdgePasses) {
  assets::CharacterAsset a = Sound();
  a.isMural = true;
  a.outlines.clear();
  a.picture.width = 4.0f, a.picture.height = 4.0f;
  a.visibilityMarker = {0.0f, 2.0f, 0.0f};
  EXPECT_TRUE(importer::CheckTemplate(a, "Square.prefab").empty());
}

TEST(TemplateCheckFilesTest, ChecksEveryFileOfAFolderAndCountsTheFailures) {
  const fs::path dir = fs::temp_directory_path() / "tp-importer-check";
  // The folder name is fixed, so files left by an interrupted run would otherwise be counted too.
  fs::remove_all(dir);
  fs::create_directories(dir);
  assets::CharacterAsset good = Sound();
  assets::CharacterAsset single = Sound();
  single.regions[0].colors.resize(1);  // a single colour is fine: no choice offered
  assets::CharacterAsset bad = Sound();
  // Two colours fall between the accepted cases: more than the single colour that offers no
  // choice, fewer than the four a choice needs.
  bad.regions[0].colors.resize(2);
  for (const auto& [name, asset] :
       {std::pair{"a-good.prefab", &good}, std::pair{"b-single.prefab", &single}, std::pair{"c-bad.prefab", &bad}}) {
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is checked.
    std::ofstream(dir / name) << assets::WriteCharacterAsset(*asset);
  }
  std::ofstream(dir / "d-broken.prefab") << "{ not json";
  std::ostringstream log;
  // The result is the number of files that failed: c-bad for its colours and d-broken for its
  // JSON. A file that cannot be parsed counts as a failure like any other.
  EXPECT_EQ(importer::CheckTemplateFiles({dir.string()}, log), 2);
  const std::string text = log.str();
  EXPECT_NE(text.find((dir / "c-bad.prefab").string() + ": region 0 ('square') offers 2 colours"), std::string::npos)
      << text;
  EXPECT_NE(text.find((dir / "d-broken.prefab").string() + ": not JSON"), std::string::npos) << text;
  // Files that pass are not mentioned in the log; they show only in the final count.
  EXPECT_EQ(text.find("a-good"), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with("checked 4, failed 2\n")) << text;
  // Reached even after a failed check, because the test uses EXPECT and not ASSERT.
  fs::remove_all(dir);
}

}  // namespace
