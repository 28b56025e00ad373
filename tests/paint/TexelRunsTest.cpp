// The row runs a full-strength stamp works from, against a plain array of texels: random span
// edits with every kind of written-channel mask, the texels written, the transitions reported
// and the runs kept merged; stale rows read back from the texels.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "paint/TexelRuns.h"

namespace paint {
namespace {

struct RunsCase {
  const char* name;
  int width;
  int values;     // distinct texel values the row starts with and stamps use
  bool keepSome;  // stamps that keep some channels of the texel
  int maxSpan;
};

class TexelRunsTest : public ::testing::TestWithParam<RunsCase> {};

TEST_P(TexelRunsTest, SpanEditsMatchAPlainArray) {
  const RunsCase c = GetParam();
  std::mt19937 rng(5);
  constexpr int kRows = 3;
  std::vector<std::uint32_t> texels(static_cast<std::size_t>(c.width * kRows), 0x11223344u);
  std::vector<std::uint32_t> reference(texels.begin(), texels.end());
  TexelRuns runs;
  runs.Reset(c.width, kRows, 0x11223344u);
  const auto value = [&] {
    return 0xff000000u | static_cast<std::uint32_t>(rng() % static_cast<unsigned>(c.values)) * 0x010101u;
  };
  for (int step = 0; step < 3000; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const int y = static_cast<int>(rng() % kRows);
    const int x0 = static_cast<int>(rng() % static_cast<unsigned>(c.width));
    const int x1 = std::min(c.width, x0 + 1 + static_cast<int>(rng() % static_cast<unsigned>(c.maxSpan)));
    const std::uint32_t keep = c.keepSome && rng() % 2 ? 0xff0000ffu : 0u;
    const std::uint32_t set = value() & ~keep;
    if (rng() % 50 == 0) {
      // Written behind the runs' back, as the per-texel blend does.
      for (int x = x0; x < x1; ++x) {
        const std::size_t k = static_cast<std::size_t>(y * c.width + x);
        texels[k] = reference[k] = value();
      }
      runs.MarkDirty(y, x0, x1);
      continue;
    }
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> expected, reported;
    int expectedChanged = 0;
    for (int x = x0; x < x1; ++x) {
      const std::size_t k = static_cast<std::size_t>(y * c.width + x);
      const std::uint32_t next = (reference[k] & keep) | set;
      if (next == reference[k]) continue;
      expected[{reference[k], next}] += 1;
      ++expectedChanged;
      reference[k] = next;
    }
    const int changed = runs.Apply(y, x0, x1, keep, set, testing::Words(texels) + static_cast<std::size_t>(y * c.width),
                                   [&](std::uint32_t before, std::uint32_t after, int n) {
                                     ASSERT_NE(before, after);
                                     ASSERT_GT(n, 0);
                                     reported[{before, after}] += n;
                                   });
    ASSERT_EQ(changed, expectedChanged);
    ASSERT_EQ(reported, expected);
    ASSERT_TRUE(std::equal(texels.begin(), texels.end(), reference.begin()));
    ASSERT_TRUE(runs.Describes(testing::Words(texels)));
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, TexelRunsTest,
                         ::testing::Values(RunsCase{"narrow", 5, 2, false, 3}, RunsCase{"twoValues", 64, 2, false, 20},
                                           RunsCase{"speckled", 64, 4, true, 6},
                                           RunsCase{"wideSpans", 200, 3, true, 150}),
                         [](const ::testing::TestParamInfo<RunsCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace paint
