/*
 * Checks the stroke mesh laid along a spline: its extent, its width, its vertex and triangle
 * layout, and when it is rebuilt. The fixture puts a spline and a stroke on one object, and the
 * tests then change points, clip range or transforms and read the mesh back. After SetClipRange
 * the mesh is read at once, while a change to the spline or object alone is followed by one engine
 * frame. The longest test compares a stroke grown in small steps with a second one rebuilt from
 * scratch on each step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Renderers.h"
#include "spline/SplineComputer.h"
#include "spline/SplineMesh.h"

namespace {

using engine::Vector3;
using spline::SplineComputer;
using spline::SplineMesh;

struct Range {
  float lo, hi;
};
// The bounds start inverted, so the first vertex replaces both. An empty mesh returns them still
// inverted, which fails the near checks of the callers.
Range XRange(const engine::Mesh& m) {
  Range r{1e30f, -1e30f};
  for (const auto& v : m.vertices) r = {std::min(r.lo, v.x), std::max(r.hi, v.x)};
  return r;
}

// A 4-unit straight outline with a stroke half a unit wide.
class SplineMeshTest : public ::testing::Test {
 protected:
  // The engine member is built before this body runs, so objects can be created here.
  SplineMeshTest() {
    engine::Log::SetConsole(nullptr);
    outline = &engine::GameObject::Create("outline");
    line = &outline->AddComponent<SplineComputer>();
    line->SetPoints({{0, 0}, {4, 0}});
    // The stroke's spline is not assigned by hand: it has to pick up the SplineComputer already on
    // the object.
    stroke = &outline->AddComponent<SplineMesh>();
    stroke->size = 0.5f;
  }
  ~SplineMeshTest() override { engine::Log::Reset(); }

  const engine::Mesh& mesh() const { return *stroke->mesh(); }
  // Every triangle indexes existing vertices and the strip has two triangles per pair gap.
  void ExpectWellFormed() const {
    // The ASSERT macros here end only this helper, not the test that called it.
    const auto& m = mesh();
    ASSERT_EQ(m.uv.size(), m.vertices.size());
    ASSERT_EQ(m.vertices.size() % 2, 0u);
    if (m.vertices.empty()) {
      EXPECT_TRUE(m.triangles.empty());
      return;
    }
    // n vertices make n/2 pairs and n/2 - 1 gaps of six indices each, so 4 vertices need 6
    // indices. With no vertices the unsigned subtraction would wrap, hence the early return above.
    EXPECT_EQ(m.triangles.size(), 3 * (m.vertices.size() - 2));
    for (const int i : m.triangles) {
      EXPECT_GE(i, 0);
      EXPECT_LT(i, static_cast<int>(m.vertices.size()));
    }
  }

  engine::Engine eng;
  engine::GameObject* outline = nullptr;
  SplineComputer* line = nullptr;
  SplineMesh* stroke = nullptr;
};

TEST_F(SplineMeshTest, AwakeShowsTheMeshOnAMeshRenderer) {
  const auto* renderer = outline->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->mesh, stroke->mesh());
  EXPECT_TRUE(stroke->spline == line);

  // An existing renderer is used, not doubled.
  auto& other = engine::GameObject::Create("other");
  // Added before the stroke, so that the stroke finds a renderer when it is attached.
  auto& own = other.AddComponent<engine::MeshRenderer>();
  auto& otherStroke = other.AddComponent<SplineMesh>();
  EXPECT_EQ(other.GetComponents<engine::MeshRenderer>().size(), 1u);
  EXPECT_EQ(own.mesh, otherStroke.mesh());
}

TEST_F(SplineMeshTest, ClipRangeKeepsOnlyThatPartOfTheStroke) {
  struct Case {
    double from, to;
    float xMin, xMax;
  };
  // Percents map to x over 4 units, so 0.3..0.33 gives 1.2..1.32. The last case reaches past both
  // ends and must be clamped to the whole stroke.
  for (const Case c : {Case{0.0, 1.0, 0.0f, 4.0f}, Case{0.0, 0.5, 0.0f, 2.0f}, Case{0.25, 0.75, 1.0f, 3.0f},
                       Case{0.3, 0.33, 1.2f, 1.32f}, Case{-1.0, 2.0, 0.0f, 4.0f}}) {
    SCOPED_TRACE(testing::Message() << "clip " << c.from << ".." << c.to);
    stroke->SetClipRange(c.from, c.to);
    ASSERT_FALSE(mesh().vertices.empty());
    const Range r = XRange(mesh());
    EXPECT_NEAR(r.lo, c.xMin, 1e-4f);
    EXPECT_NEAR(r.hi, c.xMax, 1e-4f);
    // The outline lies on the x axis, so each vertex sits half of the 0.5 stroke width above or
    // below it.
    for (const auto& v : mesh().vertices) EXPECT_NEAR(std::abs(v.y), 0.25f, 1e-5f);
    ExpectWellFormed();
  }
}

TEST_F(SplineMeshTest, EmptyClipRangeGivesAnEmptyMesh) {
  for (const auto& [from, to] : {std::pair{0.5, 0.5}, std::pair{0.7, 0.2}, std::pair{1.0, 1.0}}) {
    // Restoring the full stroke first proves that the next call empties the mesh, not the case
    // before it.
    stroke->SetClipRange(0.0, 1.0);
    ASSERT_FALSE(mesh().vertices.empty());
    stroke->SetClipRange(from, to);
    EXPECT_TRUE(mesh().vertices.empty()) << from << ".." << to;
    ExpectWellFormed();
  }
}

TEST_F(SplineMeshTest, StrokeFollowsACurvedSpline) {
  line->SetPoints({{0, 0}, {1, 2}, {3, -1}, {3.5f, 3}, {7, 0}});
  stroke->SetClipRange(0.1, 0.8);
  const auto& m = mesh();
  // At least ten pairs, so the loop below cannot pass by having nothing to check.
  ASSERT_GE(m.vertices.size(), 20u);
  ExpectWellFormed();
  // Each pair straddles the curve at its percent, a stroke width apart.
  for (std::size_t i = 0; i < m.vertices.size(); i += 2) {
    // The u coordinate holds the percent along the whole spline, not along the clipped part, so it
    // runs from 0.1 to 0.8 here.
    const double percent = static_cast<double>(m.uv[i].x);
    EXPECT_GE(percent, 0.1 - 1e-6);
    EXPECT_LE(percent, 0.8 + 1e-6);
    const Vector3 mid = (m.vertices[i] + m.vertices[i + 1]) * 0.5f;
    EXPECT_NEAR(Vector3::Distance(mid, line->EvaluatePosition(percent)), 0.0f, 1e-4f) << "pair " << i / 2;
    EXPECT_NEAR(Vector3::Distance(m.vertices[i], m.vertices[i + 1]), 0.5f, 1e-4f) << "pair " << i / 2;
  }
}

TEST_F(SplineMeshTest, RebuildsWhenTheSplineOrObjectChanges) {
  line->SetPoints({{0, 0}, {8, 0}});
  eng.RunFrames(1);
  EXPECT_NEAR(XRange(mesh()).hi, 8.0f, 1e-4f);

  // The curve is in world space, the vertices in the object's space.
  outline->transform().SetPosition({1, 1});
  eng.RunFrames(1);
  // The curve still spans 0..8 in the world; with the object at x = 1 its local span is -1..7.
  EXPECT_NEAR(XRange(mesh()).lo, -1.0f, 1e-4f);
  EXPECT_NEAR(XRange(mesh()).hi, 7.0f, 1e-4f);

  stroke->spline = nullptr;
  eng.RunFrames(1);
  EXPECT_TRUE(mesh().vertices.empty());
}

// A stroke traced frame by frame (its clip end moving forward by uneven steps, at times not at
// all) holds exactly the mesh assembled at once for the same range, also after the object moves,
// the start of the range moves or the spline changes.
TEST_F(SplineMeshTest, TracedStrokeEqualsTheStrokeAssembledAtOnce) {
  engine::GameObject& parent = engine::GameObject::Create("parent");
  parent.transform().SetLocalPosition({0.3f, -0.2f, 0.0f});
  parent.transform().SetLocalEulerAngles({0.0f, 0.0f, 17.0f});
  parent.transform().SetLocalScale({1.3f, 0.9f, 1.0f});
  outline->transform().SetParent(&parent.transform(), false);
  outline->transform().SetLocalPosition({0.1f, 0.4f, 0.0f});
  line->SetPoints({{0, 0}, {1, 2}, {3, -1}, {3.5f, 3}, {7, 0}, {6, 5}});
  // The twin shares the outline's parent and local position, so both strokes turn the world curve
  // into the same local space, under rotation and uneven scale.
  engine::GameObject& twin = engine::GameObject::Create("twin", &parent.transform());
  twin.transform().SetLocalPosition({0.1f, 0.4f, 0.0f});
  auto& reference = twin.AddComponent<SplineMesh>();
  reference.spline = line;
  reference.size = stroke->size;

  // A fixed seed repeats the same steps on each run, so a failing frame number can be reproduced.
  std::uint32_t seed = 7;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    // Dropping 8 bits leaves 24, and dividing by 2^24 gives a value from 0 up to but not including
    // 1.
    return static_cast<double>(seed >> 8) / 16777216.0;
  };
  double from = 0.0, to = 0.0;
  for (int frame = 0; frame < 400; ++frame) {
    if (frame == 150) {
      parent.transform().SetLocalPosition({0.5f, 0.1f, 0.0f});
    } else if (frame == 220) {
      from = 0.05;
      to = 0.1;
    } else if (frame == 300) {
      line->SetPoints({{0, 0}, {2, 1}, {4, 0}, {5, 2}});
      // The start stays at 0.05, so the range is empty until the end, moving by less than 0.01 a
      // frame, has passed it.
      to = 0.0;
    }
    const double r = next();
    if (r > 0.2) to = std::min(1.0, to + 0.01 * next());
    stroke->SetClipRange(from, to);
    reference.SetClipRange(from, to);
    // Only the reference is told to rebuild; the traced stroke has to be right after SetClipRange
    // alone.
    reference.Rebuild();
    const engine::Mesh& got = mesh();
    const engine::Mesh& want = *reference.mesh();
    // Compared without tolerance: growing the mesh must give the same floats as building it whole.
    ASSERT_EQ(got.vertices, want.vertices) << "frame " << frame;
    ASSERT_EQ(got.uv, want.uv) << "frame " << frame;
    ASSERT_EQ(got.triangles, want.triangles) << "frame " << frame;
  }
  EXPECT_GE(mesh().vertices.size(), 10u);  // the last spline was traced some way
}

TEST_F(SplineMeshTest, DegenerateSplinesGiveAnEmptyMesh) {
  for (const std::vector<Vector3>& points :
       {std::vector<Vector3>{}, std::vector<Vector3>{{1, 1}}, std::vector<Vector3>{{1, 1}, {1, 1}}}) {
    line->SetPoints(points);
    // The full range is set, so an empty mesh can only come from the points.
    stroke->SetClipRange(0.0, 1.0);
    EXPECT_TRUE(mesh().vertices.empty()) << points.size() << " points";
    ExpectWellFormed();
  }
}

}  // namespace
