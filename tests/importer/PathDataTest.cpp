// Reading path data, transforms and colours as SVG writes them.

#include <gtest/gtest.h>

#include <cmath>

#include "importer/Affine.h"
#include "importer/PathData.h"
#include "importer/SvgColor.h"

namespace {

using importer::Point;

// A path that fails to parse marks the test failed and gives an empty list. ADD_FAILURE is used
// because gtest's ASSERT macros return without a value and so do not compile in a function that
// returns one.
std::vector<importer::Polyline> Flat(const std::string& d) {
  std::string error;
  const auto contours = importer::ParsePathData(d, &error);
  if (!contours) ADD_FAILURE() << d << ": " << error;
  // The 0.01 passed here is what the arc checks below build on: they allow 0.011, just above it.
  return contours ? importer::Flatten(*contours, {}, 0.01) : std::vector<importer::Polyline>{};
}

struct SamePathCase {
  const char* label;
  const char* a;
  const char* b;  // written another way, must flatten to the same points
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of SamePathCase.
// Without it a failing case would be shown as raw bytes instead of its label.
void PrintTo(const SamePathCase& c, std::ostream* os) { *os << c.label; }

class SamePathTest : public ::testing::TestWithParam<SamePathCase> {};

// Only the parse of two spellings is under test, since both go through the same flattening. The
// 1e-9 limit is far below the flattening step, so both must produce the same commands, not just
// curves that look alike.
TEST_P(SamePathTest, FlattensToTheSamePoints) {
  const auto a = Flat(GetParam().a), b = Flat(GetParam().b);
  ASSERT_EQ(a.size(), b.size());
  // Two empty results would match in size and skip the loop, so the case would compare nothing.
  ASSERT_FALSE(a.empty());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].closed, b[i].closed);
    // This has to be an ASSERT, because the inner loop uses one index for both point lists.
    ASSERT_EQ(a[i].points.size(), b[i].points.size()) << "contour " << i;
    for (std::size_t p = 0; p < a[i].points.size(); ++p) {
      EXPECT_NEAR(a[i].points[p].x, b[i].points[p].x, 1e-9);
      EXPECT_NEAR(a[i].points[p].y, b[i].points[p].y, 1e-9);
    }
  }
}

// In ".5.5L1e1-2" a second dot or a minus sign starts a new number, giving 0.5, 0.5, 10 and -2. In
// "1010 0" the arc flags are single digits: 1, 0, then the end point (10, 0). S mirrors the last
// control point (10,10) about (10,0) to (10,-10), and T mirrors (5,10) to (15,-10). After Z the
// current point is back at (0,0), so "L0 10" opens a second contour there.
INSTANTIATE_TEST_SUITE_P(
    Commands, SamePathTest,
    ::testing::Values(SamePathCase{"relative lines", "m10 10 l20 0 l0 20 l-20 0 z", "M10 10 L30 10 L30 30 L10 30 Z"},
                      SamePathCase{"h and v", "M10 10 h20 v20 H10 z", "M10 10 L30 10 L30 30 L10 30 Z"},
                      SamePathCase{"implicit lineto after moveto", "M10,10 30,10 30,30", "M10 10 L30 10 L30 30"},
                      SamePathCase{"packed numbers", "M.5.5L1e1-2", "M0.5 0.5 L10 -2"},
                      SamePathCase{"smooth cubic reflects", "M0 0 C0 10 10 10 10 0 S20 -10 20 0",
                                   "M0 0 C0 10 10 10 10 0 C10 -10 20 -10 20 0"},
                      SamePathCase{"smooth quadratic reflects", "M0 0 Q5 10 10 0 T20 0",
                                   "M0 0 Q5 10 10 0 Q15 -10 20 0"},
                      SamePathCase{"relative cubic", "M5 5 c0 10 10 10 10 0", "M5 5 C5 15 15 15 15 5"},
                      SamePathCase{"packed arc flags", "M0 0a5 5 0 1010 0", "M0 0 A5 5 0 1 0 10 0"},
                      SamePathCase{"segment after close starts at the subpath start", "M0 0 L10 0 L10 10 Z L0 10",
                                   "M0 0 L10 0 L10 10 Z M0 0 L0 10"}));

// The third path asks for radius 1 across a chord of 10, which needs at least 5. The radii grow to
// 5, so it must meet the same checks as the first path.
TEST(PathDataTest, ArcsFollowTheirFlagsAndUndersizedRadiiAreScaledUp) {
  // A half circle of radius 5 from (0,0) to (10,0): the sweep flag picks the side (y is down).
  for (const auto& [d, sign] : {std::pair{"M0 0 A5 5 0 0 1 10 0", -1.0}, std::pair{"M0 0 A5 5 0 0 0 10 0", 1.0},
                                std::pair{"M0 0 A1 1 0 0 1 10 0", -1.0}}) {
    const auto lines = Flat(d);
    ASSERT_EQ(lines.size(), 1u);
    // Holds the y farthest from zero with its sign kept, since the sign tells which side the arc
    // took.
    double extreme = 0;
    for (const Point& p : lines[0].points) {
      // Both half circles are centred on (5,0), so each point must lie 5 away from there.
      EXPECT_NEAR(std::hypot(p.x - 5, p.y), 5.0, 0.011) << d;
      if (std::fabs(p.y) > std::fabs(extreme)) extreme = p.y;
    }
    EXPECT_NEAR(extreme, 5.0 * sign, 0.011) << d;
    EXPECT_NEAR(lines[0].points.back().x, 10.0, 1e-9);
  }
  // A large arc goes the long way round: three quarters of the circle from (5,0) to (0,5) about
  // (0,0), through (-5,0); the small one would stay in x >= 0.
  const auto large = Flat("M5 0 A5 5 0 1 0 0 5");
  // Starting from 0 means an arc that stays in x >= 0 leaves this at 0 and fails the check.
  double minX = 0;
  for (const Point& p : large[0].points) minX = std::min(minX, p.x);
  EXPECT_NEAR(minX, -5.0, 0.011);
}

