// Taking and restoring a region's paint (a level resumed after a restart): the texels come back
// exactly, the counts are recounted from them whatever the region counted before, and a
// snapshot of another size is refused.
#include <gtest/gtest.h>

#include "PaintTestSupport.h"
#include "engine/Log.h"
#include "paint/PaintableMesh.h"

namespace paint {
namespace {

using testing::LMesh;
using testing::PaintFixture;
using testing::RectMesh;

class PaintSnapshotTest : public ::testing::Test, public PaintFixture {};

TEST_F(PaintSnapshotTest, RestoredTexelsAndRecountedCountsMatchThePaintTaken) {
  auto& painted = MakeRegion(LMesh(), 48);
  painted.counter().SetColors({engine::Color{1, 0, 0}, engine::Color{0, 0, 1}});
  brush().color = {1, 0, 0};
  brush().Stamp(painted, {0.3f, 0.3f, 0.0f});
  brush().color = {0, 0, 1};
  brush().Stamp(painted, {0.6f, 0.4f, 0.0f});
  const PaintableMesh::Snapshot taken = painted.TakeSnapshot();
  ASSERT_FALSE(taken.empty());

  // A fresh region of the same shape, counting the same colours, already painted otherwise: what
  // it held and counted before is gone.
  auto& fresh = MakeRegion(LMesh(), 48);
  fresh.counter().SetColors({engine::Color{1, 0, 0}, engine::Color{0, 0, 1}});
  brush().color = {1, 0, 0};
  brush().Stamp(fresh, {0.8f, 0.2f, 0.0f});
  ASSERT_TRUE(fresh.RestoreSnapshot(taken));
  ASSERT_TRUE(fresh.HasTexture());
  EXPECT_EQ(fresh.texture()->pixels(), taken.texels);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(fresh.counter().Count(i), painted.counter().Count(i)) << i;
  const int red = fresh.counter().Count(0), blue = fresh.counter().Count(1);
  fresh.counter().RecountAll();
  EXPECT_EQ(fresh.counter().Count(0), red);
  EXPECT_EQ(fresh.counter().Count(1), blue);
  EXPECT_GT(red, 0);
  EXPECT_GT(blue, 0);
  // Painting goes on from the restored texels, counted as it goes.
  brush().color = {1, 0, 0};
  brush().Stamp(fresh, {0.6f, 0.4f, 0.0f});
  const int afterRed = fresh.counter().Count(0), afterBlue = fresh.counter().Count(1);
  fresh.counter().RecountAll();
  EXPECT_EQ(fresh.counter().Count(0), afterRed);
  EXPECT_EQ(fresh.counter().Count(1), afterBlue);
  EXPECT_LT(afterBlue, blue);
}

TEST_F(PaintSnapshotTest, ASnapshotOfAnotherSizeOrOfAnOffRegionIsRefusedAndChangesNothing) {
  auto& painted = MakeRegion(RectMesh(1, 1), 32);
  brush().color = {1, 0, 0};
  brush().Stamp(painted, {0.5f, 0.5f, 0.0f});
  const PaintableMesh::Snapshot taken = painted.TakeSnapshot();

  auto& larger = MakeRegion(RectMesh(1, 1), 64);
  EXPECT_FALSE(larger.RestoreSnapshot(taken));
  EXPECT_FALSE(larger.HasTexture());

  PaintableMesh::Snapshot short_ = taken;
  short_.texels.pop_back();
  auto& same = MakeRegion(RectMesh(1, 1), 32);
  EXPECT_FALSE(same.RestoreSnapshot(short_));
  EXPECT_FALSE(same.HasTexture());

  same.SetPaintable(false);
  EXPECT_FALSE(same.RestoreSnapshot(taken));
  EXPECT_FALSE(same.HasTexture());
}

TEST_F(PaintSnapshotTest, AnEmptySnapshotIsTheBaseColour) {
  auto& region = MakeRegion(RectMesh(1, 1), 32);
  region.SetBaseColor({0.2f, 0.4f, 0.6f, 1.0f});
  EXPECT_TRUE(region.TakeSnapshot().empty());
  brush().color = {1, 0, 0};
  brush().Stamp(region, {0.5f, 0.5f, 0.0f});
  region.counter().SetColors({engine::Color{0.2f, 0.4f, 0.6f, 1.0f}});
  ASSERT_TRUE(region.RestoreSnapshot({}));
  EXPECT_FALSE(region.HasTexture());
  EXPECT_EQ(region.counter().Count(0), region.counter().Total());
}

}  // namespace
}  // namespace paint
