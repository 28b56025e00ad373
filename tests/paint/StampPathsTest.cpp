// The mask's row runs against the inside rule texel by texel, the span fill against the
// per-texel blend, and the live counts against full recounts, over random meshes and stamps of
// every size, blend, radius and inner radius.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "PaintTestSupport.h"
#include "engine/Transform.h"
#include "paint/CoverageMask.h"

namespace paint {
namespace {

using testing::LMesh;
using testing::PaintFixture;
using testing::RectMesh;
using testing::TexelWorld;

// Paints seeded random stamps on small meshes and checks the quick ways of painting and counting
// against slow ones. RandomMesh and RandomStamps draw from the caller's generator, so a failing
// trial can be repeated, and Apply loads one stamp into the fixture's shared brush and paints it.
// The comparison tests keep two regions of equal shape and paint both alike, while the mask test
// paints nothing and the last test recounts a single region. The static switches fastFill and
// runsFromSpan act on both regions of a pair, so they have to be set before the stamp they should
// govern.
class StampPathsTest : public ::testing::Test, public PaintFixture {
 protected:
  // Both switches are static and would otherwise carry over into the next test. Restoring them
  // here also covers a failed ASSERT, which leaves the test body early.
  ~StampPathsTest() override {
    PaintableMesh::fastFill = true;
    PaintableMesh::runsFromSpan = 256;
  }
};

// A fan over a random star-shaped polygon, with UVs either proportional to the positions or
// jittered (no single texel map), and one extra triangle overlapping the fan.
std::shared_ptr<engine::Mesh> RandomMesh(std::mt19937& rng, bool jitterUv) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  auto mesh = std::make_shared<engine::Mesh>();
  const int corners = 5 + static_cast<int>(rng() % 6);
  // Vertex 0 is the hub of the fan and the ring follows as 1 to corners; the triangle indices
  // below depend on this order.
  mesh->vertices.push_back({0.5f, 0.5f, 0.0f});
  for (int i = 0; i < corners; ++i) {
    // The jitter stays under 0.3 of a sector, so corners keep their order around the hub. With 5
    // corners the widest gap is 1.3 * 72 = 93.6 degrees, well below 180, so no fan triangle folds
    // over.
    const float angle = 6.2831853f * (static_cast<float>(i) + 0.3f * unit(rng)) / static_cast<float>(corners);
    // A reach of 0.2 to 0.5 around (0.5, 0.5) keeps the polygon, and so its unjittered UVs, within
    // 0..1.
    const float reach = 0.2f + 0.3f * unit(rng);
    mesh->vertices.push_back({0.5f + reach * std::cos(angle), 0.5f + reach * std::sin(angle), 0.0f});
  }
  // The modulo closes the fan: with 5 corners, i = 4 gives {0, 5, 1}.
  for (int i = 0; i < corners; ++i) mesh->triangles.insert(mesh->triangles.end(), {0, 1 + i, 1 + (i + 1) % corners});
  mesh->triangles.insert(mesh->triangles.end(), {1, 2, 3});
  for (const auto& v : mesh->vertices) {
    // A separate offset of up to 0.02 for each vertex is what breaks the single map. Without
    // jitter nothing is drawn from rng here.
    const float j = jitterUv ? 0.04f * (unit(rng) - 0.5f) : 0.0f;
    mesh->uv.push_back({v.x + j, v.y - j});
  }
  return mesh;
}

TEST_F(StampPathsTest, MaskRunsHoldExactlyTheInsideTexels) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 12; ++trial) {
    const bool jitter = trial % 2 == 1;
    // Jitter alternates with period 2 and size with period 3, so twelve trials meet each of the
    // six pairings twice.
    const int size = std::vector<int>{17, 64, 131}[static_cast<std::size_t>(trial % 3)];
    SCOPED_TRACE("trial " + std::to_string(trial) + " size " + std::to_string(size));
    auto mesh = RandomMesh(rng, jitter);
    const CoverageMask mask(*mesh, size, size);
    EXPECT_EQ(mask.IsAffine(), !jitter);
    const engine::Transform& identity = engine::GameObject::Create("probe").transform();
    int inside = 0;
    for (int y = 0; y < size; ++y) {
      std::vector<bool> fromRuns(static_cast<std::size_t>(size), false);
      // Starting at -1 lets a first run begin at texel 0.
      int previousEnd = -1;
      // Neighbouring rowStart entries bracket a row's runs, so the table needs size + 1 entries,
      // and two equal ones mean an empty row.
      for (std::uint32_t k = mask.rowStart()[static_cast<std::size_t>(y)];
           k < mask.rowStart()[static_cast<std::size_t>(y) + 1]; ++k) {
        const auto& run = mask.runs()[k];
        ASSERT_LT(run.x0, run.x1);
        // Equality is allowed: 0..5 followed by 5..9 touch without overlapping, since x1 is
        // exclusive.
        ASSERT_GE(static_cast<int>(run.x0), previousEnd) << "runs overlap or are out of order in row " << y;
        previousEnd = run.x1;
        for (int x = run.x0; x < run.x1; ++x) {
          fromRuns[static_cast<std::size_t>(x)] = true;
          // The run's map puts the texel where the triangle that holds it does.
          const double* m = mask.maps()[run.map].m;
          const auto world = TexelWorld(*mesh, identity, size, size, x, y);
          ASSERT_TRUE(world);
          // Texels are sampled at their centres, so texel 0 lies at 0.5.
          const double tx = x + 0.5, ty = y + 0.5;
          // The six numbers are two rows of an affine map, one for x and one for y. The mesh is
          // flat at z = 0, so z needs no check.
          EXPECT_NEAR(m[0] * tx + m[1] * ty + m[2], world->x, 1e-4);
          EXPECT_NEAR(m[3] * tx + m[4] * ty + m[5], world->y, 1e-4);
        }
      }
      for (int x = 0; x < size; ++x) {
        const bool expected = TexelWorld(*mesh, identity, size, size, x, y).has_value();
        // The loop over runs shows that no run covers an outside texel; this one also catches
        // inside texels that no run covers.
        ASSERT_EQ(fromRuns[static_cast<std::size_t>(x)], expected) << "texel " << x << "," << y;
        inside += expected ? 1 : 0;
      }
    }
    EXPECT_EQ(mask.insideCount(), inside);
    // The static count has to agree with the built mask's without being given one.
    EXPECT_EQ(CoverageMask::CountInside(*mesh, size, size), inside);
  }
}

