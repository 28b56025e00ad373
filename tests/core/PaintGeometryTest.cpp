// The painter's region geometry: the triangle test, the closest point on a triangle, and the
// containment and nearest-inside-point rules over a concave (L-shaped) region.

#include <cmath>
#include <limits>

#include "core/PaintingScene.h"

namespace {

using engine::Vector3;
using painting_test::LMesh;
using PaintColorsStatic = PaintColors;

// Checks the painter's geometry from the bottom up: first the static triangle functions on
// hand-worked points, then the region queries that answer for a whole mesh. The L consists of a
// bar over x 0 to 2, y 0 to 1, and an arm over x 0 to 1, y 1 to 2, which leaves a notch at the
// upper right. The region tests call CacheMeshData after each mesh change, before they query the
// painter. Most tests run a table of named cases, and the name is printed when a case fails.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

struct TriangleCase {
  const char* what;
  Vector3 p;
  bool inside;
};

TEST(PaintTriangleTest, BarycentricTestCountsTheFirstTwoEdgesButNotTheThird) {
  const Vector3 v0{0, 0, 0}, v1{1, 0, 0}, v2{0, 1, 0};
  const TriangleCase cases[] = {
      {"centre", {0.25f, 0.25f, 0}, true},           {"the first vertex", {0, 0, 0}, true},
      {"on the edge v0-v1", {0.5f, 0, 0}, true},     {"on the edge v0-v2", {0, 0.5f, 0}, true},
      {"on the edge v1-v2", {0.5f, 0.5f, 0}, false}, {"the second vertex", {1, 0, 0}, false},
      {"beyond v1-v2", {0.6f, 0.6f, 0}, false},      {"left of v0-v2", {-0.01f, 0.5f, 0}, false},
      {"below v0-v1", {0.5f, -0.01f, 0}, false},     {"above the plane, over the face", {0.25f, 0.25f, 3.0f}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(PaintColorsStatic::IsPointInTriangle(c.p, v0, v1, v2), c.inside) << c.what;

  // A collapsed triangle never contains anything, not even its own corners.
  EXPECT_FALSE(PaintColorsStatic::IsPointInTriangle({0.5f, 0, 0}, v0, v1, {2, 0, 0}));
  // With all three corners on one spot the triangle has no area to divide by, and the answer must
  // still be a plain no.
  EXPECT_FALSE(PaintColorsStatic::IsPointInTriangle({0, 0, 0}, v0, v0, v0));
}

struct ClosestCase {
  const char* what;
  Vector3 p;
  Vector3 expected;
};

// The cases cover the three corners, the three edges and the face. For edge bc, the line x + y =
// 2, the point (2, 2) drops to (1, 1). Over the face only the height is lost.
TEST(PaintTriangleTest, ClosestPointFallsInTheRightVertexEdgeOrFaceRegion) {
  const Vector3 a{0, 0, 0}, b{2, 0, 0}, c{0, 2, 0};
  const ClosestCase cases[] = {
      {"vertex a", {-1, -1, 0}, a},
      {"vertex b", {3, -0.5f, 0}, b},
      {"vertex c", {-0.5f, 3, 0}, c},
      {"edge ab", {1, -1, 0}, {1, 0, 0}},
      {"edge ac", {-1, 0.5f, 0}, {0, 0.5f, 0}},
      {"edge bc", {2, 2, 0}, {1, 1, 0}},
      {"inside", {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}},
      {"over the face", {0.5f, 0.25f, 4}, {0.5f, 0.25f, 0}},
  };
  for (const auto& k : cases) ExpectNear(PaintColorsStatic::ClosestPointOnTriangle(k.p, a, b, c), k.expected, k.what);
}

// A painter whose selected region is the L: its mesh is cached as the open region's.
class ConcaveRegionTest : public painting_test::PaintingTest {
 protected:
  // Caching comes last because it needs the region to exist already. No frame is run here, so it
  // is called by hand.
  ConcaveRegionTest() {
    BuildPen();
    BuildCharacter();
    AddRegion("L", LMesh(), {0, 0, 0}, {1, 1, 1}, {0.5f, 0.5f, 0});
    painter->CacheMeshData();
  }
};

TEST_F(ConcaveRegionTest, ContainmentFollowsTheTrianglesNotTheBounds) {
  // The bounds are the square from (0, 0) to (2, 2). The notch point (1.5, 1.5) lies within them
  // but in no triangle, so a test of the bounds alone would wrongly accept it.
  const TriangleCase cases[] = {
      {"bar, left", {0.5f, 0.5f, 0}, true},
      {"bar, right", {1.5f, 0.5f, 0}, true},
      {"arm", {0.5f, 1.5f, 0}, true},
      {"on the seam of bar and arm", {0.5f, 1.0f, 0}, true},
      {"a corner of the bounds", {0, 0, 0}, true},
      {"the notch", {1.5f, 1.5f, 0}, false},
      {"just into the notch", {1.01f, 1.01f, 0}, false},
      {"right of the bounds", {2.5f, 0.5f, 0}, false},
      {"below the bounds", {0.5f, -0.1f, 0}, false},
      {"off the plane (flat bounds)", {0.5f, 0.5f, 0.1f}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(painter->IsPointInsideMesh(c.p), c.inside) << c.what;
}

TEST_F(ConcaveRegionTest, TheNearestInsidePointIsOnTheNearerPartOfTheMesh) {
  // The fallback position differs from every expected point below, so returning it by mistake
  // would fail each case.
  const Vector3 penAt{0.5f, 0.5f, 0};
  // The shorter way wins: (1.6, 1.3) is 0.3 above the bar but 0.6 from the arm, so it lands on the
  // bar's top edge at (1.6, 1.0).
  const ClosestCase cases[] = {
      {"notch, near the bar", {1.6f, 1.3f, 0}, {1.6f, 1.0f, 0}},
      {"notch, near the arm", {1.2f, 1.8f, 0}, {1.0f, 1.8f, 0}},
      {"past the bar's end", {3.0f, 0.5f, 0}, {2.0f, 0.5f, 0}},
      {"beyond the outer corner", {-1.0f, -1.0f, 0}, {0, 0, 0}},
      {"above the arm", {0.5f, 2.5f, 0}, {0.5f, 2.0f, 0}},
      {"inside stays put", {0.3f, 1.7f, 0}, {0.3f, 1.7f, 0}},
  };
  for (const auto& k : cases) ExpectNear(painter->GetClosestPointInsideMesh(k.p, penAt), k.expected, k.what);
}

TEST_F(ConcaveRegionTest, WithoutTrianglesThePenStaysWhereItIs) {
  auto& region = *painter->PaintAreas.front();
  region.Collider->sharedMesh = std::make_shared<engine::Mesh>();
  // Two vertices give the mesh an extent around the tested point but no surface, so the point must
  // still count as outside.
  region.Collider->sharedMesh->vertices = {{0, 0, 0}, {1, 1, 0}};
  painter->CacheMeshData();
  EXPECT_FALSE(painter->IsPointInsideMesh({0.5f, 0.5f, 0}));
  ExpectNear(painter->GetClosestPointInsideMesh({5, 5, 0}, {0.2f, 0.3f, 0}), {0.2f, 0.3f, 0}, "pen position");
}

TEST_F(ConcaveRegionTest, TrianglesWithIndicesOutsideTheVertexArrayAreIgnored) {
  auto& region = *painter->PaintAreas.front();
  auto broken = LMesh();
  // Adds two unusable triangles, one with index 99 past the end and one with a negative index.
  // They go in front, so giving up at the first bad one would lose the valid triangles behind
  // them.
  broken->triangles.insert(broken->triangles.begin(), {0, 1, 99, -1, 2, 3});
  region.Collider->sharedMesh = broken;
  painter->CacheMeshData();
  EXPECT_TRUE(painter->IsPointInsideMesh({0.5f, 1.5f, 0}));
  EXPECT_FALSE(painter->IsPointInsideMesh({1.5f, 1.5f, 0}));
  // The pen position passed here is the origin, so getting (1.6, 1.0) shows that the valid
  // triangles were searched and the fallback was not used.
  ExpectNear(painter->GetClosestPointInsideMesh({1.6f, 1.3f, 0}, {}), {1.6f, 1.0f, 0}, "bad triangles skipped");
}

}  // namespace
