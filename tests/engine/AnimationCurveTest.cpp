/*
 * Evaluates curves on, between and outside their keys from one table of times and expected values.
 */
#include <gtest/gtest.h>

#include "engine/AnimationCurve.h"

namespace engine {
namespace {

TEST(AnimationCurveTest, HitsItsKeysHoldsOutsideThemAndLinearIsAStraightLine) {
  struct Case {
    const char* name;
    AnimationCurve curve;
    float time;
    float value;
  };
  // The value climbs 10 over the 2 units from time 1 to 3, so 5 per unit: time 1.5 gives 2.5.
  const AnimationCurve linear = AnimationCurve::Linear(1.0f, 0.0f, 3.0f, 10.0f);
  // The expected values fit 3t² - 2t³: at 0.1 that is 0.03 - 0.002 = 0.028, well below the 0.1 of
  // a straight line.
  const AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  const Case cases[] = {
      {"linear start", linear, 1.0f, 0.0f},      {"linear end", linear, 3.0f, 10.0f},
      {"linear middle", linear, 2.0f, 5.0f},     {"linear quarter", linear, 1.5f, 2.5f},
      {"before the keys", linear, -4.0f, 0.0f},  {"after the keys", linear, 9.0f, 10.0f},
      {"ease start", ease, 0.0f, 0.0f},          {"ease end", ease, 1.0f, 1.0f},
      {"ease middle", ease, 0.5f, 0.5f},         {"ease slow start", ease, 0.1f, 0.028f},
      {"no keys", AnimationCurve{}, 0.5f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.curve.Evaluate(c.time), c.value, 1e-5f);
  }
}

}  // namespace
}  // namespace engine
