#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PaintTestSupport.h"
#include "engine/Quaternion.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "paint/CoverageMask.h"
#include "paint/SphereBrush.h"

namespace paint {
namespace {

using testing::LMesh;
using testing::PaintFixture;
using testing::RectMesh;
using testing::TexelWorld;

class SphereBrushTest : public ::testing::Test, public PaintFixture {};

enum class Shape { Rect, L, Trapezoid, Comb };

// Three bars below a gap of empty rows and one bar above it, all one map (UVs follow the
// positions): rows of several runs, and rows of none, which a ring's spans are cut by.
std::shared_ptr<engine::Mesh> CombMesh() {
  auto mesh = std::make_shared<engine::Mesh>();
  const float bars[][4] = {{0, 0, 0.2f, 0.45f}, {0.35f, 0, 0.5f, 0.45f}, {0.65f, 0, 1, 0.45f}, {0, 0.55f, 1, 1}};
  for (const auto& bar : bars) {
    const int first = static_cast<int>(mesh->vertices.size());
    mesh->vertices.insert(mesh->vertices.end(),
                          {{bar[0], bar[1], 0}, {bar[2], bar[1], 0}, {bar[2], bar[3], 0}, {bar[0], bar[3], 0}});
    mesh->triangles.insert(mesh->triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  }
  for (const auto& v : mesh->vertices) mesh->uv.push_back({v.x, v.y});
  return mesh;
}

// Position, angles and scale are local to the parent when there is one. The radius is in world
// units, so under a scale of (2, 0.5) a radius of 0.3 becomes an ellipse with half-axes 0.15 and
// 0.6 in local space.
struct PlacementCase {
  std::string name;
  engine::Vector3 position;
  engine::Vector3 eulerDegrees;
  engine::Vector3 scale;
  engine::Vector3 localCentre;  // stamp centre given in the region's local space
  float radius;
  Shape shape;
  bool shearingParent = false;  // a parent scaled 3:1 makes the rotated region's axes non-orthogonal
};

// The stamp must paint exactly the inside texels whose surface point lies within the radius,
// however the region object is placed; texels within a hair of the rim are left out of the
// comparison, where float rounding may fall either way.
TEST_F(SphereBrushTest, PaintsExactlyTheTexelsWithinTheRadius) {
  // With the sphere's centre 0.15 off the plane, a radius of 0.2 cuts a disc of radius √(0.2² −
  // 0.15²) ≈ 0.132.
  const std::vector<PlacementCase> cases = {
      {"identity", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0.4f, 0.6f, 0}, 0.12f, Shape::Rect},
      {"moved", {10, -3, 0}, {0, 0, 0}, {1, 1, 1}, {0.3f, 0.3f, 0}, 0.1f, Shape::Rect},
      {"scaled non-uniformly", {1, 1, 0}, {0, 0, 0}, {2.0f, 0.5f, 1}, {0.5f, 0.5f, 0}, 0.3f, Shape::Rect},
      {"rotated in plane", {0, 0, 0}, {0, 0, 37}, {1.5f, 1.5f, 1}, {0.2f, 0.7f, 0}, 0.25f, Shape::Rect},
      {"tilted out of plane", {0, 0, 2}, {60, 0, 0}, {1, 1, 1}, {0.5f, 0.5f, 0}, 0.2f, Shape::Rect},
      {"sphere centre off the plane", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0.5f, 0.5f, 0.15f}, 0.2f, Shape::Rect},
      {"L across the notch", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0.6f, 0.6f, 0}, 0.3f, Shape::L},
      {"edge of region", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0.0f, 1.0f, 0}, 0.2f, Shape::Rect},
      {"sheared by its parent", {0.2f, 0, 0}, {0, 0, 30}, {1, 1, 1}, {0.5f, 0.5f, 0}, 0.35f, Shape::Rect, true},
      // UVs stretched differently per triangle: no single affine map, texels found by bucket.
      {"trapezoid", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0.5f, 0.8f, 0}, 0.3f, Shape::Trapezoid},
      {"trapezoid tilted and scaled", {1, 2, 0}, {30, 20, 10}, {2, 1, 1}, {0.3f, 0.3f, 0}, 0.4f, Shape::Trapezoid},
  };
  constexpr int kSize = 96;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto mesh = c.shape == Shape::L ? LMesh() : RectMesh(1, 1);
    // Only the positions move; the UVs stay those of the square. The bottom edge is now 1 long and
    // the top 0.6 for the same span of u, so the triangles no longer share one map.
    if (c.shape == Shape::Trapezoid) mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0.8f, 1, 0}, {0.2f, 1, 0}};
    auto& region = MakeRegion(mesh, kSize, c.name.c_str());
    auto& t = region.transform();
    // Scaling by 3 along x after a turn of 30° sends the region's axes to about (2.60, 0.5) and
    // (−1.5, 0.87), whose dot product is −3.46 rather than 0. The local placement is set after the
    // parenting, so it is read relative to this parent.
    if (c.shearingParent) {
      auto& parent = engine::GameObject::Create("parent").transform();
      parent.SetLocalScale({3, 1, 1});
      t.SetParent(&parent, false);
    }
    t.SetLocalPosition(c.position);
    t.SetLocalEulerAngles(c.eulerDegrees);
    t.SetLocalScale(c.scale);
    const engine::Vector3 centre = t.TransformPoint(c.localCentre);
    brush().color = {1, 0, 0};
    brush().radius = c.radius;
    const int changed = brush().Stamp(region, centre);
    ASSERT_TRUE(region.HasTexture());

    int expectedInside = 0, compared = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const auto world = TexelWorld(*mesh, t, kSize, kSize, x, y);
        const bool painted = region.texture()->Get(x, y) == engine::Rgba8{255, 0, 0, 255};
        if (!world) {
          ASSERT_FALSE(painted) << "outside texel " << x << "," << y;
          continue;
        }
        const float d = engine::Vector3::Distance(*world, centre);
        if (std::fabs(d - c.radius) < 1e-4f) continue;
        ++compared;
        expectedInside += d < c.radius ? 1 : 0;
        ASSERT_EQ(painted, d < c.radius) << "texel " << x << "," << y << " at distance " << d;
      }
    EXPECT_GT(expectedInside, 20);  // the case really paints something
    // Guards against a comparison that skips nearly everything. The L has the fewest inside
    // texels, 96² × 3/4 = 6912, still well above the 4608 asked for.
    EXPECT_GT(compared, kSize * kSize / 2);
    // The returned count includes rim texels that the loop left out, hence the slack.
    EXPECT_NEAR(changed, expectedInside, 8);
  }
}

