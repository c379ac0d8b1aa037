/*
 * Checks the one-pole, two-pole, four-pole and state-variable filters, first each on its own
 * through DualFilter, then behind FilterSwitcher, which crossfades from one kind to another. The
 * typed tests run one body per kernel and look at settled gain, limits of the coefficient,
 * clearing and separation of the channels. Where a faster path exists, such as StepRun or
 * ProcessRunInSeries, its output must equal that of single steps bit for bit, so those tests
 * compare with ASSERT_EQ and not with a tolerance. The switcher tests lean on state: a crossfade
 * moves on only while samples are processed, so the number of samples fed between two SwitchTo
 * calls decides which kinds are settled, cleared or abandoned.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <random>
#include <vector>

#include "effect/DualFilter.h"
#include "effect/FilterSwitcher.h"

namespace {

constexpr double kDt44100 = 1.0 / 44100.0;

// The same count and seed give the same values again, and a test picks different seeds where it
// needs signals that differ.
std::vector<double> Noise(int count, unsigned seed) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<double> sample(-1.0, 1.0);
  std::vector<double> noise(count);
  for (double& x : noise) x = sample(generator);
  return noise;
}

/// Calls process(start, count) over the samples 0 .. frames - 1 in runs of these lengths in turn
/// (single samples, pairs, odd lengths, whole stretches of the engine), each cut short where it
/// would cross one of the sample indexes in cuts.
template <typename Process>
void InRuns(int frames, std::initializer_list<int> cuts, Process process) {
  // One cycle of the nine lengths covers 162 samples, so later cycles begin at other offsets into
  // the signal.
  static const int kRunLengths[] = {1, 2, 7, 64, 3, 33, 1, 1, 50};
  int run = 0;
  for (int start = 0; start < frames; ++run) {
    int end = std::min(frames, start + kRunLengths[run % std::size(kRunLengths)]);
    // Each cut inside the run shortens it further, so the nearest one wins whatever their order,
    // and a run then starts exactly on it. A cut equal to start is passed over, as it would give
    // an empty run and no progress. With a cut at 200, the run of 64 that starts at 172 ends at
    // 200 and not at 236.
    for (int cut : cuts) {
      if (cut > start && cut < end) end = cut;
    }
    process(start, end - start);
    start = end;
  }
}

// Only for the kinds with unit gain: passing the signal through unchanged would fail for the
// state-variable filter, which scales its input by 0.9.
template <typename Kernel>
class PoleFilterTest : public ::testing::Test {};
using PoleKernels = ::testing::Types<OnePoleFilter, TwoPoleFilter, FourPoleFilter>;
TYPED_TEST_SUITE(PoleFilterTest, PoleKernels);

template <typename Kernel>
class AnyFilterTest : public ::testing::Test {};
using AllKernels =
    ::testing::Types<OnePoleFilter, TwoPoleFilter, FourPoleFilter, StateVariableFilter>;
TYPED_TEST_SUITE(AnyFilterTest, AllKernels);

/// The low-pass gain at DC: 1 for the pole kinds; the state-variable kind scales its input by 0.9.
template <typename Kernel> constexpr double kDcGain = 1.0;
template <> constexpr double kDcGain<StateVariableFilter> = 0.9;

TYPED_TEST(AnyFilterTest, HeldInputSettlesAtTheDcGainAndLeavesNoHighPass) {
  struct Case { double dt; double cutoff; };
  const Case cases[] = {{kDt44100, 0.05}, {kDt44100, 0.5}, {kDt44100, 1.0},
                        {1.0 / 96000.0, 0.05}, {1.0 / 22050.0, 0.2}, {1.0 / 8000.0, 0.4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dt " << c.dt << " cutoff " << c.cutoff);
    DualFilter<TypeParam> lowPass;
    DualFilter<TypeParam> highPass;
    // The high-pass outputs start at 1 so that a filter that never wrote them would fail the check
    // for 0.
    double left = 0.0, right = 0.0, highLeft = 1.0, highRight = 1.0;
    for (int i = 0; i < 50000; ++i) {
      lowPass.Process(c.dt, 1.0, -0.5, c.cutoff, &left, &right, FilterResponse::LowPass);
      highPass.Process(c.dt, 1.0, -0.5, c.cutoff, &highLeft, &highRight,
                       FilterResponse::HighPass);
    }
    EXPECT_NEAR(left, kDcGain<TypeParam>, 1e-9);
    // Half the input with the opposite sign shows that each channel settles on its own: -0.5 for
    // the pole kinds, -0.45 for the state-variable one.
    EXPECT_NEAR(right, -0.5 * kDcGain<TypeParam>, 1e-9);
    EXPECT_NEAR(highLeft, 0.0, 1e-9);
    EXPECT_NEAR(highRight, 0.0, 1e-9);
  }
}

TYPED_TEST(PoleFilterTest, CoefficientOnePassesTheSignalThrough) {
  // At 44100 Hz a cutoff of 1 gives the coefficient 1; at half that rate every cutoff from 0.5 up.
  struct Case { double dt; double cutoff; };
  const Case cases[] = {{kDt44100, 1.0}, {2.0 * kDt44100, 0.5}, {2.0 * kDt44100, 0.8},
                        {2.0 * kDt44100, 1.0}};
  const std::vector<double> noise = Noise(256, 7);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dt " << c.dt << " cutoff " << c.cutoff);
    DualFilter<TypeParam> lowPass;
    DualFilter<TypeParam> highPass;
    for (double x : noise) {
      double left = 0.0, right = 0.0, highLeft = 0.0, highRight = 0.0;
      lowPass.Process(c.dt, x, -x, c.cutoff, &left, &right, FilterResponse::LowPass);
      highPass.Process(c.dt, x, -x, c.cutoff, &highLeft, &highRight, FilterResponse::HighPass);
      // The low-pass reproduces the sample at once and the high-pass, being input minus low-pass,
      // has nothing left; the tolerance allows for rounding only.
      EXPECT_NEAR(left, x, 1e-15);
      EXPECT_NEAR(right, -x, 1e-15);
      EXPECT_NEAR(highLeft, 0.0, 1e-15);
      EXPECT_NEAR(highRight, 0.0, 1e-15);
    }
  }
}

TYPED_TEST(PoleFilterTest, ZeroCutoffOrTimeStepFreezesTheState) {
  struct Case { double dt; double cutoff; };
  const Case frozen[] = {{kDt44100, 0.0}, {0.0, 0.7}};
  const std::vector<double> noise = Noise(300, 3);
  for (const Case& c : frozen) {
    SCOPED_TRACE(testing::Message() << "dt " << c.dt << " cutoff " << c.cutoff);
    DualFilter<TypeParam> lowPass;
    DualFilter<TypeParam> highPass;
    double left = 0.0, right = 0.0, highLeft = 0.0, highRight = 0.0;
    // Both filters first take 200 samples of the same signal, so that the state to be frozen is
    // not zero and is the same in the two.
    for (int i = 0; i < 200; ++i) {
      lowPass.Process(kDt44100, noise[i], 0.5, 0.3, &left, &right, FilterResponse::LowPass);
      highPass.Process(kDt44100, noise[i], 0.5, 0.3, &highLeft, &highRight,
                       FilterResponse::HighPass);
    }
    const double heldLeft = left;
    const double heldRight = right;
    for (int i = 200; i < 300; ++i) {
      lowPass.Process(c.dt, noise[i], -noise[i], c.cutoff, &left, &right,
                      FilterResponse::LowPass);
      highPass.Process(c.dt, noise[i], -noise[i], c.cutoff, &highLeft, &highRight,
                       FilterResponse::HighPass);
      // Exact equality: with a zero coefficient the state may not move even by a rounding error,
      // whatever the input does.
      EXPECT_EQ(left, heldLeft);
      EXPECT_EQ(right, heldRight);
      // The high-pass still follows its input, since it subtracts the frozen low-pass state from
      // it. The low-pass filter's held output can stand for that state because both filters had
      // the same history.
      EXPECT_EQ(highLeft, noise[i] - heldLeft);
      EXPECT_EQ(highRight, -noise[i] - heldRight);
    }
  }
}

TEST(StateVariableFilterTest, CoefficientIsLimitedToOne) {
  // A cutoff of 1 at 44100 Hz asks for 1.079; the limit keeps it at 1, so the first step of a unit
  // input is b = 0.9, l = 0.9 + 0.
  EXPECT_EQ(StateVariableCoefficient(2.0 * std::acos(0.0), kDt44100, 1.0), 1.0);
  StateVariableFilter kernel;
  EXPECT_EQ(kernel.Process(kDt44100, 1.0, 1.0, FilterResponse::LowPass), 0.9);
  // A negative cutoff is held at the lower end, 0, and so does not give a negative coefficient.
  EXPECT_EQ(StateVariableCoefficient(2.0 * std::acos(0.0), kDt44100, -0.2), 0.0);
}

TYPED_TEST(AnyFilterTest, ClearBehavesLikeAFreshFilter) {
  const std::vector<double> before = Noise(500, 11);
  const std::vector<double> after = Noise(500, 12);
  for (FilterResponse response : {FilterResponse::LowPass, FilterResponse::HighPass}) {
    SCOPED_TRACE(static_cast<int>(response));
    DualFilter<TypeParam> used;
    DualFilter<TypeParam> fresh;
    double left = 0.0, right = 0.0;
    // The right channel gets a quarter of the left, so the two channels hold different states when
    // Clear is called.
    for (double x : before) used.Process(kDt44100, x, 0.25 * x, 0.4, &left, &right, response);
    used.Clear();
    for (double x : after) {
      double usedLeft = 0.0, usedRight = 0.0, freshLeft = 0.0, freshRight = 0.0;
      used.Process(kDt44100, x, -x, 0.4, &usedLeft, &usedRight, response);
      fresh.Process(kDt44100, x, -x, 0.4, &freshLeft, &freshRight, response);
      // Compared bit for bit, so a remainder of the old state would show even if it were tiny.
      ASSERT_EQ(usedLeft, freshLeft);
      ASSERT_EQ(usedRight, freshRight);
    }
  }
}

TYPED_TEST(AnyFilterTest, ChannelsAreIndependentAndOutputsMayAliasInputs) {
  const std::vector<double> left = Noise(400, 21);
  const std::vector<double> rightA = Noise(400, 22);
  const std::vector<double> rightB = Noise(400, 23);
  DualFilter<TypeParam> withA;
  DualFilter<TypeParam> withB;
  DualFilter<TypeParam> inPlace;
  for (int i = 0; i < 400; ++i) {
    double outLeftA = 0.0, outRightA = 0.0, outLeftB = 0.0, outRightB = 0.0;
    withA.Process(kDt44100, left[i], rightA[i], 0.3, &outLeftA, &outRightA,
                  FilterResponse::HighPass);
    withB.Process(kDt44100, left[i], rightB[i], 0.3, &outLeftB, &outRightB,
                  FilterResponse::HighPass);
    // The two filters share the left input and differ only on the right, so a leak from right to
    // left would separate these outputs.
    ASSERT_EQ(outLeftA, outLeftB);
    double l = left[i];
    double r = rightA[i];
    // The outputs overwrite the variables the inputs came from; the result must still match the
    // filter with separate outputs.
    inPlace.Process(kDt44100, l, r, 0.3, &l, &r, FilterResponse::HighPass);
    ASSERT_EQ(l, outLeftA);
    ASSERT_EQ(r, outRightA);
  }
}

TYPED_TEST(AnyFilterTest, RunsOfBothChannelsInLanesGiveTheirStepsOneSampleAtATime) {
  const std::vector<double> left = Noise(3000, 41);
  const std::vector<double> right = Noise(3000, 42);
  for (FilterResponse response : {FilterResponse::LowPass, FilterResponse::HighPass}) {
    for (double dt : {kDt44100, 1.0 / 96000.0}) {
      SCOPED_TRACE(testing::Message() << "response " << static_cast<int>(response) << ", dt "
                                      << dt);
      // One coefficient serves both ways of stepping, so a difference can come only from the steps
      // themselves.
      const double coefficient = DualFilter<TypeParam>::Coefficient(dt, 0.3);
      DualFilter<TypeParam> lanes;
      std::vector<double> runLeft = left, runRight = right;
      // StepRun works in place, hence the copies above. The 3000 samples take 18 full cycles of
      // run lengths and part of another, whose last run is cut from 33 samples to 7.
      InRuns(static_cast<int>(left.size()), {}, [&](int start, int count) {
        lanes.StepRun(coefficient, &runLeft[start], &runRight[start], count, response);
      });
      DualFilter<TypeParam> channels;
      for (size_t i = 0; i < left.size(); ++i) {
        double l = 0.0, r = 0.0;
        channels.Step(coefficient, left[i], right[i], &l, &r, response);
        ASSERT_EQ(runLeft[i], l) << "left, sample " << i;
        ASSERT_EQ(runRight[i], r) << "right, sample " << i;
      }
    }
  }
}

// ---- FilterSwitcher ----

/// Runs the switcher on a held input until its crossfade ends; returns the samples it took.
int RunUntilSettled(FilterSwitcher& switcher, double input, double dt, double cutoff,
                    double* left = nullptr) {
  int samples = 0;
  // The limit ends the loop should the crossfade never finish, as with a time step of 0. If no
  // crossfade is running, the result is 0 and *left keeps its value.
  while (switcher.IsFading() && samples < 100000) {
    double l = input, r = input;
    switcher.Process(&l, &r, FilterResponse::LowPass, dt, cutoff);
    if (left) *left = l;
    ++samples;
  }
  return samples;
}

// Advances the filters' state and any crossfade, and drops the output.
void Feed(FilterSwitcher& switcher, double input, int samples, double dt, double cutoff) {
  for (int i = 0; i < samples; ++i) {
    double l = input, r = input;
    switcher.Process(&l, &r, FilterResponse::LowPass, dt, cutoff);
  }
}

template <typename Kernel>
void ExpectSwitcherFiltersLike(int kind) {
  SCOPED_TRACE(kind);
  // Silence through the crossfade leaves every filter at zero, as fresh as the reference.
  FilterSwitcher switcher;
  // A new switcher already has kind 0, so for that kind this does nothing and the settling loop
  // below runs zero times.
  switcher.SwitchTo(kind);
  RunUntilSettled(switcher, 0.0, kDt44100, 0.5);
  DualFilter<Kernel> reference;
  for (double x : Noise(300, 31)) {
    double l = x, r = -x;
    switcher.Process(&l, &r, FilterResponse::HighPass, kDt44100, 0.5);
    double expectedLeft = 0.0, expectedRight = 0.0;
    reference.Process(kDt44100, x, -x, 0.5, &expectedLeft, &expectedRight,
                      FilterResponse::HighPass);
    ASSERT_EQ(l, expectedLeft);
    ASSERT_EQ(r, expectedRight);
  }
}

// Ties the kind numbers to the kernels; the other switcher tests use the bare numbers in this
// order.
TEST(FilterSwitcherTest, WithoutCrossfadeTheCurrentKindFiltersInPlace) {
  ExpectSwitcherFiltersLike<OnePoleFilter>(0);
  ExpectSwitcherFiltersLike<TwoPoleFilter>(1);
  ExpectSwitcherFiltersLike<FourPoleFilter>(2);
  ExpectSwitcherFiltersLike<StateVariableFilter>(3);
}

TEST(FilterSwitcherTest, RunsInSeriesGiveBothFiltersStepsOneSampleAtATime) {
  // The engine's feedback filters: a low-pass, then a high-pass on its output, in runs. For every
  // pair of kinds, both crossfade from the one-pole kind at first (the second a little later, so
  // that one, both and neither crossfade in turn), then the first switches on its own, then the
  // second.
  const std::vector<double> left = Noise(4000, 51);
  const std::vector<double> right = Noise(4000, 52);
  const int frames = static_cast<int>(left.size());
  for (double dt : {kDt44100, 1.0 / 96000.0}) {
    const FilterCoefficients low = FilterCoefficients::For(dt, 0.6);
    const FilterCoefficients high = FilterCoefficients::For(dt, 0.05);
    for (int firstKind = 0; firstKind < FilterSwitcher::kKindCount; ++firstKind) {
      for (int secondKind = 0; secondKind < FilterSwitcher::kKindCount; ++secondKind) {
        SCOPED_TRACE(testing::Message() << "dt " << dt << ", kinds " << firstKind << " and "
                                        << secondKind);
        struct Switch { int at; bool first; int kind; };
        // At 44100 Hz a crossfade takes about 441 samples: the first filter fades alone up to 200,
        // both up to about 441, the second alone up to about 641, then neither. At 96000 Hz it
        // takes about 960, which still ends before the next switch. The steps of 1 and 2 modulo 4
        // always name a kind other than the current one, so the later switches do start a
        // crossfade.
        const Switch switches[] = {{0, true, firstKind},
                                   {200, false, secondKind},
                                   {1500, true, (firstKind + 1) % FilterSwitcher::kKindCount},
                                   {2500, false, (secondKind + 2) % FilterSwitcher::kKindCount}};
        const auto switchAt = [&](int at, FilterSwitcher& first, FilterSwitcher& second) {
          for (const Switch& s : switches) {
            if (s.at == at) (s.first ? first : second).SwitchTo(s.kind);
          }
        };

        FilterSwitcher runFirst, runSecond;
        std::vector<double> runLeft = left, runRight = right;
        // The cuts must list every later switch index: switchAt compares for equality, so a run
        // that passed over an index would miss its switch.
        InRuns(frames, {200, 1500, 2500}, [&](int start, int count) {
          switchAt(start, runFirst, runSecond);
          FilterSwitcher::ProcessRunInSeries(runFirst, FilterResponse::LowPass, low, runSecond,
                                             FilterResponse::HighPass, high, &runLeft[start],
                                             &runRight[start], count, dt);
        });

        FilterSwitcher stepFirst, stepSecond;
        for (int i = 0; i < frames; ++i) {
          switchAt(i, stepFirst, stepSecond);
          double l = left[i], r = right[i];
          // The low-pass leaves its result in l and r, which the high-pass then takes as its
          // input.
          stepFirst.Process(&l, &r, FilterResponse::LowPass, dt, low);
          stepSecond.Process(&l, &r, FilterResponse::HighPass, dt, high);
          ASSERT_EQ(runLeft[i], l) << "left, sample " << i;
          ASSERT_EQ(runRight[i], r) << "right, sample " << i;
        }
      }
    }
  }
}

TEST(FilterSwitcherTest, CrossfadeLastsTenMillisecondsOfAudio) {
  for (double rate : {44100.0, 48000.0, 96000.0}) {
    SCOPED_TRACE(rate);
    FilterSwitcher switcher;
    switcher.SwitchTo(1);
    EXPECT_TRUE(switcher.IsFading());
    // The new kind counts as current from the switch on, not from the end of the crossfade.
    EXPECT_EQ(switcher.CurrentKind(), 1);
    const int samples = RunUntilSettled(switcher, 0.0, 1.0 / rate, 0.5);
    // 441, 480 and 960 samples; the margin of one is for rounding in the summed position.
    EXPECT_NEAR(samples, rate / 100.0, 1.0);
    // The position ends on exactly 1, without overshoot, so the old kind's weight is exactly 0.
    EXPECT_EQ(switcher.FadePosition(), 1.0);
  }
}

/// Leaves the switcher crossfading from kind from to kind to, both settled on a held input. A
/// completed crossfade clears the kind it faded out, but a kind abandoned by a second switch keeps
/// its state, so the two kinds are settled by switching through a third one.
void StartSettledCrossfade(FilterSwitcher& switcher, int from, int to, int other, double input,
                           double cutoff) {
  switcher.SwitchTo(from);
  Feed(switcher, input, 20000, kDt44100, cutoff);
  switcher.SwitchTo(to);
  // 400 samples must stay below the 441 of a whole crossfade. The next switch then abandons kind
  // from while it is fading, and it keeps its state; at 441 it would have been cleared.
  Feed(switcher, input, 400, kDt44100, cutoff);
  // No samples pass between these three switches, so both settled kinds stay as they are, other
  // processes nothing, and the last switch starts a new crossfade at position 0.
  switcher.SwitchTo(other);
  switcher.SwitchTo(from);
  switcher.SwitchTo(to);
}

TEST(FilterSwitcherTest, CrossfadeWeightsAreLinearAndSumToOne) {
  // Settled on a held input the state-variable low-pass gives 0.9 and the one-pole 1, so the
  // crossfaded output is (1 - p) * 0.9 + p * 1, p rising by 100 * dt per sample, advanced first.
  FilterSwitcher switcher;
  StartSettledCrossfade(switcher, 3, 0, 1, 1.0, 0.5);
  int sample = 0;
  while (switcher.IsFading()) {
    double l = 1.0, r = 1.0;
    switcher.Process(&l, &r, FilterResponse::LowPass, kDt44100, 0.5);
    ++sample;
    const double p = switcher.FadePosition();
    EXPECT_NEAR(p, std::min(1.0, sample * 100.0 * kDt44100), 1e-12);
    // After the first sample p is 100 / 44100 = 0.00227 and the output 0.90023.
    EXPECT_NEAR(l, (1.0 - p) * 0.9 + p * 1.0, 1e-9);
    EXPECT_EQ(r, l);
  }
  EXPECT_NEAR(sample, 441, 1);
}

TEST(FilterSwitcherTest, KindsOfEqualGainCrossfadeWithoutAStep) {
  struct Case { int from, to, other; };
  // Only pole kinds are faded, since all of them settle at the input. Kind 3, with its gain of
  // 0.9, serves just as the third kind, which is never heard.
  for (const Case& c : {Case{2, 1, 0}, Case{0, 2, 3}, Case{1, 0, 2}}) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
    FilterSwitcher switcher;
    StartSettledCrossfade(switcher, c.from, c.to, c.other, 0.75, 0.3);
    while (switcher.IsFading()) {
      double l = 0.75, r = 0.75;
      switcher.Process(&l, &r, FilterResponse::LowPass, kDt44100, 0.3);
      ASSERT_NEAR(l, 0.75, 1e-12);
      ASSERT_NEAR(r, 0.75, 1e-12);
    }
  }
}

TEST(FilterSwitcherTest, SwitchingToTheCurrentKindDoesNothing) {
  struct Case { const char* name; bool fadingFirst; };
  for (const Case& c : {Case{"idle", false}, Case{"during a crossfade", true}}) {
    SCOPED_TRACE(c.name);
    FilterSwitcher switcher;
    if (c.fadingFirst) {
      switcher.SwitchTo(2);
      Feed(switcher, 0.5, 100, kDt44100, 0.5);
    }
    // In the second case the position is about 100 / 441 = 0.23, so a restarted crossfade would
    // show as a drop to 0.
    const int kind = switcher.CurrentKind();
    const bool fading = switcher.IsFading();
    const double position = switcher.FadePosition();
    switcher.SwitchTo(kind);
    EXPECT_EQ(switcher.CurrentKind(), kind);
    EXPECT_EQ(switcher.IsFading(), fading);
    EXPECT_EQ(switcher.FadePosition(), position);
  }
}

TEST(FilterSwitcherTest, KindsOutsideTheFourAreIgnored) {
  FilterSwitcher switcher;
  for (int kind : {-1, 4, 1000}) {
    SCOPED_TRACE(kind);
    switcher.SwitchTo(kind);
    EXPECT_EQ(switcher.CurrentKind(), 0);
    EXPECT_FALSE(switcher.IsFading());
  }
}

TEST(FilterSwitcherTest, TheKindFadedOutIsClearedAndStillRunsOnceWithWeightZero) {
  // A slow one-pole (coefficient 0.001) settled at 1 fades out. If it were not cleared at the end
  // of the crossfade it would come back at 1; cleared and run once more it restarts from one step.
  const double cutoff = 0.001;
  FilterSwitcher switcher;
  Feed(switcher, 1.0, 40000, kDt44100, cutoff);
  switcher.SwitchTo(3);
  RunUntilSettled(switcher, 1.0, kDt44100, cutoff);
  DualFilter<OnePoleFilter> expected;
  double expectedLeft = 0.0, expectedRight = 0.0;
  // This single step stands for the run with weight zero that the one-pole makes after being
  // cleared, on the last sample of its fade-out.
  expected.Process(kDt44100, 1.0, 1.0, cutoff, &expectedLeft, &expectedRight,
                   FilterResponse::LowPass);
  Feed(switcher, 1.0, 1000, kDt44100, cutoff);  // the one-pole is not selected: it stays frozen
  switcher.SwitchTo(0);
  double left = 0.0;
  while (switcher.IsFading()) {
    double l = 1.0, r = 1.0;
    switcher.Process(&l, &r, FilterResponse::LowPass, kDt44100, cutoff);
    expected.Process(kDt44100, 1.0, 1.0, cutoff, &expectedLeft, &expectedRight,
                     FilterResponse::LowPass);
    left = l;
  }
  // On the last sample the one-pole has the full weight, so the output is its state alone. Some
  // 442 steps from zero give about 1 - 0.999^442 = 0.36; a state that had not been cleared would
  // give 1.
  EXPECT_EQ(left, expectedLeft);
  EXPECT_LT(left, 0.5);
}

TEST(FilterSwitcherTest, ASwitchDuringACrossfadeAbandonsTheFadingKindWithoutClearingIt) {
  const double cutoff = 0.001;
  FilterSwitcher switcher;
  Feed(switcher, 1.0, 40000, kDt44100, cutoff);  // the one-pole settles at 1
  switcher.SwitchTo(1);
  // Fewer than 441 samples, so the one-pole is still fading out when the next switch comes.
  Feed(switcher, 1.0, 200, kDt44100, cutoff);
  switcher.SwitchTo(2);
  EXPECT_TRUE(switcher.IsFading());
  EXPECT_EQ(switcher.FadePosition(), 0.0);
  EXPECT_EQ(switcher.CurrentKind(), 2);
  RunUntilSettled(switcher, 1.0, kDt44100, cutoff);
  // Back to the abandoned one-pole: it kept its settled state.
  switcher.SwitchTo(0);
  double left = 0.0;
  // The last sample written to left is the one-pole alone. Had it been cleared, it would have
  // reached only about 0.36 by then.
  RunUntilSettled(switcher, 1.0, kDt44100, cutoff, &left);
  EXPECT_NEAR(left, 1.0, 1e-6);
}

}  // namespace
