/*
 * Checks the counter that says how many of a region's texels match each of a set of colours. The
 * tests build regions with the paint fixture, change them with brush stamps and fills, and compare
 * the counts with a plain recount or with numbers known from the mesh's shape. A texel matches
 * when no channel, alpha included, is further from the colour than the tolerance in whole 8-bit
 * steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "PaintTestSupport.h"
#include "engine/Log.h"
#include "paint/ColorCounter.h"

namespace paint {
namespace {

using testing::LMesh;
using testing::PaintFixture;
using testing::RectMesh;

class ColorCounterTest : public ::testing::Test, public PaintFixture {
 protected:
  // Counts from scratch, independent of the counter: every texel of a region whose mask is the
  // whole texture, matched channel by channel.
  static std::vector<int> BruteCounts(const PaintableMesh& region, const std::vector<engine::Rgba8>& colours,
                                      int limit) {
    std::vector<int> out(colours.size(), 0);
    for (const auto& p : region.texture()->pixels())
      for (std::size_t i = 0; i < colours.size(); ++i) {
        const auto& c = colours[i];
        // The channels are promoted to int before subtracting, so a difference may be negative. A
        // texel close to two colours counts for both.
        if (std::abs(p.r - c.r) <= limit && std::abs(p.g - c.g) <= limit && std::abs(p.b - c.b) <= limit &&
            std::abs(p.a - c.a) <= limit)
          ++out[i];
      }
    return out;
  }
};

TEST_F(ColorCounterTest, IncrementalCountsMatchRecountAfterRandomPainting) {
  constexpr int kSize = 64;
  auto& region = MakeRegion(RectMesh(2, 2), kSize);
  const std::vector<engine::Color> palette = {{1, 0, 0}, {0, 0, 1}, {1, 1, 1}, {0.5f, 0.5f, 0.5f}};
  std::vector<engine::Rgba8> palette8;
  for (const auto& c : palette) palette8.push_back(PaintableMesh::ToRgba8(c));
  auto& counter = region.counter();
  counter.SetColors(palette);
  // 0.1 × 255 = 25.5, cut to 25, the limit handed to BruteCounts below.
  counter.SetTolerance(0.1f);                  // 25 steps
  EXPECT_EQ(counter.Count(2), kSize * kSize);  // all white before painting

  std::mt19937 rng(20240611);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const auto checkAgainstRecount = [&](const std::string& when) {
    SCOPED_TRACE(when);
    std::vector<int> incremental;
    // The running counts are copied before RecountAll, which replaces them; afterwards there would
    // be nothing left to compare.
    for (int i = 0; i < counter.colorCount(); ++i) incremental.push_back(counter.Count(i));
    counter.RecountAll();
    for (int i = 0; i < counter.colorCount(); ++i)
      EXPECT_EQ(incremental[static_cast<std::size_t>(i)], counter.Count(i)) << i;
    if (region.HasTexture()) {
      EXPECT_EQ(incremental, BruteCounts(region, palette8, 25));
    }
  };
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 150; ++i) {
      auto& b = brush();
      // Mostly palette colours, some near them, some far; random modes, masks and opacities.
      const engine::Color base = palette[static_cast<std::size_t>(rng() % palette.size())];
      // About a third of the stamps get up to 0.075 of jitter, some 19 steps, which alone stays
      // within the 25-step tolerance; opacity, alpha and channel masks can push texels beyond it.
      const float jitter = (rng() % 3 == 0) ? 0.15f * (unit(rng) - 0.5f) : 0.0f;
      b.color = {base.r + jitter, base.g - jitter, base.b + jitter, rng() % 4 == 0 ? unit(rng) : 1.0f};
      b.opacity = rng() % 3 == 0 ? unit(rng) : 1.0f;
      b.radius = 0.045f + 0.1f * unit(rng);
      b.SetBlendMode(rng() % 2 ? BlendMode::AlphaBlend : BlendMode::Replace,
                     {rng() % 5 != 0, rng() % 5 != 0, rng() % 5 != 0, rng() % 3 != 0});
      // Centres run from -0.1 to 2.1 on a 2 × 2 mesh, so some stamps hang over the edge.
      b.Stamp(region, {2.2f * unit(rng) - 0.1f, 2.2f * unit(rng) - 0.1f, 0.0f});
      if (i % 50 == 49) checkAgainstRecount("round " + std::to_string(round) + " stamp " + std::to_string(i));
    }
    // A fill sets every texel at once, so all 64 × 64 = 4096 must match the filled colour,
    // whatever the stamps left.
    region.Fill(palette[static_cast<std::size_t>(round)]);
    EXPECT_EQ(counter.Count(round), kSize * kSize);
    checkAgainstRecount("after fill " + std::to_string(round));
  }
}

TEST_F(ColorCounterTest, ToleranceEdgeIsInclusive) {
  struct Case {
    std::string name;
    float tolerance;
    engine::Rgba8 texel;
    bool counts;
  };
  // Against pure red; 0.05 × 255 = 12.75, so 12 steps match and 13 do not.
  const std::vector<Case> cases = {
      {"exact", 0.0f, {255, 0, 0, 255}, true},
      {"one step at zero tolerance", 0.0f, {254, 0, 0, 255}, false},
      {"12 steps down in red", 0.05f, {243, 0, 0, 255}, true},
      {"13 steps down in red", 0.05f, {242, 0, 0, 255}, false},
      {"12 steps up in green", 0.05f, {255, 12, 0, 255}, true},
      {"13 steps up in blue", 0.05f, {255, 0, 13, 255}, false},
      {"alpha counts too", 0.05f, {255, 0, 0, 240}, false},
      {"0.2 is exactly 51 steps", 0.2f, {255, 51, 51, 255}, true},
      {"52 steps at 0.2", 0.2f, {255, 52, 0, 255}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& region = MakeRegion(RectMesh(1, 1), 8, c.name.c_str());
    region.counter().SetColors({{1, 0, 0, 1}});
    region.counter().SetTolerance(c.tolerance);
    const engine::Color colour = engine::Color::FromRGBA8(c.texel.r, c.texel.g, c.texel.b, c.texel.a);
    // Single-colour form and painted texels follow the same rule.
    region.Fill(colour);
    EXPECT_EQ(region.counter().Count(0), c.counts ? 64 : 0);
    // Dropping the texture takes the fill away, so unpainted texels no longer match red. Only
    // stamped texels can then count, and the count must equal changed.
    region.ReleaseTexture();
    brush().SetBlendMode(BlendMode::Replace);
    brush().color = colour;
    brush().radius = 0.2f;
    const int changed = brush().Stamp(region, {0.5f, 0.5f, 0.0f});
    // Without a painted texel both sides of the next check would be 0 and it would prove nothing.
    ASSERT_GT(changed, 0);
    EXPECT_EQ(region.counter().Count(0), c.counts ? changed : 0);
  }
}

TEST_F(ColorCounterTest, RatioFollowsPaintingAndIsZeroWithoutInsideTexels) {
  auto& region = MakeRegion(LMesh(), 16);
  region.counter().SetColors({{0, 1, 0}});
  // The L covers three quarters of the unit square: 0.75 × 16 × 16 = 192, and 768 at 32 × 32
  // below.
  EXPECT_EQ(region.counter().Total(), 192);
  EXPECT_EQ(region.counter().Ratio(0), 0.0f);
  region.Fill({0, 1, 0});
  EXPECT_EQ(region.counter().Ratio(0), 1.0f);
  EXPECT_EQ(region.counter().Ratio(1), 0.0f);  // an index with no colour reads 0

  // UVs entirely off the texture: no texel is inside.
  auto offTexture = RectMesh(1, 1);
  for (auto& uv : offTexture->uv) uv = uv + engine::Vector2{3.0f, 3.0f};
  auto& empty = MakeRegion(offTexture, 16, "empty");
  empty.counter().SetColors({{1, 1, 1}});
  EXPECT_EQ(empty.counter().Total(), 0);
  // With a total of 0 the ratio must be 0, not the result of a division by zero.
  EXPECT_EQ(empty.counter().Ratio(0), 0.0f);
  EXPECT_EQ(brush().Stamp(empty, {0.5f, 0.5f, 0.0f}), 0);
  EXPECT_FALSE(empty.HasTexture());
  EXPECT_EQ(empty.counter().Ratio(0), 0.0f);

  // A size change before painting re-counts at the new size.
  region.ReleaseTexture();
  region.textureWidth = region.textureHeight = 32;
  EXPECT_EQ(region.counter().Total(), 768);
}

TEST_F(ColorCounterTest, BadSettingsAreReportedAndBounded) {
  engine::Log::ClearCaptured();
  auto& region = MakeRegion(RectMesh(1, 1), 4);
  // Three colours too many. The last one kept must still count all 4 × 4 = 16 white texels.
  std::vector<engine::Color> many(ColorCounter::kMaxColors + 3, engine::Color::White());
  region.counter().SetColors(many);
  EXPECT_EQ(region.counter().colorCount(), ColorCounter::kMaxColors);
  EXPECT_EQ(region.counter().Count(ColorCounter::kMaxColors - 1), 16);
  EXPECT_TRUE(engine::Log::Contains("at most 64"));
  region.counter().SetTolerance(-1.0f);
  EXPECT_EQ(region.counter().tolerance(), 0.0f);
  // NaN compares false with both ends of 0..1, so a simple range test can miss it; it too must end
  // as 0.
  region.counter().SetTolerance(NAN);
  EXPECT_EQ(region.counter().tolerance(), 0.0f);
  EXPECT_TRUE(engine::Log::Contains("outside 0..1"));
}

}  // namespace
}  // namespace paint
