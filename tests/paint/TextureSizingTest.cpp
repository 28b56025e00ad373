#include <gtest/gtest.h>

#include <string>

#include "PaintTestSupport.h"
#include "paint/PaintableMesh.h"

namespace paint {
namespace {

using testing::PaintFixture;
using testing::RectMesh;

class TextureSizingTest : public ::testing::Test, public PaintFixture {
 protected:
  // Paints the centre of a rectangle region and returns its texture's size as "w×h".
  std::string PaintedSize(PaintableMesh& region, float w, float h) {
    brush().color = (++stamps_ % 2) ? engine::Color{1, 0, 0} : engine::Color{0, 0, 1};
    brush().radius = 0.01f;
    if (brush().Stamp(region, {w * 0.5f, h * 0.5f, 0.0f}) <= 0 || !region.HasTexture()) return "unpainted";
    return std::to_string(region.texture()->width()) + "x" + std::to_string(region.texture()->height());
  }
  int stamps_ = 0;
};

TEST_F(TextureSizingTest, RegionsSmallerThanTheExtentGetTheSameTexelsPerUnit) {
  struct Case {
    float w, h;
    int set;
    float extent;
    const char* size;
  };
  const Case cases[] = {
      {2.0f, 2.0f, 512, 2.0f, "512x512"},  // spans the extent: the set size
      {6.0f, 3.0f, 512, 2.0f, "512x512"},  // larger: never above the set size
      {0.5f, 1.0f, 512, 2.0f, "128x256"},  // each side by its own span
      {0.7f, 0.7f, 100, 1.0f, "70x70"},    // but not below the floor...
      {0.05f, 0.05f, 512, 2.0f, "64x64"},  // ...kMinSizedSide
      {0.05f, 0.05f, 40, 2.0f, "40x40"},   // a set size under the floor is kept
      {0.5f, 0.5f, 256, 0.0f, "256x256"},  // no extent: the set size
      {0.75f, 0.75f, 256, 1.0f, "192x192"},
  };
  for (const Case& c : cases) {
    auto& region = MakeRegion(RectMesh(c.w, c.h), c.set);
    region.sizingExtent = c.extent;
    const std::string expected = c.size;
    const auto x = expected.find('x');
    const int w = std::stoi(expected.substr(0, x)), h = std::stoi(expected.substr(x + 1));
    // The counts follow the sized texture: every texel of a rectangle is inside.
    EXPECT_EQ(region.counter().Total(), w * h) << c.size;
    stamps_ = 0;  // red
    EXPECT_EQ(PaintedSize(region, c.w, c.h), expected);
    region.counter().SetColors({{1, 0, 0, 1}});
    const int live = region.counter().Count(0);
    region.counter().RecountAll();
    EXPECT_EQ(region.counter().Count(0), live) << c.size;
  }
}

TEST_F(TextureSizingTest, TheSpanIsWhatTheUvsStretchOverNotTheMeshAlone) {
  // UVs covering half of each axis: the full texture spans twice the mesh.
  auto mesh = RectMesh(1.0f, 1.0f);
  for (auto& uv : mesh->uv) uv = {uv.x * 0.5f, uv.y * 0.5f};
  auto& region = MakeRegion(mesh, 512);
  region.sizingExtent = 4.0f;
  EXPECT_EQ(PaintedSize(region, 1.0f, 1.0f), "256x256");
}

TEST_F(TextureSizingTest, ALiveTextureKeepsItsSizeAndANewMeshIsSizedAfresh) {
  auto& region = MakeRegion(RectMesh(1.0f, 1.0f), 512);
  region.sizingExtent = 2.0f;
  EXPECT_EQ(PaintedSize(region, 1.0f, 1.0f), "256x256");
  region.sizingExtent = 1.0f;
  EXPECT_EQ(PaintedSize(region, 1.0f, 1.0f), "256x256");
  EXPECT_EQ(region.counter().Total(), 256 * 256);

  region.ReleaseTexture();
  RendererOf(region).mesh = RectMesh(0.5f, 0.5f);
  EXPECT_EQ(region.counter().Total(), 256 * 256);  // half a unit at 512 a unit
  EXPECT_EQ(PaintedSize(region, 0.5f, 0.5f), "256x256");
  region.ReleaseTexture();
  RendererOf(region).mesh->vertices = {{0, 0, 0}, {0.25f, 0, 0}, {0.25f, 0.25f, 0}, {0, 0.25f, 0}};
  region.InvalidateMask();  // an edit in place
  EXPECT_EQ(PaintedSize(region, 0.25f, 0.25f), "128x128");
}

}  // namespace
}  // namespace paint
