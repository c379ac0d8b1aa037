// What the engine does with what a host should not send: processing before the sample rate is
// known, unusable sample rates, samples that are not numbers, subnormal numbers; and instances
// processing on several threads at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>
#include <xmmintrin.h>

#include "HostedDelay.h"
#include "effect/DenormalGuard.h"
#include "effect/FeedbackBound.h"

namespace enginetest {
namespace {

/// Calls ProcessBlock directly, as the adapter does, for a whole signal in one block.
Stereo ProcessBlockDirectly(IPlugBase& plug, const Stereo& input) {
  Stereo in = input;
  Stereo out(input.Frames());
  double* ins[2] = {in.left.data(), in.right.data()};
  double* outs[2] = {out.left.data(), out.right.data()};
  IPluginLockGuard hold(plug.Lock());
  plug.ProcessBlock(ins, outs, input.Frames());
  return out;
}

void ExpectDryOnly(const Stereo& input, const Stereo& out, double dry) {
  for (int i = 0; i < input.Frames(); ++i) {
    ASSERT_EQ(out.left[i], input.left[i] * dry) << i;
    ASSERT_EQ(out.right[i], input.right[i] * dry) << i;
  }
}

TEST(RobustnessTest, BeforeTheFirstRestartOnlyTheDrySignalPasses) {
  HostedDelay fx(44100.0, 512, 120.0, /*open=*/false);
  fx.Restore({{kDryVolume, 0.5}});
  const Stereo input = Noise(3000, 0.5, 1);
  ExpectDryOnly(input, ProcessBlockDirectly(fx.Plug(), input), 0.5);
  ExpectDryOnly(input, fx.Process(input), 0.5);
}

TEST(RobustnessTest, AnUnusableSampleRateLeavesTheLinesEmptyAndPassesTheDrySignal) {
  const double rates[] = {0.0, -44100.0, std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity(), 1e12, 999.0, 1e-300,
                          768000.5};
  for (double rate : rates) {
    SCOPED_TRACE(rate);
    HostedDelay fx;
    fx.Restore({{kDelayTime, 0.01}, {kDriftAmount, 0.0}});
    fx.Process(Noise(2000, 0.5, 2));  // echoes in the lines
    // The adapter refuses such rates from the host itself; the engine is safe on its own.
    fx.Plug().SetSampleRate(rate);
    fx.Plug().RestartProcessing();
    const Stereo input = Noise(3000, 0.5, 3);
    ExpectDryOnly(input, ProcessBlockDirectly(fx.Plug(), input), 1.0);
    // A usable rate brings the echoes back.
    fx.Plug().SetSampleRate(48000.0);
    fx.Plug().RestartProcessing();
    const Stereo out = fx.Process(Impulses(1000, {0}, {}));
    EXPECT_LT(std::fabs(out.left[479]), 0.1);
    EXPECT_GT(out.left[480], 0.2);
  }
}

TEST(RobustnessTest, TheLimitsOfTheSampleRateAreUsable) {
  for (double rate : {TavroDelay::kMinSampleRate, TavroDelay::kMaxSampleRate}) {
    SCOPED_TRACE(rate);
    HostedDelay fx(rate);
    fx.Restore({{kDelayTime, 0.5}, {kDriftAmount, 0.0}, {kDryVolume, 0.0}});
    const int d = static_cast<int>(0.5 * rate);
    const Stereo out = fx.Process(Impulses(d + 10, {0}, {}));
    EXPECT_EQ(FirstAbove(out.left, 0.0), d);
  }
}

TEST(RobustnessTest, SamplesThatAreNotNumbersCountAsSilence) {
  // The same signal with NaN, infinite and huge samples in it, and with zeros in their place, give
  // the same output: nothing non-finite reaches the lines, the filters or the ducking envelope,
  // which otherwise would never recover (two samples of 1e308 overflow the envelope's level).
  // Drift is off so that two instances compute alike.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  Stereo clean = Noise(30000, 0.5, 4);
  Stereo dirty = clean;
  for (int i : {10, 11, 500, 7000, 7001, 12000}) {
    clean.left[i] = clean.right[i] = 0.0;
    dirty.left[i] = (i % 2) ? nan : inf;
    dirty.right[i] = (i % 2) ? -inf : nan;
  }
  for (int i : {15000, 15001, 20000}) {
    clean.left[i] = clean.right[i] = 0.0;
    dirty.left[i] = dirty.right[i] = (i % 2) ? 1e308 : -1e39;
  }
  for (bool doubles : {true, false}) {
    SCOPED_TRACE(doubles ? "64-bit" : "32-bit");
    HostedDelay a, b;
    for (HostedDelay* fx : {&a, &b}) {
      fx->Restore({{kDriftAmount, 0.0}, {kFeedbackAmount, 0.9}, {kDuckingAmount, 3.0},
                   {kDriveAmount, 2.0}, {kDriveIterations, 4}, {kDelayTime, 0.05}});
    }
    const Stereo fromDirty = doubles ? a.ProcessDouble(dirty) : a.Process(dirty);
    const Stereo fromClean = doubles ? b.ProcessDouble(clean) : b.Process(clean);
    for (int i = 0; i < clean.Frames(); ++i) {
      ASSERT_EQ(fromDirty.left[i], fromClean.left[i]) << i;
      ASSERT_EQ(fromDirty.right[i], fromClean.right[i]) << i;
    }
  }
}

// The largest magnitude of both channels of a signal.
double Peak(const Stereo& signal) {
  double peak = 0.0;
  for (int i = 0; i < signal.Frames(); ++i) {
    peak = std::max({peak, std::fabs(signal.left[i]), std::fabs(signal.right[i])});
  }
  return peak;
}

TEST(RobustnessTest, AFeedbackLoopAboveUnityGainSingsBelowTheCeilingAndDiesAwayOnceLowered) {
  // A feedback of ±1 through a high-pass at 0.5, whose gain exceeds 1 near its cutoff: with the
  // four-pole and state-variable kinds the loop gain exceeds 1, and without its bound the loop grew
  // to the end of the 32-bit range within a fraction of a second and stayed there. Held for three
  // seconds of audio (the soak holds them for a minute), the 32-bit output stays finite and below
  // the ceiling times the wet volume with every filter kind and drive; lowering the feedback lets
  // the loop decay as it would have without the bound.
  struct Case {
    double feedback;
    int filter;
    double drive;
  };
  std::vector<Case> cases;
  for (double feedback : {1.0, -1.0})
    for (int filter : {kFilterOnePole, kFilterTwoPole, kFilterFourPole, kFilterStateVariable})
      for (double drive : {0.0, 10.0}) cases.push_back({feedback, filter, drive});
  constexpr double kWet = 0.5;  // dry 0: the output is the wet signal alone
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "feedback " << c.feedback << ", filter " << c.filter
                                    << ", drive " << c.drive);
    HostedDelay fx;
    fx.Restore({{kFilterMode, static_cast<double>(c.filter)}, {kLowPassCutoff, 1.0},
                {kHighPassCutoff, 0.5}, {kFeedbackAmount, c.feedback}, {kDelayTime, 0.001},
                {kDriveAmount, c.drive}, {kDriveIterations, 16}, {kDriftAmount, 0.0},
                {kDryVolume, 0.0}, {kWetVolume, kWet}});
    fx.Idle(1000);  // the filter crossfade
    double peak = Peak(fx.Process(Noise(4410, 0.5, 20)));
    for (int second = 0; second < 3; ++second) peak = std::max(peak, Peak(fx.Process(Stereo(44100))));
    if (c.drive == 0.0 && (c.filter == kFilterFourPole || c.filter == kFilterStateVariable)) {
      EXPECT_GT(peak, kFeedbackKnee * kWet) << "the loop swelled into the bound";
    }
    EXPECT_LE(peak, kFeedbackCeiling * kWet);

