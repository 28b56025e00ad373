#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "spline/SplineComputer.h"
#include "spline/SplineFollower.h"

namespace {

using engine::Vector3;
using spline::SplineComputer;
using spline::SplineFollower;

// A pen following a 4-unit straight outline at 2 units per second.
class SplineFollowerTest : public ::testing::Test {
 protected:
  SplineFollowerTest() {
    engine::Log::SetConsole(nullptr);
    line = &engine::GameObject::Create("line").AddComponent<SplineComputer>();
    line->SetPoints({{0, 0}, {4, 0}});
    pen = &engine::GameObject::Create("pen");
    pen->transform().SetPosition({10, 10});
    follower = &pen->AddComponent<SplineFollower>();
    follower->spline = line;
    follower->followSpeed = 2.0f;
    follower->onEndReached.Add([this] { ++endsReached; });
  }
  ~SplineFollowerTest() override { engine::Log::Reset(); }

  Vector3 PenAt() const { return pen->transform().position(); }

  engine::Engine eng;
  SplineComputer* line = nullptr;
  engine::GameObject* pen = nullptr;
  SplineFollower* follower = nullptr;
  int endsReached = 0;
};

TEST_F(SplineFollowerTest, MovesAtItsSpeedAndStopsAtTheEnd) {
  eng.RunSeconds(1.0f);
  EXPECT_NEAR(follower->GetPercent(), 0.5, 1e-4);
  EXPECT_NEAR(PenAt().x, 2.0f, 1e-3f);
  EXPECT_NEAR(PenAt().y, 0.0f, 1e-6f);
  EXPECT_EQ(endsReached, 0);

  eng.RunSeconds(1.0f);
  EXPECT_EQ(follower->GetPercent(), 1.0);
  EXPECT_EQ(endsReached, 1);
  // Resting at the end neither moves it on nor raises the event again.
  eng.RunSeconds(0.5f);
  EXPECT_EQ(follower->GetPercent(), 1.0);
  EXPECT_NEAR(PenAt().x, 4.0f, 1e-5f);
  EXPECT_EQ(endsReached, 1);

  // Sent back, it travels again and arrives a second time.
  follower->SetPercent(0.75);
  eng.RunSeconds(1.0f);
  EXPECT_EQ(endsReached, 2);
}

TEST_F(SplineFollowerTest, FollowingOffFreezesIt) {
  follower->follow = false;
  eng.RunSeconds(1.0f);
  EXPECT_EQ(follower->GetPercent(), 0.0);
  EXPECT_EQ(PenAt(), (Vector3{10, 10}));

  follower->follow = true;
  eng.RunSeconds(0.5f);
  EXPECT_NEAR(follower->GetPercent(), 0.25, 1e-4);
}

TEST_F(SplineFollowerTest, WithoutASplineItStaysStill) {
  eng.RunSeconds(0.5f);
  const Vector3 where = PenAt();
  follower->spline = nullptr;
  eng.RunSeconds(1.0f);
  EXPECT_NEAR(follower->GetPercent(), 0.25, 1e-4);
  EXPECT_EQ(PenAt(), where);
  // Without a spline, any percent evaluates to where the pen is.
  EXPECT_EQ(follower->Evaluate(0.9), where);

  // The same when the spline's object is destroyed under it (it goes at the end of the frame).
  follower->spline = line;
  engine::Destroy(line->gameObject());
  eng.RunFrames(1);
  const double percent = follower->GetPercent();
  const Vector3 last = PenAt();
  eng.RunSeconds(1.0f);
  EXPECT_FALSE(follower->spline);
  EXPECT_EQ(follower->GetPercent(), percent);
  EXPECT_EQ(PenAt(), last);
  EXPECT_EQ(endsReached, 0);
}

TEST_F(SplineFollowerTest, ReplacedSplineCarriesOnFromTheSamePercent) {
  eng.RunSeconds(0.5f);
  auto& other = engine::GameObject::Create("other").AddComponent<SplineComputer>();
  other.SetPoints({{0, 5}, {0, 9}});
  follower->spline = &other;
  eng.RunFrames(1);
  EXPECT_NEAR(PenAt().x, 0.0f, 1e-5f);
  EXPECT_NEAR(PenAt().y, 6.0f, 0.05f);
}

TEST_F(SplineFollowerTest, EvaluateAndSetPercentUseTheSpline) {
  // Percents outside 0..1 read as the nearest end (the pen's dot asks just behind 0).
  EXPECT_EQ(follower->EvaluatePosition(-0.001), (Vector3{0, 0}));
  EXPECT_NEAR(follower->Evaluate(0.25).x, 1.0f, 1e-5f);
  follower->SetPercent(0.75);
  EXPECT_NEAR(PenAt().x, 3.0f, 1e-5f);
  follower->SetPercent(7.0);
  EXPECT_EQ(follower->GetPercent(), 1.0);
}

TEST_F(SplineFollowerTest, ClosedSplineLoopsOrStops) {
  line->SetPoints({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, true);
  const auto lap = static_cast<float>(line->CalculateLength());
  follower->followSpeed = lap;  // one lap a second

  follower->wrapMode = spline::WrapMode::Loop;
  eng.RunSeconds(2.5f);
  EXPECT_NEAR(follower->GetPercent(), 0.5, 1e-3);
  EXPECT_EQ(endsReached, 2);

  follower->wrapMode = spline::WrapMode::Clamp;
  eng.RunSeconds(1.0f);
  EXPECT_EQ(follower->GetPercent(), 1.0);
  EXPECT_EQ(endsReached, 3);
}

TEST_F(SplineFollowerTest, ZeroLengthSplineEndsAtOnce) {
  line->SetPoints({{3, 3}, {3, 3}});
  eng.RunFrames(5);
  EXPECT_EQ(follower->GetPercent(), 1.0);
  EXPECT_EQ(PenAt(), (Vector3{3, 3}));
  EXPECT_EQ(endsReached, 1);
}

}  // namespace
