// Content turned into a character: objects, wiring and world geometry.

#include "assets/AssetLoader.h"
#include "core/Character.h"
#include "core/DrawOutline.h"
#include "core/OutlinePath.h"
#include "core/PaintArea.h"
#include "core/PaintColors.h"
#include "core/VisibilityChecker.h"
#include "engine/Resources.h"
#include "scenes/CharacterTemplate.h"
#include "scenes/DemoContent.h"
#include "support/GameTest.h"

namespace {

// Adds up half the absolute cross product of the index triples. The absolute value makes winding
// irrelevant, so triangles facing opposite ways do not cancel; overlapping triangles would be
// counted twice.
float TriangleArea(const engine::Mesh& m) {
  float area = 0.0f;
  // Testing k + 2 against the size, rather than subtracting from an unsigned size, gives zero area
  // for an empty list and ignores an incomplete last triple.
  for (std::size_t k = 0; k + 2 < m.triangles.size(); k += 3) {
    const auto a = m.vertices[static_cast<std::size_t>(m.triangles[k])];
    const auto b = m.vertices[static_cast<std::size_t>(m.triangles[k + 1])];
    const auto c = m.vertices[static_cast<std::size_t>(m.triangles[k + 2])];
    // Corners (0,0), (3,0), (0,2) give |3 * 2 - 0 * 0| * 0.5 = 3, half of a 3 by 2 rectangle.
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

TEST_F(GameTest, ADemoCharacterBecomesPhasesOutlinesAndRegions) {
  const auto demo = scenes::DemoCatalogue().front();  // the house
  auto asset = std::make_shared<const assets::CharacterAsset>(demo.asset);
  auto t = scenes::BuildCharacterTemplate(asset);
  engine::GameObject::Create("Hub").AddComponent<ServiceManager>();
  engine::GameObject& root = engine::Instantiate(*t);
  Character* c = root.GetComponent<Character>();
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->isMural);
  ASSERT_TRUE(c->outlines);
  EXPECT_TRUE(c->outlines->gameObject().activeSelf());  // started by the character
  ASSERT_EQ(c->outlines->Outlines.size(), 3u);
  const OutlinePath& wall = *c->outlines->Outlines[0];
  EXPECT_FALSE(wall.gameObject().activeSelf());  // until it becomes current
  EXPECT_EQ(wall.StartPoint(), (engine::Vector3{-1.5f, -1.5f, 0.0f}));
  EXPECT_EQ(wall.EndPoint(), wall.StartPoint());  // closed
  ASSERT_TRUE(c->outlines->Outlines[1]->cameraMovePoint);
  EXPECT_FLOAT_EQ(c->outlines->Outlines[1]->orthographicSize, 0.5f);

  ASSERT_TRUE(c->paintAreas);
  EXPECT_FALSE(c->paintAreas->gameObject().activeSelf());
  ASSERT_EQ(c->paintAreas->PaintAreas.size(), 3u);
  const PaintArea& wallArea = *c->paintAreas->PaintAreas[0];
  ASSERT_TRUE(wallArea.Collider && wallArea.Collider->sharedMesh);
  // The wall with its doorway: 3 × 2 minus 0.7 × 1.2.
  EXPECT_NEAR(TriangleArea(*wallArea.Collider->sharedMesh), 6.0f - 0.84f, 1e-4f);
  EXPECT_EQ(wallArea.colors.size(), 4u);
  ASSERT_TRUE(wallArea.MidPoint);
  const engine::Vector3 mid = wallArea.MidPoint->position();
  // Filled by hand before the two point queries, as the paint areas' object is still inactive
  // here.
  c->paintAreas->CacheMeshData();
  EXPECT_TRUE(c->paintAreas->IsPointInsideMesh(mid));
  // This point lies half a unit above the height where the wall's outline starts, so a
  // triangulation that ignored the hole would report it as inside.
  EXPECT_FALSE(c->paintAreas->IsPointInsideMesh({0.0f, -1.0f, 0.0f}));  // the doorway
  ASSERT_TRUE(c->_visibilityCheckers);
}

}  // namespace