TEST_F(SphereBrushTest, MovedRegionPaintsAtItsWorldPlace) {
  auto& here = MakeRegion(RectMesh(1, 1), 20, "here");
  auto& moved = MakeRegion(RectMesh(1, 1), 20, "moved");
  moved.transform().SetPosition({10, 5, 0});
  moved.transform().SetLocalScale({2, 2, 1});  // covers [10, 12] × [5, 7]
  brush().radius = 0.05f;
  brush().color = {0, 0, 1};
  EXPECT_EQ(brush().Stamp(here, {11.0f, 6.0f, 0.0f}), 0);
  // Texel (5, 15) has UV centre (0.275, 0.775): local (0.275, 0.775), world (10.55, 6.55). Its
  // neighbours lie 0.1 world units away, outside the radius.
  EXPECT_EQ(brush().Stamp(moved, {10.55f, 6.55f, 0.0f}), 1);
  EXPECT_EQ(moved.texture()->Get(5, 15), (engine::Rgba8{0, 0, 255, 255}));
  // The backend uploads only the changed rectangle.
  moved.texture()->ClearDirty();
  EXPECT_EQ(brush().Stamp(moved, {11.55f, 5.55f, 0.0f}), 1);
  EXPECT_EQ(moved.texture()->Get(15, 5), (engine::Rgba8{0, 0, 255, 255}));
  // The end values are one past the last texel, so a single texel spans 15 to 16 and 5 to 6.
  // Without the ClearDirty call the rectangle would also have to cover (5, 15) from the first
  // stamp.
  const auto dirty = moved.texture()->dirty();
  EXPECT_EQ(dirty.x0, 15);
  EXPECT_EQ(dirty.y0, 5);
  EXPECT_EQ(dirty.x1, 16);
  EXPECT_EQ(dirty.y1, 6);
}

struct BlendCase {
  std::string name;
  BlendMode mode;
  ChannelMask mask;
  engine::Rgba8 before;
  engine::Color brushColor;
  float opacity;
  engine::Rgba8 after;
};

