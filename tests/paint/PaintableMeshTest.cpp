/*
 * Drives a region through its states and checks whether it owns a texture, what its renderer shows
 * and how many texels its counter totals. The first stamp that changes a texel creates the texture
 * from the colour shown so far; a fill or a release drops it again. Refused work returns 0 or
 * false and creates no texture. The totals follow from the mesh in UV space, so for these shapes
 * they are exact fractions of width × height.
 */
#include <gtest/gtest.h>

#include "PaintTestSupport.h"
#include "engine/Log.h"
#include "paint/FillTool.h"
#include "paint/PaintableMesh.h"

namespace paint {
namespace {

using testing::LMesh;
using testing::PaintFixture;
using testing::RectMesh;

class PaintableMeshTest : public ::testing::Test, public PaintFixture {
 protected:
  // The log capture is static, so a message from an earlier test would satisfy Contains in a later
  // one.
  void SetUp() override { engine::Log::ClearCaptured(); }
};

constexpr engine::Rgba8 kWhite{255, 255, 255, 255};
constexpr engine::Rgba8 kRed{255, 0, 0, 255};

TEST_F(PaintableMeshTest, TextureLivesOnlyBetweenFirstStampAndFill) {
  auto& region = MakeRegion(RectMesh(1, 1), 32);
  const engine::Color base{0.2f, 0.4f, 0.6f, 1.0f};
  region.SetBaseColor(base);
  auto& renderer = RendererOf(region);
  EXPECT_FALSE(region.HasTexture());
  EXPECT_EQ(renderer.texture, nullptr);
  EXPECT_EQ(PaintableMesh::ToRgba8(renderer.materialColor), PaintableMesh::ToRgba8(base));

  brush().color = {1, 0, 0};
  // A stamp that misses the region does not count as painting it.
  EXPECT_EQ(brush().Stamp(region, {5.0f, 5.0f, 0.0f}), 0);
  EXPECT_FALSE(region.HasTexture());

  EXPECT_GT(brush().Stamp(region, {0.5f, 0.5f, 0.0f}), 0);
  ASSERT_TRUE(region.HasTexture());
  EXPECT_EQ(renderer.texture, region.texture());
  // The base colour has moved into the texels, as the next check shows, so the material turns
  // white instead of applying it a second time.
  EXPECT_EQ(renderer.materialColor, engine::Color::White());
  // Unpainted texels keep the colour the region showed before.
  EXPECT_EQ(region.texture()->Get(0, 0), PaintableMesh::ToRgba8(base));
  // The texel's centre is at 16.5 / 32 = 0.516 on both axes, about 0.022 from the stamp centre.
  EXPECT_EQ(region.texture()->Get(16, 16), kRed);

  FillTool fill;
  fill.color = {0, 1, 0};
  EXPECT_TRUE(fill.Apply(region));
  EXPECT_FALSE(region.HasTexture());
  EXPECT_EQ(renderer.texture, nullptr);
  EXPECT_EQ(renderer.materialColor, engine::Color(0, 1, 0));

  // Painting after a fill starts from the fill colour; releasing returns to the base colour.
  brush().Stamp(region, {0.5f, 0.5f, 0.0f});
  ASSERT_TRUE(region.HasTexture());
  EXPECT_EQ(region.texture()->Get(0, 0), (engine::Rgba8{0, 255, 0, 255}));
  region.ReleaseTexture();
  EXPECT_FALSE(region.HasTexture());
  EXPECT_EQ(PaintableMesh::ToRgba8(renderer.materialColor), PaintableMesh::ToRgba8(base));
}

TEST_F(PaintableMeshTest, RegionsFilledInTurnKeepAtMostOneTexture) {
  std::vector<PaintableMesh*> regions;
  for (int i = 0; i < 5; ++i) regions.push_back(&MakeRegion(RectMesh(1, 1), 16));
  brush().color = {0, 0, 1};
  for (auto* r : regions) {
    brush().Stamp(*r, {0.5f, 0.5f, 0.0f});
    int live = 0;
    for (auto* q : regions) live += q->HasTexture() ? 1 : 0;
    EXPECT_EQ(live, 1);
    r->Fill({0, 0, 1});
  }
  for (auto* r : regions) EXPECT_FALSE(r->HasTexture());
}

TEST_F(PaintableMeshTest, SwitchedOffRegionIgnoresPaint) {
  auto& region = MakeRegion(RectMesh(1, 1), 16);
  region.SetPaintable(false);
  EXPECT_EQ(brush().Stamp(region, {0.5f, 0.5f, 0.0f}), 0);
  EXPECT_FALSE(region.Fill({1, 0, 0}));
  EXPECT_FALSE(region.HasTexture());
  EXPECT_EQ(RendererOf(region).materialColor, engine::Color::White());
  region.SetPaintable(true);
  EXPECT_GT(brush().Stamp(region, {0.5f, 0.5f, 0.0f}), 0);
}

TEST_F(PaintableMeshTest, UnitSquareMaskHoldsEveryTexel) {
  // Texel centres sit at (i + 0.5) / size, strictly inside the square at any size. Those on a
  // diagonal may fall on an edge that two triangles share, and must still count once.
  for (int size : {1, 7, 64, 256}) {
    auto& region = MakeRegion(RectMesh(1, 1), size);
    EXPECT_EQ(region.counter().Total(), size * size) << size;
  }
  auto& wide = MakeRegion(RectMesh(1, 1), 8);
  // The sides are changed after the region is made and before the first count: 40 × 10 = 400, not
  // 8 × 8.
  wide.textureWidth = 40;
  wide.textureHeight = 10;
  EXPECT_EQ(wide.counter().Total(), 400);
}

TEST_F(PaintableMeshTest, NotchOfConcaveRegionIsOutsideAndNeverPainted) {
  constexpr int kSize = 64;
  auto& region = MakeRegion(LMesh(), kSize);
  EXPECT_EQ(region.counter().Total(), kSize * kSize * 3 / 4);

  brush().color = {1, 0, 0};
  brush().radius = 5.0f;  // covers the whole unit square, notch included
  EXPECT_EQ(brush().Stamp(region, {0.5f, 0.5f, 0.0f}), kSize * kSize * 3 / 4);
  const auto& tex = *region.texture();
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // The centres of texels 31 and 32 lie at 0.492 and 0.508, so none falls on the notch's edge.
      // Notch texels exist in the texture and keep the white it started with.
      const bool inNotch = x >= kSize / 2 && y >= kSize / 2;
      ASSERT_EQ(tex.Get(x, y), inNotch ? kWhite : kRed) << x << "," << y;
    }
}

TEST_F(PaintableMeshTest, BadSetupIsReportedAndPaintsNothing) {
  auto& zero = MakeRegion(RectMesh(1, 1), 0);
  EXPECT_EQ(brush().Stamp(zero, {0.5f, 0.5f, 0.0f}), 0);
  EXPECT_FALSE(zero.HasTexture());
  EXPECT_TRUE(engine::Log::Contains("texture size 0x0"));
  EXPECT_EQ(zero.counter().Total(), 0);

  auto& huge = MakeRegion(RectMesh(1, 1), PaintableMesh::kMaxTextureSize + 1);
  EXPECT_EQ(brush().Stamp(huge, {0.5f, 0.5f, 0.0f}), 0);
  EXPECT_FALSE(huge.HasTexture());

  auto& bare = engine::GameObject::Create("bare").AddComponent<PaintableMesh>();
  EXPECT_EQ(brush().Stamp(bare, {0.0f, 0.0f, 0.0f}), 0);
  EXPECT_FALSE(bare.Fill({1, 0, 0}));
  EXPECT_TRUE(engine::Log::Contains("no MeshRenderer"));

  // A triangle with a bad index is skipped; the rest of the region still paints.
  auto broken = RectMesh(1, 1);
  broken->triangles.insert(broken->triangles.end(), {0, 1, 9});
  auto& region = MakeRegion(broken, 8);
  brush().radius = 2.0f;
  EXPECT_EQ(brush().Stamp(region, {0.5f, 0.5f, 0.0f}), 64);
  EXPECT_TRUE(engine::Log::Contains("1 triangles with vertex indices out of range"));

  // The stamp before already gave every texel this colour, so the logged message, not the 0, tells
  // that the centre was refused.
  EXPECT_EQ(brush().Stamp(region, {NAN, 0.5f, 0.0f}), 0);
  EXPECT_TRUE(engine::Log::Contains("non-finite"));
}

TEST_F(PaintableMeshTest, ReplacedMeshIsRasterisedAgain) {
  auto& region = MakeRegion(RectMesh(1, 1), 32);
  EXPECT_EQ(region.counter().Total(), 1024);
  RendererOf(region).mesh = LMesh();
  EXPECT_EQ(region.counter().Total(), 768);
  // Edited in place: the owner says so.
  RendererOf(region).mesh->triangles.resize(9);  // the bottom strip only
  // The renderer still holds the same mesh object, unlike the swap above, so the new count needs
  // this call. Nine indices are three triangles, half the square: 32 × 16 = 512.
  region.InvalidateMask();
  EXPECT_EQ(region.counter().Total(), 512);
}

}  // namespace
}  // namespace paint