// The centre is in the region's local space; Apply takes it to world space. RandomStamps draws
// inner as a fraction of radius.
struct RandomStamp {
  engine::Vector3 centre;
  float radius, inner;
  engine::Color colour;
  float opacity;
  BlendMode mode;
  ChannelMask mask;
};

// With fullStrengthOnly the alpha and opacity draws are skipped, so the same seed gives a
// different sequence for each setting of the flag.
std::vector<RandomStamp> RandomStamps(std::mt19937& rng, int count, bool fullStrengthOnly) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const float radii[] = {0.045f, 0.08f, 0.12f, 0.3f};
  const engine::Color palette[] = {{1, 0, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}};
  std::vector<RandomStamp> out;
  for (int i = 0; i < count; ++i) {
    RandomStamp s;
    // Centres run from -0.05 to 1.05, so some stamps hang over the edge. One in four is lifted by
    // 0.05: a sphere of radius 0.08 then cuts the plane in a disc of about 0.062, while one of
    // 0.036 misses it.
    s.centre = {1.1f * unit(rng) - 0.05f, 1.1f * unit(rng) - 0.05f, rng() % 4 == 0 ? 0.05f : 0.0f};
    s.radius = radii[rng() % 4] * (0.8f + 0.4f * unit(rng));
    s.inner = rng() % 3 == 0 ? s.radius * unit(rng) : 0.0f;
    s.colour = palette[rng() % 4];
    if (!fullStrengthOnly && rng() % 3 == 0) s.colour.a = unit(rng);
    // The condition groups as (fullStrengthOnly || rng() % 2), so the flag forces opacity 1.
    s.opacity = fullStrengthOnly || rng() % 2 ? 1.0f : unit(rng);
    s.mode = rng() % 2 ? BlendMode::AlphaBlend : BlendMode::Replace;
    // Now and then all four channels are off, which gives a stamp with nothing to write.
    s.mask = {rng() % 5 != 0, rng() % 5 != 0, rng() % 5 != 0, rng() % 3 != 0};
    out.push_back(s);
  }
  return out;
}