TEST_F(SphereBrushTest, BlendsWithinTheChannelMask) {
  // Colour is blended by the brush's alpha times the opacity, whatever alpha the texel holds:
  // white at 0.5 over translucent black gives 128, where dividing by the resulting alpha would
  // give about 170. The texel's own alpha does accumulate, 128 + 128 × 127 / 255 ≈ 192. Replace
  // writes the colour outright, with alpha 0.25 stored as 64, and the mask decides channel by
  // channel what is kept.
  const std::vector<BlendCase> cases = {
      {"opaque blend", BlendMode::AlphaBlend, {}, {255, 255, 255, 255}, {1, 0, 0, 1}, 1.0f, {255, 0, 0, 255}},
      {"half alpha over white",
       BlendMode::AlphaBlend,
       {},
       {255, 255, 255, 255},
       {0, 0, 1, 0.5f},
       1.0f,
       {127, 127, 255, 255}},
      {"opacity scales alpha", BlendMode::AlphaBlend, {}, {0, 0, 0, 255}, {1, 1, 1, 1}, 0.2f, {51, 51, 51, 255}},
      {"over a translucent texel",
       BlendMode::AlphaBlend,
       {},
       {0, 0, 0, 128},
       {1, 1, 1, 0.5f},
       1.0f,
       {128, 128, 128, 192}},
      {"blend keeps alpha under mask",
       BlendMode::AlphaBlend,
       {true, true, true, false},
       {0, 0, 0, 128},
       {1, 1, 1, 0.5f},
       1.0f,
       {128, 128, 128, 128}},
      {"replace writes alpha", BlendMode::Replace, {}, {10, 20, 30, 255}, {0, 1, 0, 0.25f}, 1.0f, {0, 255, 0, 64}},
      {"replace keeps alpha under mask",
       BlendMode::Replace,
       {true, true, true, false},
       {10, 20, 30, 200},
       {0, 1, 0, 0.25f},
       1.0f,
       {0, 255, 0, 200}},
      {"red only",
       BlendMode::Replace,
       {true, false, false, false},
       {10, 20, 30, 40},
       {1, 1, 1, 1},
       1.0f,
       {255, 20, 30, 40}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& region = MakeRegion(RectMesh(1, 1), 8, c.name.c_str());
    region.SetBaseColor(engine::Color::FromRGBA8(c.before.r, c.before.g, c.before.b, c.before.a));
    brush().color = c.brushColor;
    brush().opacity = c.opacity;
    brush().SetBlendMode(c.mode, c.mask);
    brush().radius = 0.1f;
    brush().Stamp(region, {0.5f, 0.5f, 0.0f});
    ASSERT_TRUE(region.HasTexture());
    // On a side of 8 the centre of (4, 4) is at 0.5625, a distance of 0.088 from the stamp and
    // inside the radius of 0.1. Only the four texels around the middle are that near; the next
    // ones are 0.1875 away along one axis.
    const engine::Rgba8 got = region.texture()->Get(4, 4);
    EXPECT_EQ(got, c.after) << int{got.r} << " " << int{got.g} << " " << int{got.b} << " " << int{got.a};
    EXPECT_EQ(region.texture()->Get(0, 0), c.before);
  }
}

TEST_F(SphereBrushTest, AlphaNeverChangesUnderColourOnlyMask) {
  auto& region = MakeRegion(RectMesh(1, 1), 32);
  // 0.3 × 255 = 76.5, which is stored as 77.
  region.SetBaseColor({1, 1, 1, 0.3f});
  brush().SetBlendMode(BlendMode::AlphaBlend, {true, true, true, false});
  brush().radius = 0.2f;
  const engine::Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 0.4f}, {0, 0, 1, 0}, {1, 1, 0, 0.9f}};
  for (int i = 0; i < 40; ++i) {
    brush().color = colours[i % 4];
    // Four colours against five opacities give all 20 pairings twice in 40 stamps, zero alpha and
    // zero opacity among them. The centre moves from 0.1 to 0.88 in steps of 0.02, so discs
    // overlap and texels are blended many times over.
    brush().opacity = 0.25f * static_cast<float>(i % 5);
    brush().Stamp(region, {0.1f + 0.02f * static_cast<float>(i), 0.5f, 0.0f});
  }
  for (const auto& p : region.texture()->pixels()) ASSERT_EQ(p.a, 77);
}