// Positions are offsets counted from zero: in "M 0 0 Z 5" the 5 is at 8. A close is reported as
// 'z' even where the path has 'Z'. 1e999 does not fit a double, while 2000000 does and is still
// refused, so coordinates have a limit of their own. "inf" is refused at its first letter, not
// read as a number.
TEST(PathDataTest, FaultsNameWhatAndWhere) {
  const struct {
    const char* d;
    const char* fault;
  } cases[] = {
      {"L 1 1", "does not start with a moveto"},
      {"M 1", "ends where a number is expected"},
      {"M 0 0 L 1e999 0", "has the number 1e999 out of range"},
      {"M 0 0 L 2000000 0", "has the number 2000000 out of range"},
      {"M 0 0 Z 5", "has a number after 'z' at 8"},
      {"M 0 0 K 5 5", "has the unknown command 'K' at 6"},
      {"M 0 0 L inf 0", "has 'i' at 8 where a number is expected"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(importer::ParsePathData(c.d, &error)) << c.d;
    EXPECT_NE(error.find(c.fault), std::string::npos) << c.d << " gave: " << error;
  }
}

// In "translate(1,1) scale(2)" the point (1,1) is doubled to (2,2) first and then moved to (3,3);
// the other order gives (4,4). "rotate(90, 2, 1)" turns the offset (-1,0) from the centre into
// (0,-1), which lands on (2,0). The matrix row gives x = 1+3+5 = 9 and y = 2+4+6 = 12.
TEST(AffineTest, TransformListsApplyRightToLeft) {
  const struct {
    const char* text;
    Point expected;  // where (1, 1) goes
  } cases[] = {
      {"translate(2)", {3, 1}},
      {"scale(2 3)", {2, 3}},
      {"rotate(90)", {-1, 1}},
      {"rotate(90 1 1)", {1, 1}},
      {"rotate(90, 2, 1)", {2, 0}},
      {"skewX(45)", {2, 1}},
      {"skewY(45)", {1, 2}},
      {"matrix(1 2 3 4 5 6)", {9, 12}},
      {"translate(1,1) scale(2)", {3, 3}},
      {"scale(2) translate(1 1)", {4, 4}},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto t = importer::ParseTransform(c.text, &error);
    ASSERT_TRUE(t) << c.text << ": " << error;
    const Point p = t->Apply({1, 1});
    EXPECT_NEAR(p.x, c.expected.x, 1e-9) << c.text;
    EXPECT_NEAR(p.y, c.expected.y, 1e-9) << c.text;
  }
  // A rotation takes one number or three, so two are refused. The message must quote the faulty
  // text itself.
  for (const char* bad : {"rotate(1 2)", "translate(1", "shear(3)", "scale()", "scale(1e999)"}) {
    std::string error;
    EXPECT_FALSE(importer::ParseTransform(bad, &error)) << bad;
    EXPECT_NE(error.find(bad), std::string::npos) << error;
  }
}

// Channels beyond the range are clamped, so rgb(300, -5, 0) is (255, 0, 0). Letter case and
// surrounding spaces do not matter, and #f00 doubles each digit to #ff0000.
TEST(SvgColorTest, ReadsNamedHexAndRgbForms) {
  const engine::Color red = engine::Color::FromRGBA8(255, 0, 0);
  for (const char* text :
       {"red", " RED ", "#f00", "#FF0000", "rgb(255,0,0)", "rgb( 100% , 0%, 0% )", "rgb(300, -5, 0)"}) {
    EXPECT_EQ(importer::ParseSvgColor(text), red) << text;
  }
  EXPECT_EQ(importer::ParseSvgColor("navy"), engine::Color::FromRGBA8(0, 0, 128));
  // These two are the first and last of the SVG colour names in alphabetical order, so a lookup
  // that misses either end of its table fails here.
  EXPECT_EQ(importer::ParseSvgColor("aliceblue"), engine::Color::FromRGBA8(0xf0, 0xf8, 0xff));
  EXPECT_EQ(importer::ParseSvgColor("yellowgreen"), engine::Color::FromRGBA8(0x9a, 0xcd, 0x32));
  EXPECT_EQ(importer::ParseSvgColor("#a1B2c3"), engine::Color::FromRGBA8(0xa1, 0xb2, 0xc3));
  for (const char* bad : {"", "#ff", "#ggg", "rgb(1,2)", "rgb(a,b,c)", "notacolour", "#1234567"}) {
    EXPECT_FALSE(importer::ParseSvgColor(bad)) << bad;
  }
  const auto none = importer::ParseSvgPaint("none", {});
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->isNone);
  // The second argument supplies the colour that "currentColor" stands for.
  const auto current = importer::ParseSvgPaint("currentColor", engine::Color::FromRGBA8(1, 2, 3));
  ASSERT_TRUE(current);
  EXPECT_EQ(current->color, engine::Color::FromRGBA8(1, 2, 3));
}

}  // namespace
