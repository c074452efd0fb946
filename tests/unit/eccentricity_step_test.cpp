// The arc tool's eccentricity steps, held in single precision.
#include <gtest/gtest.h>

#include "tools/arc_tool.h"

namespace {

using tools::EccentricityStep;

// Up walks every hundredth from 0 to 9 exactly, then wraps to 0.
TEST(EccentricityStep, UpStepsByExactlyAHundredth) {
  float a = 0;
  for (int k = 1; k <= 900; ++k) {
    a = EccentricityStep(a, 1);
    ASSERT_EQ(a, static_cast<float>(k / 100.0)) << k;
  }
  EXPECT_EQ(EccentricityStep(a, 1), 0.0f);
}

TEST(EccentricityStep, DownLosesAHundredthNowAndThen) {
  float a = 0.78f;
  for (float want : {0.76f, 0.75f, 0.74f, 0.73f, 0.72f, 0.71f, 0.69f}) {
    a = EccentricityStep(a, -1);
    EXPECT_EQ(a, want);
  }
  EXPECT_EQ(EccentricityStep(0.0f, -1), 9.0f);
  EXPECT_EQ(EccentricityStep(0.01f, -1), 0.0f);
  // A typed value is cut to hundredths by the first step.
  EXPECT_EQ(EccentricityStep(1.234f, 1), 1.24f);
  EXPECT_EQ(EccentricityStep(1.234f, -1), 1.22f);
}

// Down from 9 never leaves the range and comes back to 9 through the wrap.
TEST(EccentricityStep, DownStaysInRange) {
  float a = 9;
  int steps = 0;
  do {
    a = EccentricityStep(a, -1);
    ASSERT_GE(a, 0.0f);
    ASSERT_LE(a, 9.0f);
    ASSERT_LT(++steps, 1000);
  } while (a != 9.0f);
}

}  // namespace