    fx.Restore({{kFeedbackAmount, 0.3 * c.feedback}});
    fx.Idle(22050);
    EXPECT_LT(Peak(fx.Process(Stereo(4410))), 1e-9) << "quiet again half a second later";
  }
}

TEST(RobustnessTest, HugeInputSamplesInsideTheFloatRangePassTheDryPathAndEchoWithinTheBound) {
  // Samples of ±1e30 are audio as far as the engine can tell: the dry path passes them, and their
  // echoes, like any loud echo, stay within the bound of the feedback loop.
  constexpr double kWet = 0.5;
  Stereo input = Noise(8000, 0.5, 8);
  input.left[100] = 1e30;
  input.right[101] = -1e30;
  for (bool doubles : {true, false}) {
    SCOPED_TRACE(doubles ? "64-bit" : "32-bit");
    HostedDelay fx;
    fx.Restore({{kDelayTime, 0.01}, {kFeedbackAmount, 0.9}, {kWetVolume, kWet}, {kDryVolume, 1.0}});
    const Stereo out = doubles ? fx.ProcessDouble(input) : fx.Process(input);
    for (int i = 0; i < out.Frames(); ++i) {
      for (const auto& [in, sample] : {std::pair{input.left[i], out.left[i]}, std::pair{input.right[i], out.right[i]}}) {
        ASSERT_TRUE(std::isfinite(sample)) << i;
        const double limit = std::fabs(in) + kFeedbackCeiling * kWet;
        ASSERT_LE(std::fabs(sample), limit * (1.0 + 1e-6)) << i;
      }
    }
    // The dry path: the wet signal is far below the last digit of such a sample.
    EXPECT_EQ(out.left[100], doubles ? 1e30 : static_cast<float>(1e30));
  }
}

