// Internal invariants stop a debug build at the cause and cost nothing in a release build.
#include <gtest/gtest.h>

#include "engine/Check.h"
#include "engine/Engine.h"

bool ReleaseCheckEvaluatesItsCondition();  // CheckReleaseProbe.cpp, built with NDEBUG

#ifndef NDEBUG
TEST(CheckDeathTest, AFailedCheckNamesTheConditionAndAborts) {
  int building = 0;
  EXPECT_DEATH(TP_CHECK(building > 0, "EndBuild without a matching BeginBuild"),
               "check failed: building > 0 \\(EndBuild without a matching BeginBuild\\)");
}

TEST(CheckDeathTest, UsingSceneObjectsWithoutAnEngineStopsAtTheCause) {
  EXPECT_DEATH(engine::Engine::Current(), "no engine");
}
#endif

TEST(CheckTest, APassingCheckDoesNothing) {
  int evaluated = 0;
  TP_CHECK(++evaluated == 1, "counts its evaluations");
#ifdef NDEBUG
  EXPECT_EQ(evaluated, 0);
#else
  EXPECT_EQ(evaluated, 1);
#endif
}

TEST(CheckTest, AReleaseBuildDoesNotEvaluateTheCondition) { EXPECT_FALSE(ReleaseCheckEvaluatesItsCondition()); }
