// The bound of the feedback loop by its properties: the identity up to the knee, a smooth and
// strictly rising curve above it that stays below the ceiling, odd symmetry.
#include "effect/FeedbackBound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(FeedbackBound, SamplesUpToTheKneePassBitForBit) {
  for (double sample : {0.0, -0.0, 1e-300, 0.5, 1.0, 2.0, 2.9999999999999996, kFeedbackKnee}) {
    SCOPED_TRACE(sample);
    EXPECT_EQ(FeedbackBound(sample), sample);
    EXPECT_EQ(FeedbackBound(-sample), -sample);
  }
  EXPECT_TRUE(std::signbit(FeedbackBound(-0.0)));
}

TEST(FeedbackBound, AboveTheKneeTheCurveRisesSmoothlyTowardTheCeiling) {
  // Slope 1 and no curvature where it leaves the identity: the step just above the knee is the
  // step itself up to third order.
  const double h = 1e-3;
  EXPECT_NEAR(FeedbackBound(kFeedbackKnee + h) - kFeedbackKnee, h, 1e-9);
  double previous = kFeedbackKnee;
  for (double sample = kFeedbackKnee + 1e-3; sample < 1e300; sample *= 1.01) {
    const double bounded = FeedbackBound(sample);
    // Strictly rising as long as double precision can tell the steps apart.
    if (sample < 1e3) {
      ASSERT_GT(bounded, previous) << sample;
    }
    ASSERT_GE(bounded, previous) << sample;
    ASSERT_LE(bounded, kFeedbackCeiling) << sample;
    ASSERT_LT(bounded, sample) << sample;
    ASSERT_EQ(FeedbackBound(-sample), -bounded) << sample;
    previous = bounded;
  }
  // Both forms of the curve meet where they change over (an excess of the range).
  const double changeOver = kFeedbackCeiling;
  EXPECT_NEAR(FeedbackBound(std::nextafter(changeOver, 0.0)), FeedbackBound(changeOver), 1e-15);
}

TEST(FeedbackBound, HugeAndInfiniteSamplesGiveTheCeiling) {
  const double inf = std::numeric_limits<double>::infinity();
  for (double sample : {1e200, std::numeric_limits<double>::max(), inf}) {
    SCOPED_TRACE(sample);
    EXPECT_EQ(FeedbackBound(sample), kFeedbackCeiling);
    EXPECT_EQ(FeedbackBound(-sample), -kFeedbackCeiling);
  }
}

}  // namespace
