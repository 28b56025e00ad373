#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "spline/Spline.h"

namespace {

using engine::Vector3;
using spline::Spline;

class SplineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::Reset();
    engine::Log::SetConsole(nullptr);
  }
  void TearDown() override { engine::Log::Reset(); }

  static Spline Make(std::vector<Vector3> points, bool closed = false) {
    Spline s;
    EXPECT_TRUE(s.SetPoints(std::move(points), closed));
    return s;
  }
};

// An uneven, curving open outline: unequal gaps and sharp turns.
std::vector<Vector3> Wiggle() { return {{0, 0}, {1, 2}, {3, -1}, {3.5f, 3}, {7, 0}, {7.2f, 0.3f}}; }
// A closed, non-convex outline that does not cross itself.
std::vector<Vector3> Blob() { return {{0, 0}, {4, -1}, {6, 2}, {3, 1.5f}, {1, 4}, {-1, 2}}; }
// The open wiggle, then the closed blob.
std::vector<std::pair<std::vector<Vector3>, bool>> Curves() { return {{Wiggle(), false}, {Blob(), true}}; }

double Dist(Vector3 a, Vector3 b) { return static_cast<double>(Vector3::Distance(a, b)); }

TEST_F(SplineTest, StraightTwoPointSplineIsLinearInPercent) {
  const Spline s = Make({{0, 0}, {4, 0}});
  EXPECT_NEAR(s.CalculateLength(), 4.0, 1e-9);
  struct Case {
    double percent;
    float x;
  };
  for (const Case c :
       {Case{0.0, 0.0f}, Case{0.1, 0.4f}, Case{0.25, 1.0f}, Case{0.5, 2.0f}, Case{0.9, 3.6f}, Case{1.0, 4.0f},
        Case{-0.5, 0.0f}, Case{1.5, 4.0f}, Case{std::numeric_limits<double>::quiet_NaN(), 0.0f}}) {
    const Vector3 p = s.EvaluatePosition(c.percent);
    EXPECT_NEAR(p.x, c.x, 1e-5f) << "percent " << c.percent;
    EXPECT_NEAR(p.y, 0.0f, 1e-6f) << "percent " << c.percent;
    const Vector3 t = s.EvaluateTangent(c.percent);
    EXPECT_NEAR(t.x, 1.0f, 1e-6f) << "percent " << c.percent;
  }
}

