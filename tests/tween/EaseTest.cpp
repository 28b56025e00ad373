/*
 * Checks each easing function against a table of sampled values and then against the shapes its
 * family must have. The table is also an index: its rows follow the numeric order of the enum, and
 * the symmetry test finds the in, out and in-out forms of a family by position. The first test
 * guards that order, so when it fails, fix the table before reading the other results. The last
 * test covers input outside the curves: progress beyond 0 to 1, a NaN and a number that names no
 * ease.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "tween/Ease.h"

namespace tween {
namespace {

struct EaseCase {
  Ease ease;
  std::string_view name;
  float t;         // a probe inside (0, 1)
  float expected;  // the standard formula's value there
};

// One row per ease: in and out forms are probed at 0.5, in-out forms at 0.25 (their 0.5 is 0.5).
const std::vector<EaseCase> kEases = {
    {Ease::Linear, "Linear", 0.25f, 0.25f},
    {Ease::InSine, "InSine", 0.5f, 0.2928932f},
    {Ease::OutSine, "OutSine", 0.5f, 0.7071068f},
    {Ease::InOutSine, "InOutSine", 0.25f, 0.1464466f},
    {Ease::InQuad, "InQuad", 0.5f, 0.25f},
    {Ease::OutQuad, "OutQuad", 0.5f, 0.75f},
    {Ease::InOutQuad, "InOutQuad", 0.25f, 0.125f},
    {Ease::InCubic, "InCubic", 0.5f, 0.125f},
    {Ease::OutCubic, "OutCubic", 0.5f, 0.875f},
    {Ease::InOutCubic, "InOutCubic", 0.25f, 0.0625f},
    {Ease::InQuart, "InQuart", 0.5f, 0.0625f},
    {Ease::OutQuart, "OutQuart", 0.5f, 0.9375f},
    {Ease::InOutQuart, "InOutQuart", 0.25f, 0.03125f},
    {Ease::InQuint, "InQuint", 0.5f, 0.03125f},
    {Ease::OutQuint, "OutQuint", 0.5f, 0.96875f},
    {Ease::InOutQuint, "InOutQuint", 0.25f, 0.015625f},
    {Ease::InExpo, "InExpo", 0.5f, 0.03125f},
    {Ease::OutExpo, "OutExpo", 0.5f, 0.96875f},
    {Ease::InOutExpo, "InOutExpo", 0.25f, 0.015625f},
    {Ease::InCirc, "InCirc", 0.5f, 0.1339746f},
    {Ease::OutCirc, "OutCirc", 0.5f, 0.8660254f},
    {Ease::InOutCirc, "InOutCirc", 0.25f, 0.0669873f},
    {Ease::InBack, "InBack", 0.5f, -0.0876975f},
    {Ease::OutBack, "OutBack", 0.5f, 1.0876975f},
    {Ease::InOutBack, "InOutBack", 0.25f, -0.0996818f},
    {Ease::InElastic, "InElastic", 0.5f, -0.015625f},
    {Ease::OutElastic, "OutElastic", 0.5f, 1.015625f},
    {Ease::InOutElastic, "InOutElastic", 0.25f, 0.0119694f},
    {Ease::InBounce, "InBounce", 0.5f, 0.234375f},
    {Ease::OutBounce, "OutBounce", 0.5f, 0.765625f},
    {Ease::InOutBounce, "InOutBounce", 0.25f, 0.1171875f},
};

TEST(EaseTest, TableCoversEveryEaseOnce) {
  // The count is taken from InOutBounce, so that must stay the last ease. An ease added before it
  // without a row here makes the sizes differ.
  ASSERT_EQ(kEases.size(), static_cast<std::size_t>(Ease::InOutBounce) + 1);
  for (std::size_t i = 0; i < kEases.size(); ++i) EXPECT_EQ(static_cast<std::size_t>(kEases[i].ease), i);
}

TEST(EaseTest, EveryEaseMatchesItsFormulaAndName) {
  for (const EaseCase& c : kEases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ToString(c.ease), c.name);
    // The expected values carry about seven digits, so the tolerance absorbs rounding. InOutQuad
    // at 0.25, for example, is 2 * 0.25 * 0.25 = 0.125.
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f);
  }
}

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOneWithoutJumping) {
  for (const EaseCase& c : kEases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EvaluateEase(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(EvaluateEase(c.ease, 1.0f), 1.0f);
    // Just inside the ends the formula itself must already be close, or the pinned ends hide a jump.
    EXPECT_NEAR(EvaluateEase(c.ease, 1e-6f), 0.0f, 2e-3f);
    // The circular ease is steepest here: InCirc gives 1 - sqrt(1 - t * t), about 0.9986, so a
    // tolerance below 0.0014 would fail a correct curve.
    EXPECT_NEAR(EvaluateEase(c.ease, 1.0f - 1e-6f), 1.0f, 2e-3f);
  }
}

TEST(EaseTest, InIsOutMirroredAndInOutIsPointSymmetric) {
  const std::vector<float> probes = {0.1f, 0.3f, 0.45f, 0.6f, 0.85f};
  // Linear has no mirrored forms and is skipped. The remaining 30 rows are ten families of three,
  // so i + 2 stays inside the table.
  for (std::size_t i = static_cast<std::size_t>(Ease::InSine); i < kEases.size(); i += 3) {
    const EaseCase& in = kEases[i];
    const EaseCase& out = kEases[i + 1];
    const EaseCase& inOut = kEases[i + 2];
    SCOPED_TRACE(in.name);
    for (float t : probes) {
      // With InQuad at 0.1 the left side is 0.01, and the right side is 1 - OutQuad(0.9) = 1 -
      // 0.99.
      EXPECT_NEAR(EvaluateEase(in.ease, t), 1.0f - EvaluateEase(out.ease, 1.0f - t), 1e-5f) << "t=" << t;
      EXPECT_NEAR(EvaluateEase(inOut.ease, t), 1.0f - EvaluateEase(inOut.ease, 1.0f - t), 1e-5f) << "t=" << t;
    }
    EXPECT_NEAR(EvaluateEase(inOut.ease, 0.5f), 0.5f, 1e-6f);
  }
}

TEST(EaseTest, ProgressOutsideTheUnitRangeIsClamped) {
  EXPECT_EQ(EvaluateEase(Ease::OutBack, -2.0f), 0.0f);
  EXPECT_EQ(EvaluateEase(Ease::InBack, 3.0f), 1.0f);
  // Comparisons with NaN are false, so a plain clamp to 0 and 1 would let it through into the
  // animated value.
  EXPECT_EQ(EvaluateEase(Ease::OutQuad, std::numeric_limits<float>::quiet_NaN()), 0.0f);
  EXPECT_EQ(ToString(static_cast<Ease>(999)), "Unknown");
}

}  // namespace
}  // namespace tween