TEST_F(SphereBrushTest, StampAllReachesEveryPaintableRegionUnderTheCentre) {
  // left covers [0, 1] and right [1, 2] along x, so the centre (1, 0.5) lies on the edge they
  // share. off and hidden sit exactly where left does, within reach of the sphere, so only their
  // switched-off state keeps them unpainted.
  auto& left = MakeRegion(RectMesh(1, 1), 16, "left");
  auto& right = MakeRegion(RectMesh(1, 1), 16, "right");
  right.transform().SetPosition({1, 0, 0});
  auto& off = MakeRegion(RectMesh(1, 1), 16, "off");
  off.SetPaintable(false);
  auto& far = MakeRegion(RectMesh(1, 1), 16, "far");
  far.transform().SetPosition({5, 5, 0});
  auto& hidden = MakeRegion(RectMesh(1, 1), 16, "hidden");
  hidden.gameObject().SetActive(false);
  brush().radius = 0.2f;
  EXPECT_GT(brush().StampAll({1.0f, 0.5f, 0.0f}), 0);
  EXPECT_TRUE(left.HasTexture());
  EXPECT_TRUE(right.HasTexture());
  EXPECT_FALSE(off.HasTexture());
  EXPECT_FALSE(far.HasTexture());
  EXPECT_FALSE(hidden.HasTexture());
}

// Each scene lists its own enabled regions: a brush stamps those of its scene, and a scene
// unloaded with its regions leaves nothing behind in the list the next scene's brush reads.
TEST_F(SphereBrushTest, StampAllReachesTheRegionsOfTheBrushesSceneOnly) {
  engine::SceneManager::Register("A", [this](engine::Scene&) { MakeRegion(RectMesh(1, 1), 16, "a"); });
  engine::SceneManager::Register("B", [this](engine::Scene&) { MakeRegion(RectMesh(1, 1), 16, "b"); });
  const auto load = [this](const char* name) {
    engine::SceneManager::LoadScene(name);
    engine.RunFrames(1, 1.0f / 120.0f);
    return &engine::SceneManager::GetActiveScene();
  };
  engine::Scene* a = load("A");
  ASSERT_EQ(PaintableMesh::EnabledRegions(*a).size(), 1u);
  auto& brushA = engine::GameObject::Create("brush A").AddComponent<SphereBrush>();
  brushA.radius = 0.2f;
  EXPECT_GT(brushA.StampAll({0.5f, 0.5f, 0.0f}), 0);

  engine::Scene* b = load("B");
  const auto& listed = PaintableMesh::EnabledRegions(*b);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed.front()->name(), "b");
  auto& brushB = engine::GameObject::Create("brush B").AddComponent<SphereBrush>();
  brushB.radius = 0.2f;
  EXPECT_GT(brushB.StampAll({0.5f, 0.5f, 0.0f}), 0);
  EXPECT_TRUE(listed.front()->HasTexture());
}

struct InnerSkipCase {
  std::string name;
  Shape shape;
  engine::Vector3 eulerDegrees;
  BlendMode mode;
  ChannelMask mask;
};