TEST_F(SplineTest, ClosedSquarePassesThroughCornersAndJoinsUp) {
  const Spline s = Make({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, true);
  // The curve rounds out a little beyond the straight sides.
  EXPECT_GT(s.CalculateLength(), 8.0);
  EXPECT_LT(s.CalculateLength(), 8.0 * 1.08);
  // By symmetry the corners sit at quarter steps of the arc length.
  const Vector3 corners[] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};
  for (int i = 0; i <= 4; ++i) {
    const Vector3 p = s.EvaluatePosition(0.25 * i);
    EXPECT_NEAR(Dist(p, corners[i]), 0.0, 1e-4) << "corner " << i;
  }
  // The join is smooth: the direction just before the end matches the start.
  const Vector3 t0 = s.EvaluateTangent(0.0), t1 = s.EvaluateTangent(1.0);
  EXPECT_NEAR(Vector3::Dot(t0, t1), 1.0f, 1e-5f);

  // The open version stops at its last point and is shorter by about one side.
  const Spline open = Make({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
  EXPECT_NEAR(Dist(open.EvaluatePosition(1.0), {0, 2}), 0.0, 1e-5);
  EXPECT_NEAR(s.CalculateLength() - open.CalculateLength(), 2.0, 0.3);
}

TEST_F(SplineTest, EqualPercentStepsAreEqualDistancesOnACurve) {
  const Spline s = Make(Wiggle());
  const int steps = 400;
  const double expected = s.CalculateLength() / steps;
  double chordSum = 0.0;
  Vector3 previous = s.EvaluatePosition(0.0);
  for (int i = 1; i <= steps; ++i) {
    const Vector3 p = s.EvaluatePosition(static_cast<double>(i) / steps);
    const double step = Dist(previous, p);
    EXPECT_NEAR(step, expected, expected * 0.01) << "step " << i;
    chordSum += step;
    previous = p;
  }
  // A fine polyline through the evaluated positions measures the same length.
  EXPECT_NEAR(chordSum, s.CalculateLength(), s.CalculateLength() * 1e-3);
}

TEST_F(SplineTest, CurvePassesThroughEveryControlPoint) {
  for (const auto& [points, closed] : Curves()) {
    const Spline s = Make(points, closed);
    for (const Vector3 point : points) {
      const Vector3 onCurve = s.EvaluatePosition(s.Project(point));
      EXPECT_NEAR(Dist(onCurve, point), 0.0, 1e-4) << "closed " << closed << " point " << point.x;
    }
  }
}

TEST_F(SplineTest, TravelMovesByArcLengthAndClamps) {
  const Spline line = Make({{0, 0}, {4, 0}});
  struct Case {
    double from;
    float distance;
    double expected;
  };
  for (const Case c :
       {Case{0.25, 1.0f, 0.5}, Case{0.9, 1.0f, 1.0}, Case{0.5, -1.0f, 0.25}, Case{0.5, -3.0f, 0.0},
        Case{0.5, 0.0f, 0.5}, Case{-1.0, 2.0f, 0.5}, Case{0.5, std::numeric_limits<float>::quiet_NaN(), 0.5},
        Case{0.5, std::numeric_limits<float>::infinity(), 1.0}}) {
    EXPECT_NEAR(line.Travel(c.from, c.distance), c.expected, 1e-9) << "from " << c.from << " by " << c.distance;
  }

  // On a curve, the distance walked between the two percents is the distance asked for.
  const Spline s = Make(Wiggle());
  for (const double from : {0.0, 0.13, 0.5, 0.77}) {
    const float distance = 2.5f;
    const double to = s.Travel(from, distance);
    double walked = 0.0;
    Vector3 previous = s.EvaluatePosition(from);
    for (int i = 1; i <= 500; ++i) {
      const Vector3 p = s.EvaluatePosition(from + (to - from) * i / 500.0);
      walked += Dist(previous, p);
      previous = p;
    }
    EXPECT_NEAR(walked, 2.5, 2.5 * 1e-3) << "from " << from;
  }
}

TEST_F(SplineTest, ProjectFindsTheClosestPoint) {
  const Spline line = Make({{0, 0}, {4, 0}});
  struct Case {
    Vector3 point;
    double expected;
  };
  for (const Case c : {Case{{1, 3}, 0.25}, Case{{3, -2}, 0.75}, Case{{-5, 1}, 0.0}, Case{{9, 0}, 1.0}}) {
    EXPECT_NEAR(line.Project(c.point), c.expected, 1e-6) << "point " << c.point.x << "," << c.point.y;
  }

  // Off a curve, a point a little to the side projects back to the percent it came from.
  for (const auto& [points, closed] : Curves()) {
    const Spline s = Make(points, closed);
    for (const double p : {0.05, 0.2, 0.41, 0.6, 0.83, 0.95}) {
      const Vector3 t = s.EvaluateTangent(p);
      const Vector3 side = s.EvaluatePosition(p) + Vector3{-t.y, t.x} * 0.02f;
      EXPECT_NEAR(s.Project(side), p, 1e-4) << "closed " << closed << " percent " << p;
      // Travel and Project agree: travelling on from a projected point lands where expected.
      const double on = s.Travel(s.Project(side), 0.5f);
      EXPECT_NEAR(s.Project(s.EvaluatePosition(on)), on, 1e-5) << "closed " << closed << " percent " << p;
    }
  }
}

TEST_F(SplineTest, DuplicatePointsAreDropped) {
  const Spline s = Make({{0, 0}, {2, 0}, {2, 0}, {4, 0}, {4, 0}});
  EXPECT_EQ(s.points().size(), 3u);
  EXPECT_NEAR(s.CalculateLength(), 4.0, 1e-6);
  EXPECT_NEAR(s.EvaluatePosition(0.5).x, 2.0f, 1e-5f);

  // A closed outline that repeats its first point at the end is the same loop.
  const Spline loop = Make({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, true);
  const Spline repeated = Make({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, true);
  EXPECT_NEAR(repeated.CalculateLength(), loop.CalculateLength(), 1e-9);
}

TEST_F(SplineTest, DegenerateInputLeavesASafeSpline) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    std::vector<Vector3> points;
    bool accepted;
    const char* error;  // nullptr: no error line
    Vector3 position;   // where every percent evaluates
  };
  const Case cases[] = {
      {"no point", {}, false, "at least two points, got 0", {0, 0}},
      {"one point", {{1, 2}}, false, "at least two points, got 1", {1, 2}},
      {"all the same point", {{1, 2}, {1, 2}, {1, 2}}, true, nullptr, {1, 2}},
      {"NaN point", {{0, 0}, {nan, 1}, {4, 0}}, false, "point 1 is not finite", {0, 0}},
      {"infinite point", {{inf, 0}, {4, 0}}, false, "point 0 is not finite", {0, 0}},
  };
  for (const bool closed : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (closed ? " closed" : " open"));
      engine::Log::ClearCaptured();
      Spline s = Make({{5, 5}, {6, 6}});  // a previous good spline is replaced either way
      EXPECT_EQ(s.SetPoints(c.points, closed), c.accepted);
      if (c.error) {
        ASSERT_EQ(engine::Log::Captured().size(), 1u);
        EXPECT_NE(engine::Log::Captured()[0].find(c.error), std::string::npos) << engine::Log::Captured()[0];
      } else {
        EXPECT_TRUE(engine::Log::Captured().empty());
      }
      EXPECT_EQ(s.CalculateLength(), 0.0);
      for (const double p : {0.0, 0.5, 1.0}) {
        EXPECT_EQ(s.EvaluatePosition(p), c.position);
        EXPECT_EQ(s.EvaluateTangent(p), Vector3{});
      }
      EXPECT_EQ(s.Project({3, 3}), 0.0);
      // Nothing to travel along: any step forward is at the end, and none divides by zero.
      EXPECT_EQ(s.Travel(0.0, 1.0f), 1.0);
      EXPECT_EQ(s.Travel(0.5, 0.0f), 0.5);
    }
  }
}

TEST_F(SplineTest, TwoPointClosedSplineStaysFinite) {
  // Closed over two points: out and back along the same line.
  const Spline s = Make({{0, 0}, {4, 0}}, true);
  EXPECT_NEAR(s.CalculateLength(), 8.0, 1e-6);
  EXPECT_NEAR(s.EvaluatePosition(0.5).x, 4.0f, 1e-5f);
  for (int i = 0; i <= 20; ++i) {
    const Vector3 t = s.EvaluateTangent(i / 20.0);
    EXPECT_NEAR(t.Magnitude(), 1.0f, 1e-5f) << i;
  }
}

}  // namespace