// Every brush setting a stamp carries is loaded again here because both regions share the brush.
// The result is whatever Stamp returns, which the tests compare between paths.
int Apply(SphereBrush& b, PaintableMesh& region, const RandomStamp& s) {
  b.color = s.colour;
  b.opacity = s.opacity;
  b.radius = s.radius;
  b.SetBlendMode(s.mode, s.mask);
  return b.Stamp(region, region.transform().TransformPoint(s.centre), s.inner);
}

TEST_F(StampPathsTest, SpanFillPaintsAsThePerTexelBlendDoes) {
  std::mt19937 rng(11);
  // The third colour equals the base colour set below, so unpainted texels are counted from the
  // start and painting has to lower that count.
  const std::vector<engine::Color> counted = {{1, 0, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 0.5f}, {0.5f, 0.5f, 0.5f, 1}};
  for (const int shape : {0, 1, 2}) {
    SCOPED_TRACE("shape " + std::to_string(shape));
    PaintableMesh* regions[2];
    for (auto*& region : regions) {
      // Seeded anew for each region so that both get the same random mesh.
      std::mt19937 meshRng(3);
      auto mesh = shape == 0 ? RectMesh(1, 1) : shape == 1 ? LMesh() : RandomMesh(meshRng, true);
      region = &MakeRegion(mesh, 128);
      // A tilted region makes the stamps pass through a real change of space between world and
      // surface.
      region->transform().SetLocalEulerAngles({20, 0, 15});
      region->SetBaseColor({1, 1, 1, 0.5f});
      region->counter().SetColors(counted);
    }
    for (const auto& s : RandomStamps(rng, 120, true)) {
      // The switch is flipped before each stamp because it is static; set once, it would send both
      // regions down the same path.
      PaintableMesh::fastFill = true;
      const int fast = Apply(brush(), *regions[0], s);
      PaintableMesh::fastFill = false;
      const int blended = Apply(brush(), *regions[1], s);
      ASSERT_EQ(fast, blended);
    }
    ASSERT_TRUE(regions[0]->HasTexture());
    const auto& a = regions[0]->texture()->pixels();
    const auto& b = regions[1]->texture()->pixels();
    for (std::size_t k = 0; k < a.size(); ++k) ASSERT_EQ(a[k], b[k]) << "texel " << k % 128 << "," << k / 128;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(regions[0]->counter().Count(i), regions[1]->counter().Count(i)) << i;
  }
}

