#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effect/DelayLine.h"

namespace {

DelayLine RampLine(int length) {
  DelayLine line;
  EXPECT_TRUE(line.Resize(length));
  for (int i = 0; i < length; ++i) line.Store(i, 0.25 * i - 3.0);
  return line;
}

TEST(DelayLineTest, ResizeFillsWithZeros) {
  DelayLine line;
  ASSERT_TRUE(line.Resize(100));
  line.Store(7, 3.5);
  ASSERT_TRUE(line.Resize(50));
  EXPECT_EQ(line.Length(), 50);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(line.Read(i), 0.0);
  EXPECT_FALSE(line.Resize(-1));
  EXPECT_EQ(line.Length(), 0);
}

TEST(DelayLineTest, WrapIndexLandsEveryPositionInsideTheLine) {
  struct Case { double position; int length; int index; };
  const Case cases[] = {
    {0, 10, 0},          {9, 10, 9},            {10, 10, 0},          {23, 10, 3},
    {-1, 10, 9},         {-10, 10, 0},          {-11, 10, 9},         {-2147483648.0, 10, 2},
    {2147483647.0, 10, 7}, {3e10, 441000, static_cast<int>(std::fmod(3e10, 441000))},
    {-3e10, 441000, 441000 - static_cast<int>(std::fmod(3e10, 441000))},
    {1e300, 7, static_cast<int>(std::fmod(1e300, 7))}, {NAN, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(WrapIndex(c.position, c.length), c.index);
  }
}

TEST(DelayLineTest, AWholeNumberedPositionReadsTheStoredSampleRoundedTo32Bits) {
  DelayLine line;
  ASSERT_TRUE(line.Resize(16));
  for (int i = 0; i < 16; ++i) line.Store(i, 0.1 * i + 1e-9);
  for (double position : {0.0, 5.0, 15.0, 16.0, -1.0, -17.0, 1e11}) {
    SCOPED_TRACE(position);
    const int index = WrapIndex(position, 16);
    EXPECT_EQ(line.Read(position), static_cast<float>(0.1 * index + 1e-9));
  }
}

TEST(DelayLineTest, InterpolationFollowsAStraightLineBetweenSamples) {
  // The third-order interpolation reproduces linear data exactly, up to single precision.
  const DelayLine line = RampLine(64);
  for (double position = 2.0; position < 60.0; position += 0.37) {
    SCOPED_TRACE(position);
    EXPECT_NEAR(line.Read(position), 0.25 * position - 3.0, 1e-5);
  }
}

TEST(DelayLineTest, InterpolationIsContinuousAcrossWholePositions) {
  DelayLine line;
  ASSERT_TRUE(line.Resize(32));
  for (int i = 0; i < 32; ++i) line.Store(i, std::sin(i * 0.7));
  for (int k = 2; k < 29; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(line.Read(k - 1e-6), line.Read(k), 1e-5);
    EXPECT_NEAR(line.Read(k + 1e-6), line.Read(k), 1e-5);
  }
}

TEST(DelayLineTest, HermiteWeightsSumToOne) {
  // A constant line reads as that constant at every fraction.
  for (float x : {0.0f, 0.1f, 0.5f, 0.9f, 0.999f}) {
    SCOPED_TRACE(x);
    EXPECT_FLOAT_EQ(HermiteInterpolate(2.5f, 2.5f, 2.5f, 2.5f, x), 2.5f);
  }
  EXPECT_EQ(HermiteInterpolate(1.0f, 2.0f, 3.0f, 4.0f, 0.0f), 2.0f);
}

}  // namespace

TEST(DelayLineTest, ReadsNearTheSeamsTakeTheSamePointsAsTheGeneralResidue) {
  // Inside the line and one length before it the indexes follow by comparison; they must be the
  // ones of the residue rule everywhere, at the seams around 0 and the length and beyond them.
  constexpr int kLength = 12;
  DelayLine line;
  ASSERT_TRUE(line.Resize(kLength));
  for (int i = 0; i < kLength; ++i) line.Store(i, std::sin(i * 1.3) + 0.01 * i);
  auto point = [&](double position) {
    return static_cast<float>(line.Read(WrapIndex(position, kLength)));
  };
  for (double position = -3.0 * kLength; position <= 3.0 * kLength; position += 0.25) {
    for (double nudge : {0.0, 1e-9, -1e-9}) {
      const double p = position + nudge;
      SCOPED_TRACE(p);
      const double f = std::floor(p), c = std::ceil(p);
      const float expected = HermiteInterpolate(point(f - 1.0), point(f), point(c),
                                                point(c + 1.0), static_cast<float>(p - f));
      EXPECT_EQ(line.Read(p), expected);
    }
  }
}

TEST(DelayLineTest, ReadingBothLinesFourAtATimeGivesTheValuesOfSingleReads) {
  // Positions everywhere around and beyond both lines (whole and fractional, at the seams, far
  // outside), in pairs of samples whose four reads all lie inside, and pairs where one does not;
  // two lines of different contents, and an odd count so that the last sample is read alone.
  constexpr int kLength = 16;
  DelayLine first, second;
  ASSERT_TRUE(first.Resize(kLength));
  ASSERT_TRUE(second.Resize(kLength));
  for (int i = 0; i < kLength; ++i) {
    first.Store(i, std::sin(i * 0.7) + 0.02 * i);
    second.Store(i, std::cos(i * 1.9) - 0.01 * i);
  }
  std::vector<double> firstPositions, secondPositions;
  for (double position = -2.5 * kLength; position <= 2.5 * kLength; position += 0.125) {
    firstPositions.push_back(position);
    secondPositions.push_back(kLength - 1.0 - position * 0.5);
  }
  firstPositions.push_back(3e9);
  secondPositions.push_back(-1e12);
  firstPositions.push_back(5.5);
  secondPositions.push_back(7.0);
  ASSERT_EQ(firstPositions.size() % 2, 1u);
  const int count = static_cast<int>(firstPositions.size());
  std::vector<double> firstValues(count), secondValues(count);
  DelayLine::ReadBoth(first, second, firstPositions.data(), secondPositions.data(), count,
                      firstValues.data(), secondValues.data());
  for (int k = 0; k < count; ++k) {
    SCOPED_TRACE(testing::Message() << firstPositions[k] << ", " << secondPositions[k]);
    EXPECT_EQ(firstValues[k], first.Read(firstPositions[k]));
    EXPECT_EQ(secondValues[k], second.Read(secondPositions[k]));
  }
}
