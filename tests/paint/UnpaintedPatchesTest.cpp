// The unpainted patches of a region: what is left of it in the counted colour, grouped, largest
// first, each with a seed texel inside it that maps back onto the surface.

#include <gtest/gtest.h>

#include <cmath>

#include "PaintTestSupport.h"
#include "paint/UnpaintedPatches.h"

namespace paint {
namespace {

using testing::LMesh;
using testing::PaintFixture;
using testing::RectMesh;

class UnpaintedPatchesTest : public ::testing::Test, public PaintFixture {};

TEST_F(UnpaintedPatchesTest, AnUnpaintedRegionIsOnePatch) {
  auto& region = MakeRegion(LMesh(), 48);
  region.counter().SetColors({{1, 0, 0, 1}});
  const UnpaintedPatches p = FindUnpaintedPatches(region, 0);
  ASSERT_EQ(p.patches.size(), 1u);
  EXPECT_EQ(p.patches[0].texels, region.counter().Total());
  EXPECT_EQ(p.unpainted, region.counter().Total());
  EXPECT_TRUE(FindUnpaintedPatches(region, 1).patches.empty()) << "no such colour";
}

TEST_F(UnpaintedPatchesTest, HolesAreFoundLargestFirstWithSeedsInside) {
  auto& region = MakeRegion(RectMesh(1, 1), 64);
  const engine::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  region.counter().SetColors({red});
  auto& b = brush();
  b.color = red;
  b.radius = 0.9f;
  b.Stamp(region, {0.5f, 0.5f, 0.0f});
  ASSERT_EQ(region.counter().Count(0), region.counter().Total());
  ASSERT_TRUE(FindUnpaintedPatches(region, 0).patches.empty());
  // Three holes of other paint: a small one, a large one, a middling one, apart.
  struct Hole {
    engine::Vector3 centre;
    float radius;
  };
  const Hole holes[] = {{{0.2f, 0.2f, 0.0f}, 0.05f}, {{0.7f, 0.7f, 0.0f}, 0.15f}, {{0.75f, 0.2f, 0.0f}, 0.1f}};
  b.color = blue;
  for (const Hole& h : holes) {
    b.radius = h.radius;
    b.Stamp(region, h.centre);
  }
  const UnpaintedPatches p = FindUnpaintedPatches(region, 0);
  ASSERT_EQ(p.patches.size(), 3u);
  EXPECT_EQ(p.unpainted, region.counter().Total() - region.counter().Count(0));
  const int expectedOrder[] = {1, 2, 0};
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE("patch " + std::to_string(k));
    const UnpaintedPatch& patch = p.patches[k];
    if (k > 0) {
      EXPECT_GT(p.patches[k - 1].texels, patch.texels);
    }
    EXPECT_EQ(p.label[static_cast<std::size_t>(patch.seedY * p.width + patch.seedX)], k + 1);
    engine::Vector3 at;
    ASSERT_TRUE(region.TexelCentreWorld(patch.seedX, patch.seedY, at));
    const Hole& h = holes[expectedOrder[k]];
    EXPECT_LE((at - h.centre).Magnitude(), h.radius) << "the seed lies in its hole";
    // The disc's texels: about its area at 64 texels a unit.
    const double r = static_cast<double>(h.radius);
    const double area = 3.14159265 * r * r * 64.0 * 64.0;
    EXPECT_NEAR(patch.texels, area, 0.25 * area + 4.0);
  }
  engine::Vector3 outside;
  EXPECT_FALSE(region.TexelCentreWorld(64, 10, outside));
}

}  // namespace
}  // namespace paint