// A point of the stroke sampler is stamped again and again at one centre with a growing radius.
// Skipping the disc of the previous opaque stamp must leave every texel, the returned change
// count and the colour counts exactly as stamping the whole sphere does.
TEST_F(SphereBrushTest, SkippingThePreviousOpaqueDiscChangesNoTexel) {
  const std::vector<InnerSkipCase> cases = {
      {"rows, Replace", Shape::Rect, {0, 0, 0}, BlendMode::Replace, {}},
      {"rows, AlphaBlend", Shape::Rect, {0, 0, 0}, BlendMode::AlphaBlend, {}},
      {"rows rotated and tilted", Shape::Rect, {50, 10, 33}, BlendMode::AlphaBlend, {}},
      {"rows across the notch, colour only", Shape::L, {0, 0, 0}, BlendMode::Replace, {true, true, true, false}},
      {"buckets, AlphaBlend", Shape::Trapezoid, {0, 0, 0}, BlendMode::AlphaBlend, {}},
      {"buckets tilted, Replace", Shape::Trapezoid, {30, 20, 10}, BlendMode::Replace, {}},
      {"rows of several runs and of none, Replace", Shape::Comb, {0, 0, 0}, BlendMode::Replace, {}},
      {"rows of several runs, tilted", Shape::Comb, {20, 35, 5}, BlendMode::AlphaBlend, {}},
  };
  // Growing as the sampler's curve does, with a repeat and a step back.
  const float radii[] = {0.045f, 0.05f, 0.0571f, 0.0571f, 0.07f, 0.066f, 0.09f, 0.1033f, 0.12f, 0.12f};
  // The last two reach past the texture's edges, where a row's span is cut by the texture.
  const engine::Vector3 centres[] = {
      {0.45f, 0.55f, 0}, {0.52f, 0.6f, 0.03f}, {0.62f, 0.62f, 0}, {0.02f, 0.4f, 0}, {0.97f, 0.985f, 0}};
  const engine::Color base{1, 1, 1, 0.5f}, red{1, 0, 0, 1}, blue{0, 0, 1, 1}, faint{0, 1, 0, 1};
  constexpr int kSize = 128;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PaintableMesh* regions[2];
    for (auto*& region : regions) {
      auto mesh = c.shape == Shape::L ? LMesh() : c.shape == Shape::Comb ? CombMesh() : RectMesh(1, 1);
      if (c.shape == Shape::Trapezoid) mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0.8f, 1, 0}, {0.2f, 1, 0}};
      region = &MakeRegion(mesh, kSize);
      region->transform().SetLocalEulerAngles(c.eulerDegrees);
      region->SetBaseColor(base);
      region->counter().SetColors({base, red, blue, faint});
    }
    if (c.shape == Shape::Comb) {
      const CoverageMask* m = regions[0]->coverageMask();
      ASSERT_TRUE(m && m->IsAffine());
      int several = 0, none = 0;
      for (std::size_t y = 0; y < static_cast<std::size_t>(m->height()); ++y) {
        const std::uint32_t runs = m->rowStart()[y + 1] - m->rowStart()[y];
        several += runs >= 2 ? 1 : 0;
        none += runs == 0 ? 1 : 0;
      }
      ASSERT_GT(several, 0);
      ASSERT_GT(none, 0);
    }
    const engine::Transform& t = regions[0]->transform();
    auto& b = brush();
    // Earlier, translucent paint under the stroke, so the discs cover mixed texels.
    b.SetBlendMode(BlendMode::AlphaBlend);
    b.color = faint;
    b.opacity = 0.5f;
    b.radius = 0.15f;
    for (auto* region : regions) b.Stamp(*region, t.TransformPoint({0.5f, 0.5f, 0}));

    b.SetBlendMode(c.mode, c.mask);
    b.opacity = 1.0f;
    for (const engine::Color colour : {red, blue}) {
      b.color = colour;
      for (const auto& local : centres) {
        const engine::Vector3 centre = t.TransformPoint(local);
        float previous = 0.0f;
        for (const float r : radii) {
          b.radius = r;
          const int whole = b.Stamp(*regions[0], centre);
          const int ring = b.Stamp(*regions[1], centre, previous);
          ASSERT_EQ(ring, whole) << "radius " << r << " after " << previous;
          previous = r;
        }
      }
    }
    const auto& a = regions[0]->texture()->pixels();
    const auto& z = regions[1]->texture()->pixels();
    ASSERT_EQ(a.size(), z.size());
    int blueTexels = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
      ASSERT_EQ(a[k], z[k]) << "texel " << k % kSize << "," << k / kSize;
      blueTexels += a[k].r == 0 && a[k].g == 0 && a[k].b == 255 ? 1 : 0;
    }
    EXPECT_GT(blueTexels, 300);  // the stroke really painted
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(regions[1]->counter().Count(i), regions[0]->counter().Count(i)) << "colour " << i;
      const int incremental = regions[1]->counter().Count(i);
      regions[1]->counter().RecountAll();
      EXPECT_EQ(regions[1]->counter().Count(i), incremental) << "colour " << i;
    }
  }
}

