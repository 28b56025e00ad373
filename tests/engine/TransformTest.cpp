/*
 * Checks how local placement turns into world placement along a parent chain, what reparenting
 * keeps, and how quaternions convert and blend. The transform tests share a fixture whose parent
 * is moved, turned and scaled at once, so a mistake in the order of those steps shows up in the
 * numbers. The quaternion tests need no engine.
 */
#include "EngineTestSupport.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"

namespace engine::testing {
namespace {

constexpr float kTol = 1e-4f;

class TransformTest : public EngineTest {
 protected:
  // A parent at (10, 0, 0), turned 90° about z and scaled by 2, with a child at local (1, 0, 0).
  TransformTest()
      : parent(GameObject::Create("parent").transform()), child(GameObject::Create("child", &parent).transform()) {
    parent.SetLocalPosition({10.0f, 0.0f, 0.0f});
    parent.SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    parent.SetLocalScale({2.0f, 2.0f, 2.0f});
    child.SetLocalPosition({1.0f, 0.0f, 0.0f});
    child.SetLocalEulerAngles({0.0f, 0.0f, 10.0f});
  }
  // Members are initialised in declaration order, and the child's initialiser takes the address of
  // parent, so parent must stay declared first.
  Transform& parent;
  Transform& child;
};

TEST_F(TransformTest, WorldPlacementFollowsTheParentsRotationAndScale) {
  // Scale, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0), turns to (0, 2, 0) and
  // moves to (10, 2, 0).
  EXPECT_THAT(child.position(), IsNear(Vector3{10.0f, 2.0f, 0.0f}, kTol));
  EXPECT_NEAR(child.eulerAngles().z, 100.0f, kTol);
  EXPECT_THAT(child.lossyScale(), IsNear(Vector3{2.0f, 2.0f, 2.0f}, kTol));

  // The setter runs the chain backwards: (8, 0, 0) less the parent's position is (-2, 0, 0),
  // turned back by 90° it is (0, 2, 0), and halved it is (0, 1, 0).
  child.SetPosition({8.0f, 0.0f, 0.0f});
  EXPECT_THAT(child.localPosition(), IsNear(Vector3{0.0f, 1.0f, 0.0f}, kTol));
  EXPECT_THAT(parent.InverseTransformPoint(parent.TransformPoint({3.0f, -4.0f, 5.0f})),
              IsNear(Vector3{3.0f, -4.0f, 5.0f}, kTol));
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOnlyWhenAsked) {
  auto& other = GameObject::Create("other").transform();
  other.SetLocalPosition({-5.0f, 5.0f, 0.0f});
  other.SetLocalScale({0.5f, 0.5f, 0.5f});

  child.SetParent(&other, true);
  EXPECT_THAT(child.position(), IsNear(Vector3{10.0f, 2.0f, 0.0f}, kTol));
  EXPECT_NEAR(child.eulerAngles().z, 100.0f, kTol);
  EXPECT_THAT(child.lossyScale(), IsNear(Vector3{2.0f, 2.0f, 2.0f}, kTol));
  EXPECT_EQ(parent.childCount(), 0);
  EXPECT_EQ(other.GetChild(0), &child);

  // Under the other parent this is (30, -6, 0), the world offset (15, -3, 0) divided by 0.5.
  // Keeping those local numbers under the first parent moves the child to (22, 60, 0) in the
  // world.
  const Vector3 local = child.localPosition();
  child.SetParent(&parent, false);
  EXPECT_THAT(child.localPosition(), IsNear(local, kTol));
  EXPECT_THAT(child.position(), IsNear(parent.TransformPoint(local), kTol));

  child.SetParent(nullptr, true);
  EXPECT_EQ(child.parent(), nullptr);
  // Without a parent, local and world position are the same, so the kept world point is read back
  // as the local one.
  EXPECT_THAT(child.localPosition(), IsNear(parent.TransformPoint(local), kTol));

  parent.SetParent(&child);
  child.SetParent(&parent);  // would make a cycle: refused
  EXPECT_EQ(child.parent(), nullptr);
}

TEST(QuaternionTest, EulerAnglesRoundTripAndApplyZThenXThenY) {
  struct Case {
    Vector3 euler;
    Vector3 read;
  };
  const Case cases[] = {
      {{0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 10.0f}},
      {{30.0f, 45.0f, 60.0f}, {30.0f, 45.0f, 60.0f}},
      {{-30.0f, 0.0f, 0.0f}, {330.0f, 0.0f, 0.0f}},
      {{0.0f, 0.0f, 370.0f}, {0.0f, 0.0f, 10.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.euler));
    // Angles are read back in the range from 0 up to 360, so -30 returns as 330 and 370 as 10.
    EXPECT_THAT(Quaternion::Euler(c.euler).EulerAngles(), IsNear(c.read, 1e-3f));
  }
  EXPECT_EQ(Quaternion::Identity().EulerAngles(), Vector3{});
  EXPECT_EQ(Quaternion::Euler(0.0f, 0.0f, 0.0f).EulerAngles(), Vector3{});

  const Vector3 right{1.0f, 0.0f, 0.0f};
  const Vector3 up{0.0f, 1.0f, 0.0f};
  EXPECT_THAT(Quaternion::Euler(0.0f, 0.0f, 90.0f) * right, IsNear(up, kTol));
  // Up turns to forward about x first, then to right about y.
  EXPECT_THAT(Quaternion::Euler(90.0f, 90.0f, 0.0f) * up, IsNear(right, kTol));
}

TEST(QuaternionTest, SlerpHitsItsEndpointsAndTakesTheShorterArc) {
  // The two are 20° apart through zero and 340° apart the other way. Halfway along the short arc
  // is the identity; the long arc would give 180°.
  const Quaternion a = Quaternion::Euler(0.0f, 0.0f, 350.0f);
  const Quaternion b = Quaternion::Euler(0.0f, 0.0f, 10.0f);
  EXPECT_LT(Quaternion::Angle(Quaternion::Slerp(a, b, 0.0f), a), 1e-2f);
  EXPECT_LT(Quaternion::Angle(Quaternion::Slerp(a, b, 1.0f), b), 1e-2f);
  EXPECT_LT(Quaternion::Angle(Quaternion::Slerp(a, b, 2.0f), b), 1e-2f);  // t is clamped
  EXPECT_LT(Quaternion::Angle(Quaternion::Slerp(a, b, 0.5f), Quaternion::Identity()), 1e-2f);

  const Quaternion quarter = Quaternion::Slerp(Quaternion::Identity(), Quaternion::Euler(0.0f, 0.0f, 90.0f), 0.5f);
  EXPECT_NEAR(quarter.EulerAngles().z, 45.0f, 1e-3f);
}

}  // namespace
}  // namespace engine::testing
