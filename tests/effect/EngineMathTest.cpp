// The engine's own sine, cosine and power against the C library's, and the properties the engine
// relies on: exact values where the C library is exact, the same bits in one lane and in two.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "effect/EngineMath.h"

namespace {

std::vector<double> Arguments(double low, double high, int count, unsigned seed) {
  std::mt19937_64 generator(seed);
  std::uniform_real_distribution<double> argument(low, high);
  std::vector<double> values(count);
  for (double& x : values) x = argument(generator);
  return values;
}

/// The C library's sine and cosine in its extended precision.
double ExactSin(double x) { return static_cast<double>(std::sin(static_cast<long double>(x))); }
double ExactCos(double x) { return static_cast<double>(std::cos(static_cast<long double>(x))); }

TEST(EngineMathTest, SineAndCosineFollowTheCLibraryWithinAUnitInTheLastPlace) {
  // Absolute error against the magnitude 1 of the functions' range, over ranges the engine uses
  // (pan angles, LFO phases, the drift's position, the drive's squared samples). Up to 1.5e6 the
  // tolerance is the C library's own: the x87 unit that the Windows libraries use reduces by a
  // 66-bit π and is off by up to 2e-15 there (the engine's sine stays within 4e-16 of glibc's).
  struct Range { double low, high, tolerance; };
  const Range ranges[] = {{-1.0, 1.0, 2.3e-16}, {-7.0, 7.0, 2.3e-16}, {-400.0, 400.0, 2.3e-16},
                          {-1.5e6, 1.5e6, 2.5e-15}};
  for (const Range& r : ranges) {
    SCOPED_TRACE(testing::Message() << r.low << ".." << r.high);
    double worst = 0.0;
    for (double x : Arguments(r.low, r.high, 200000, 7)) {
      worst = std::max(worst, std::fabs(Sine(x) - ExactSin(x)));
      worst = std::max(worst, std::fabs(Cosine(x) - ExactCos(x)));
    }
    EXPECT_LE(worst, r.tolerance);
  }
}

TEST(EngineMathTest, SmallSinesKeepTheirRelativeAccuracy) {
  for (double x : Arguments(-1e-3, 1e-3, 100000, 8)) {
    ASSERT_NEAR(Sine(x), std::sin(x), 2.3e-16 * std::fabs(std::sin(x))) << x;
  }
  EXPECT_EQ(Sine(0.0), 0.0);
  EXPECT_EQ(Cosine(0.0), 1.0);
}

TEST(EngineMathTest, HugeAndNonFiniteArguments) {
  // Beyond the reduction's range the result is still a sine of the argument, as close as the
  // argument's own rounding allows.
  for (double x : {2e6, -3.7e7, 1e10, 4.5e15}) {
    SCOPED_TRACE(x);
    const double ulp = std::fabs(std::nextafter(x, 2.0 * x) - x);
    EXPECT_NEAR(Sine(x), std::sin(x), std::max(1e-9, ulp));
    EXPECT_NEAR(Sine(x) * Sine(x) + Cosine(x) * Cosine(x), 1.0, 1e-15);
  }
  EXPECT_TRUE(std::isnan(Sine(std::numeric_limits<double>::infinity())));
  EXPECT_TRUE(std::isnan(Sine(std::numeric_limits<double>::quiet_NaN())));
}

TEST(EngineMathTest, PowerFollowsTheCLibraryForDelayTimesAndTheirExponents) {
  // Delay times from a millisecond to four minutes, exponents from the modulations and the offset.
  const std::vector<double> bases = Arguments(0.001, 240.0, 20000, 9);
  // Against the C library's extended precision rounded once, the correctly rounded power nearly
  // always: the engine's power is within a unit in the last place, and correctly rounded in
  // about 98.5 % of these cases (the C library's own double power in 99.9 %).
  const std::vector<double> exponents = Arguments(0.5, 2.0, 20000, 10);
  double worst = 0.0;
  int otherwiseRounded = 0;
  for (size_t i = 0; i < bases.size(); ++i) {
    const double expected = static_cast<double>(
        std::pow(static_cast<long double>(bases[i]), static_cast<long double>(exponents[i])));
    const double power = Power(bases[i], exponents[i]);
    worst = std::max(worst, std::fabs(power - expected) / expected);
    if (power != expected) ++otherwiseRounded;
  }
  EXPECT_LE(worst, 2.3e-16);
  EXPECT_LE(otherwiseRounded, 400);
  EXPECT_EQ(Power(0.2, 1.0), 0.2);
  EXPECT_EQ(Power(1.0, 1.37), 1.0);
  EXPECT_EQ(Power(0.0, 1.2), 0.0);
}

TEST(EngineMathTest, BothLanesGiveTheBitsOfOneValueAtATime) {
  // Sines inside and outside the range that needs no reduction, in one pair (the short path is
  // taken only when both lanes are inside); powers near 1 and far from it.
  const std::vector<double> x = Arguments(-50.0, 50.0, 1000, 11);
  const std::vector<double> exponents = Arguments(0.6, 1.4, 1000, 12);
  for (size_t i = 0; i + 1 < x.size(); i += 2) {
    SCOPED_TRACE(i);
    alignas(16) double sines[2], powers[2];
    _mm_store_pd(sines, SineTwo(_mm_set_pd(x[i + 1], 0.01 * x[i])));
    ASSERT_EQ(sines[0], Sine(0.01 * x[i]));
    ASSERT_EQ(sines[1], Sine(x[i + 1]));
    const double base0 = std::fabs(x[i]) + 0.001, base1 = std::fabs(x[i + 1]) + 0.001;
    // Lane 0 near 1 every other pair, lane 1 anywhere.
    const double exponent0 = i % 4 == 0 ? 1.0 + (exponents[i] - 1.0) * 1e-3 : exponents[i];
    const double exponent1 = exponents[i + 1];
    _mm_store_pd(powers, PowerTwo(_mm_set_pd(base1, base0), _mm_set_pd(exponent1, exponent0)));
    ASSERT_EQ(powers[0], Power(base0, exponent0));
    ASSERT_EQ(powers[1], Power(base1, exponent1));
  }
}

TEST(EngineMathTest, TheSineOfASlowArgumentGivesTheBitsOfTheSine) {
  // Pairs in one quadrant (either kernel), pairs across the edge between two quadrants, where the
  // lanes take different kernels, and pairs far apart.
  const std::vector<double> x = Arguments(-30.0, 30.0, 3000, 13);
  const double quarterTurn = 2.0 * std::acos(0.0) / 2.0;
  for (size_t i = 0; i < x.size(); ++i) {
    SCOPED_TRACE(x[i]);
    const double edge = (std::round(x[i] / quarterTurn) + 0.5) * quarterTurn;
    __m128d pair = _mm_set_pd(x[i] + 1e-9, x[i]);
    if (i % 3 == 1) pair = _mm_set_pd(edge + 1e-9, edge - 1e-9);
    if (i % 3 == 2) pair = _mm_set_pd(x[(i * 7) % x.size()], x[i]);
    alignas(16) double slow[2], usual[2];
    _mm_store_pd(slow, SineTwoOfSlowArgument(pair));
    _mm_store_pd(usual, SineTwo(pair));
    ASSERT_EQ(slow[0], usual[0]);
    ASSERT_EQ(slow[1], usual[1]);
  }
}

TEST(EngineMathTest, PowersOfSmallGrowthAreNearlyAlwaysCorrectlyRounded) {
  // The modulations' usual depths: exponents within 0.002 of 1 on delay times.
  const std::vector<double> bases = Arguments(0.001, 240.0, 20000, 13);
  const std::vector<double> excesses = Arguments(-0.002, 0.002, 20000, 14);
  int otherwiseRounded = 0;
  for (size_t i = 0; i < bases.size(); ++i) {
    const double exponent = 1.0 + excesses[i];
    const double expected = static_cast<double>(
        std::pow(static_cast<long double>(bases[i]), static_cast<long double>(exponent)));
    const double power = Power(bases[i], exponent);
    ASSERT_LE(std::fabs(power - expected), 2.3e-16 * expected) << bases[i] << " " << exponent;
    if (power != expected) ++otherwiseRounded;
  }
  EXPECT_LE(otherwiseRounded, 100);
}

}  // namespace
