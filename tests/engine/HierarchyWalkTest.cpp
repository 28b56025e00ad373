// The engine's one depth-first walk: parents before children, children in either order, and a
// skipped object's subtree left out.

#include <string>

#include "EngineTestSupport.h"
#include "engine/HierarchyWalk.h"

namespace engine::testing {
namespace {

// a ─┬─ b ─── d
//    └─ c ─┬─ e
//          └─ f
class HierarchyWalkTest : public EngineTest {
 protected:
  HierarchyWalkTest() {
    GameObject& b = GameObject::Create("b", &a.transform());
    GameObject& c = GameObject::Create("c", &a.transform());
    GameObject::Create("d", &b.transform());
    GameObject::Create("e", &c.transform());
    GameObject::Create("f", &c.transform());
  }
  GameObject& a = GameObject::Create("a");
};

TEST_F(HierarchyWalkTest, VisitsParentsFirstInEitherChildOrder) {
  struct Case {
    ChildOrder order;
    std::string visits;
  };
  for (const Case& c : {Case{ChildOrder::Hierarchy, "abdcef"}, Case{ChildOrder::Reversed, "acfebd"}}) {
    std::string seen;
    WalkHierarchy(
        a, [&](GameObject& g) { seen += g.name(); }, c.order);
    EXPECT_EQ(seen, c.visits);
  }
}

TEST_F(HierarchyWalkTest, ASkippedObjectsChildrenAreLeftOut) {
  std::string seen;
  const GameObject& root = a;
  WalkHierarchy(root, [&](const GameObject& g) {
    seen += g.name();
    return g.name() == "c" ? WalkStep::Skip : WalkStep::Into;
  });
  EXPECT_EQ(seen, "abdc");
}

}  // namespace
}  // namespace engine::testing