TEST(RobustnessTest, ProcessingRestoresTheCallersFloatingPointMode) {
  HostedDelay fx;
  const unsigned callerMode = _mm_getcsr();
  for (unsigned mode : {callerMode & ~(DenormalGuard::kFlushToZero | DenormalGuard::kDenormalsAreZero),
                        callerMode | DenormalGuard::kFlushToZero}) {
    SCOPED_TRACE(mode);
    _mm_setcsr(mode);
    fx.Process(Noise(600, 0.5, 5));
    fx.ProcessDouble(Noise(600, 0.5, 6));
    EXPECT_EQ(_mm_getcsr(), mode);
  }
  _mm_setcsr(callerMode);
}

TEST(RobustnessTest, SubnormalNumbersAreFlushedWhileProcessing) {
  // A subnormal input sample reads as zero inside the processing call: the dry path multiplies it
  // by 1 and gives 0, where the caller's own arithmetic keeps it.
  const unsigned callerMode = _mm_getcsr();
  _mm_setcsr(callerMode & ~(DenormalGuard::kFlushToZero | DenormalGuard::kDenormalsAreZero));
  HostedDelay fx;
  Stereo input(4);
  input.left[1] = input.right[2] = 1e-310;
  volatile double keep = input.left[1] * 1.0;
  EXPECT_NE(keep, 0.0);
  const Stereo out = fx.ProcessDouble(input);
  EXPECT_EQ(out.left[1], 0.0);
  EXPECT_EQ(out.right[2], 0.0);
  _mm_setcsr(callerMode);
}

TEST(RobustnessTest, TwoInstancesDriftApart) {
  // The drift draws from one sequence for the process: two instances never draw the same numbers.
  HostedDelay a, b;
  for (HostedDelay* fx : {&a, &b}) fx->Restore({{kDriftAmount, 0.05}, {kDriftSpeed, 10.0}});
  const Stereo input = Noise(512, 0.5, 7);
  Stereo outA(0), outB(0);
  for (int block = 0; block < 40; ++block) {
    outA = a.ProcessDouble(input);
    outB = b.ProcessDouble(input);
  }
  int differing = 0;
  for (int i = 0; i < 512; ++i) differing += outA.left[i] != outB.left[i];
  EXPECT_GT(differing, 400);
}

TEST(RobustnessTest, InstancesProcessOnSeveralThreadsAtOnce) {
  // One instance per thread, all drawing drift numbers from the one sequence; ThreadSanitizer
  // builds check that nothing races and nothing waits on another instance.
  constexpr int kThreads = 4;
  std::vector<std::thread> threads;
  std::vector<int> finite(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &finite] {
      HostedDelay fx;
      fx.Dispatch(effSetProgram, 0, 1 + t);
      const Stereo input = Noise(256, 0.5, 10 + t);
      for (int block = 0; block < 60; ++block) {
        const Stereo out = fx.Process(input);
        finite[t] += std::isfinite(out.left[255]) && std::isfinite(out.right[255]);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(finite[t], 60);
}

}  // namespace
}  // namespace enginetest