// Full-strength stamps work from row runs; blended stamps, fills and releases change texels
// behind them. Mixed on one region, the texels, counts and runs stay those of the per-texel path.
TEST_F(StampPathsTest, RunsStayExactAcrossBlendsFillsAndReleases) {
  std::mt19937 rng(31);
  const std::vector<engine::Color> counted = {{1, 0, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}};
  // Runs from spans of 8 texels (every path on this small texture), and at the game's width.
  for (const int shape : {0, 1, 2, 3, 4, 5}) {
    // Shapes 0 to 2 use the low threshold and 3 to 5 repeat the same meshes with 256, which no
    // span on a 96-texel row can reach.
    PaintableMesh::runsFromSpan = shape < 3 ? 8 : 256;
    SCOPED_TRACE("shape " + std::to_string(shape % 3) + " runs from " + std::to_string(PaintableMesh::runsFromSpan));
    PaintableMesh* regions[2];
    for (auto*& region : regions) {
      std::mt19937 meshRng(9);
      auto mesh = shape % 3 == 0 ? RectMesh(1, 1) : shape % 3 == 1 ? LMesh() : RandomMesh(meshRng, true);
      region = &MakeRegion(mesh, 96);
      region->counter().SetColors(counted);
      region->counter().SetTolerance(0.1f);
    }
    const auto stamps = RandomStamps(rng, 200, false);
    for (std::size_t i = 0; i < stamps.size(); ++i) {
      SCOPED_TRACE("stamp " + std::to_string(i));
      // Over 200 stamps this fills before stamps 66 and 133 and releases before 88 and 177, on
      // both regions, so the next stamp starts from the changed state.
      if (i % 67 == 66) {
        for (auto* region : regions) region->Fill(counted[i % 4]);
      } else if (i % 89 == 88) {
        for (auto* region : regions) region->ReleaseTexture();
      }
      PaintableMesh::fastFill = true;
      const int fast = Apply(brush(), *regions[0], stamps[i]);
      PaintableMesh::fastFill = false;
      const int blended = Apply(brush(), *regions[1], stamps[i]);
      ASSERT_EQ(fast, blended);
      // Checked after every stamp, so runs left stale by a blend, fill or release are caught at
      // the step that caused it.
      ASSERT_TRUE(regions[0]->RunsDescribeTexels());
      for (int c = 0; c < 4; ++c) ASSERT_EQ(regions[0]->counter().Count(c), regions[1]->counter().Count(c)) << c;
    }
    ASSERT_EQ(regions[0]->HasTexture(), regions[1]->HasTexture());
    if (regions[0]->HasTexture()) {
      EXPECT_EQ(regions[0]->texture()->pixels(), regions[1]->texture()->pixels());
    }
    // The live counts are copied first because RecountAll replaces them.
    std::vector<int> live;
    for (int c = 0; c < 4; ++c) live.push_back(regions[0]->counter().Count(c));
    regions[0]->counter().RecountAll();
    for (int c = 0; c < 4; ++c) EXPECT_EQ(live[static_cast<std::size_t>(c)], regions[0]->counter().Count(c)) << c;
  }
}