// The sampler blooms many points at once: each frame every live point grows by one step, in
// turn, on whichever region is painted, so a point's previous disc was stamped a whole round of
// other stamps ago (some on a region of another size at the same place). Skipping it must still
// paint exactly what whole stamps paint.
TEST_F(SphereBrushTest, InterleavedBloomsOfManyPointsPaintAsWholeStampsDo) {
  const int sizes[] = {128, 96};
  PaintableMesh* whole[2];
  PaintableMesh* ring[2];
  for (int k = 0; k < 2; ++k) {
    whole[k] = &MakeRegion(RectMesh(1, 1), sizes[k]);
    ring[k] = &MakeRegion(RectMesh(1, 1), sizes[k]);
    for (PaintableMesh* region : {whole[k], ring[k]}) region->counter().SetColors({{1, 1, 1, 1}, {1, 0, 0, 1}});
  }
  std::vector<engine::Vector3> centres;
  for (int i = 0; i < 12; ++i)
    centres.push_back({0.2f + 0.05f * static_cast<float>(i), 0.3f + 0.03f * static_cast<float>(i % 5), 0});
  auto& b = brush();
  b.color = {1, 0, 0, 1};
  // Step 0 gives 0.045 and step 20 gives 0.12, growing by 0.00375 a step.
  const auto radius = [](int step) { return 0.045f + 0.075f * static_cast<float>(step) / 20.0f; };
  // Ring stamps first, all points of a round before the next round, both sizes in turn.
  std::vector<int> ringChanged, wholeChanged;
  for (int step = 0; step <= 20; ++step)
    for (const auto& c : centres)
      for (PaintableMesh* region : ring) {
        b.radius = radius(step);
        // All points use one red, so a neighbour's overlapping paint cannot spoil the skip: the
        // inner disc still holds that red.
        ringChanged.push_back(b.Stamp(*region, c, step == 0 ? 0.0f : radius(step - 1)));
      }
  for (int step = 0; step <= 20; ++step)
    for (const auto& c : centres)
      for (PaintableMesh* region : whole) {
        b.radius = radius(step);
        wholeChanged.push_back(b.Stamp(*region, c));
      }
  // Both loops push results in the same order, by step, point and then size, so equal vectors mean
  // equal counts stamp by stamp.
  EXPECT_EQ(ringChanged, wholeChanged);
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(sizes[k]);
    ASSERT_EQ(ring[k]->texture()->pixels(), whole[k]->texture()->pixels());
    const int red = ring[k]->counter().Count(1);
    EXPECT_GT(red, sizes[k] * sizes[k] / 8);  // the strokes really painted
    ring[k]->counter().RecountAll();
    EXPECT_EQ(ring[k]->counter().Count(1), red);
  }
}

// The skip is real: texels within the inner radius keep whatever they hold, the ring is painted.
TEST_F(SphereBrushTest, InnerRadiusLeavesTheInnerDiscUntouched) {
  for (const Shape shape : {Shape::Rect, Shape::Trapezoid}) {
    SCOPED_TRACE(shape == Shape::Rect ? "rows" : "buckets");
    auto mesh = RectMesh(1, 1);
    if (shape == Shape::Trapezoid) mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0.8f, 1, 0}, {0.2f, 1, 0}};
    constexpr int kSize = 64;
    auto& region = MakeRegion(mesh, kSize);
    region.SetBaseColor({1, 1, 1});
    const engine::Vector3 centre{0.5f, 0.5f, 0};
    brush().color = {1, 0, 0};
    brush().radius = 0.3f;
    const int changed = brush().Stamp(region, centre, 0.15f);
    int inner = 0, ring = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const auto world = TexelWorld(*mesh, region.transform(), kSize, kSize, x, y);
        if (!world) continue;
        const float d = engine::Vector3::Distance(*world, centre);
        const engine::Rgba8 p = region.texture()->Get(x, y);
        // Texels within 1e-4 of either rim belong to neither group, which is why the returned
        // count may differ a little from ring.
        if (d < 0.15f - 1e-4f) {
          ++inner;
          ASSERT_EQ(p, (engine::Rgba8{255, 255, 255, 255})) << "inner texel " << x << "," << y;
        } else if (d > 0.15f + 1e-4f && d < 0.3f - 1e-4f) {
          ++ring;
          ASSERT_EQ(p, (engine::Rgba8{255, 0, 0, 255})) << "ring texel " << x << "," << y;
        }
      }
    EXPECT_GT(inner, 100);
    EXPECT_NEAR(changed, ring, 8);
    // An inner radius beyond the radius leaves nothing to paint.
    EXPECT_EQ(brush().Stamp(region, {0.4f, 0.4f, 0}, 0.31f), 0);
  }
}

}  // namespace
}  // namespace paint