// Texels written from outside (a restore of saved paint), then told: painting goes on from them
// with exact counts, the runs read again from the texture.
TEST_F(StampPathsTest, TexelsWrittenFromOutsideAreTakenUpExactly) {
  PaintableMesh::runsFromSpan = 8;
  std::mt19937 rng(57);
  const std::vector<engine::Color> counted = {{1, 0, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
  PaintableMesh* regions[2];
  for (auto*& region : regions) {
    region = &MakeRegion(RectMesh(1, 1), 64);
    region->counter().SetColors(counted);
  }
  const auto stamps = RandomStamps(rng, 40, true);
  for (std::size_t i = 0; i < stamps.size(); ++i) Apply(brush(), *regions[0], stamps[i]);
  // One stamp gives region 1 a texture to copy into, along with counts and runs of its own that
  // the copy makes stale.
  Apply(brush(), *regions[1], stamps[0]);
  // Region 1 takes region 0's texels wholesale, as a restore would, and the two paint on alike.
  ASSERT_TRUE(regions[0]->HasTexture() && regions[1]->HasTexture());
  regions[1]->texture()->MutablePixels() = regions[0]->texture()->pixels();
  // This call has to follow the direct write and precede any use of the counts, since writing
  // through MutablePixels goes around the stamping code.
  regions[1]->TexelsChangedOutside();
  for (int c = 0; c < 3; ++c) ASSERT_EQ(regions[1]->counter().Count(c), regions[0]->counter().Count(c)) << c;
  for (const auto& s : RandomStamps(rng, 40, true)) {
    // The two calls may be evaluated in either order; that is harmless because Apply loads the
    // whole brush each time.
    ASSERT_EQ(Apply(brush(), *regions[1], s), Apply(brush(), *regions[0], s));
    ASSERT_TRUE(regions[1]->RunsDescribeTexels());
  }
  EXPECT_EQ(regions[1]->texture()->pixels(), regions[0]->texture()->pixels());
  for (int c = 0; c < 3; ++c) EXPECT_EQ(regions[1]->counter().Count(c), regions[0]->counter().Count(c)) << c;
}

// A region painted, with strokes to take back, then given another region's paint through a
// snapshot: it paints on from the snapshot's texels exactly, and its old strokes are gone.
TEST_F(StampPathsTest, ARestoredSnapshotIsPaintedOnExactly) {
  PaintableMesh::runsFromSpan = 8;
  std::mt19937 rng(61);
  const std::vector<engine::Color> counted = {{1, 0, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
  PaintableMesh* regions[2];
  for (auto*& region : regions) {
    region = &MakeRegion(LMesh(), 64);
    region->counter().SetColors(counted);
  }
  for (const auto& s : RandomStamps(rng, 30, true)) Apply(brush(), *regions[0], s);
  regions[1]->BeginStroke();
  for (const auto& s : RandomStamps(rng, 10, true)) Apply(brush(), *regions[1], s);
  // Makes sure there is something to undo, so that the zero after the restore means the strokes
  // were dropped.
  ASSERT_GT(regions[1]->UndoableStrokes(), 0);
  ASSERT_TRUE(regions[1]->RestoreSnapshot(regions[0]->TakeSnapshot()));
  EXPECT_EQ(regions[1]->UndoableStrokes(), 0);
  EXPECT_FALSE(regions[1]->UndoStroke());
  for (const auto& s : RandomStamps(rng, 40, true)) {
    ASSERT_EQ(Apply(brush(), *regions[1], s), Apply(brush(), *regions[0], s));
    ASSERT_TRUE(regions[1]->RunsDescribeTexels());
  }
  EXPECT_EQ(regions[1]->texture()->pixels(), regions[0]->texture()->pixels());
  for (int c = 0; c < 3; ++c) EXPECT_EQ(regions[1]->counter().Count(c), regions[0]->counter().Count(c)) << c;
}

TEST_F(StampPathsTest, LiveCountsMatchARecountAfterRandomStamps) {
  std::mt19937 rng(23);
  const std::vector<engine::Color> counted = {{1, 0, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}};
  for (const int size : {32, 96, 256, 512}) {
    for (const int shape : {0, 1, 2}) {
      // The L shape keeps the threshold of 256, which spans can reach only at the larger sizes;
      // the other shapes use 8 throughout.
      PaintableMesh::runsFromSpan = shape == 1 ? 256 : 8;
      SCOPED_TRACE("size " + std::to_string(size) + " shape " + std::to_string(shape));
      std::mt19937 meshRng(static_cast<unsigned>(size));
      auto mesh = shape == 0 ? RectMesh(1, 1) : shape == 1 ? LMesh() : RandomMesh(meshRng, true);
      auto& region = MakeRegion(mesh, size);
      region.counter().SetColors(counted);
      region.counter().SetTolerance(0.1f);
      const auto stamps = RandomStamps(rng, 60, false);
      for (std::size_t i = 0; i < stamps.size(); ++i) {
        Apply(brush(), region, stamps[i]);
        // Compares after stamps 20, 40 and 60. Each recount resets the counts, so a mismatch comes
        // from the latest twenty stamps.
        if (i % 20 != 19) continue;
        std::vector<int> live;
        for (int c = 0; c < 4; ++c) live.push_back(region.counter().Count(c));
        region.counter().RecountAll();
        for (int c = 0; c < 4; ++c)
          ASSERT_EQ(live[static_cast<std::size_t>(c)], region.counter().Count(c)) << "colour " << c;
      }
    }
  }
}

}  // namespace
}  // namespace paint
