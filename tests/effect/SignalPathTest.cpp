// The signal path as a host hears it: echoes, their timing, the stereo modes, ducking and drive,
// through the effect record's processing callbacks.
#include <gtest/gtest.h>

#include <cmath>

#include "HostedDelay.h"
#include "effect/DualFilter.h"

namespace enginetest {
namespace {

constexpr double kDt = 1.0 / 44100.0;

/// A plain delay: no feedback, no drift, no drive, the low-pass open (its coefficient is 1 at
/// 44100 Hz), dry off, wet 1.
void MakePlain(HostedDelay& fx, double seconds) {
  fx.Restore({{kDelayTime, seconds}, {kFeedbackAmount, 0.0}, {kDriftAmount, 0.0},
              {kDriveAmount, 0.0}, {kLowPassCutoff, 1.0}, {kDryVolume, 0.0}, {kWetVolume, 1.0}});
}

template <typename Kernel>
std::vector<double> FeedbackFiltered(const std::vector<double>& signal, double lowCutoff,
                                     double highCutoff, double dt) {
  DualFilter<Kernel> lowPass, highPass;
  std::vector<double> out;
  for (double x : signal) {
    double l = x, r = x;
    lowPass.Process(dt, l, r, lowCutoff, &l, &r, FilterResponse::LowPass);
    highPass.Process(dt, l, r, highCutoff, &l, &r, FilterResponse::HighPass);
    out.push_back(l);
  }
  return out;
}

template <typename Kernel>
void ExpectImpulseComesBackShapedBy(int kind) {
  SCOPED_TRACE(kind);
  HostedDelay fx;
  // The defaults but for the feedback, the drift and the drive: dry 1, wet 0.5.
  fx.Restore({{kDelayTime, 0.1}, {kFeedbackAmount, 0.0}, {kDriftAmount, 0.0}, {kDriveAmount, 0.0},
              {kFilterMode, static_cast<double>(kind)}});
  const int d = 4410;
  // The filter crossfade runs on silence, so the echo meets the new kind alone.
  fx.Idle(1000);
  const Stereo out = fx.Process(Impulses(d + 600, {0}, {0}));
  EXPECT_EQ(out.left[0], 1.0);
  for (int i = 1; i < d; ++i) ASSERT_EQ(out.left[i], 0.0) << i;
  std::vector<double> echo(600, 0.0);
  echo[0] = 1.0;
  const std::vector<double> shaped = FeedbackFiltered<Kernel>(echo, 0.75, 0.001, kDt);
  for (int k = 0; k < 600; ++k) {
    ASSERT_EQ(out.left[d + k], static_cast<float>(0.5 * shaped[k])) << k;
    ASSERT_EQ(out.right[d + k], out.left[d + k]) << k;
  }
}

TEST(SignalPathTest, AnImpulseComesBackOnceAfterTheDelayShapedByTheFeedbackFilters) {
  ExpectImpulseComesBackShapedBy<OnePoleFilter>(kFilterOnePole);
  ExpectImpulseComesBackShapedBy<TwoPoleFilter>(kFilterTwoPole);
  ExpectImpulseComesBackShapedBy<FourPoleFilter>(kFilterFourPole);
  ExpectImpulseComesBackShapedBy<StateVariableFilter>(kFilterStateVariable);
}

TEST(SignalPathTest, NoteValuesFollowTheHostTempo) {
  struct Case { double rate; double tempo; int note; int samples; };
  const Case cases[] = {
    {44100, 120, kSyncQuarter, 22050},
    {48000, 120, kSyncWhole, 96000},          {48000, 120, kSyncHalfDotted, 72000},
    {48000, 120, kSyncHalf, 48000},           {48000, 120, kSyncQuarterDotted, 36000},
    {48000, 120, kSyncQuarter, 24000},        {48000, 120, kSyncEighthDotted, 18000},
    {48000, 120, kSyncEighth, 12000},         {48000, 120, kSyncSixteenthDotted, 9000},
    {48000, 120, kSyncSixteenth, 6000},       {48000, 120, kSyncThirtySecondDotted, 4500},
    {48000, 120, kSyncThirtySecond, 3000},    {48000, 120, kSyncSixtyFourthDotted, 2250},
    {48000, 120, kSyncSixtyFourth, 1500},
    {48000, 80, kSyncHalfTriplet, 48000},     {48000, 80, kSyncQuarterTriplet, 24000},
    {48000, 80, kSyncEighthTriplet, 12000},   {48000, 80, kSyncSixteenthTriplet, 6000},
    {48000, 80, kSyncThirtySecondTriplet, 3000}, {48000, 80, kSyncSixtyFourthTriplet, 1500},
    // No tempo (0, no valid flag, or no musical tempo): the hosts' common default of 120 BPM.
    {44100, 0, kSyncQuarter, 22050},          {44100, NAN, kSyncQuarter, 22050},
    {44100, 0.5, kSyncQuarter, 22050},
    // Longer than the ten-second line: the read wraps, d modulo the line's length.
    {44100, 20, kSyncWhole, 529200 - 441000}, {48000, 20, kSyncWhole, 576000 - 480000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.tempo << " BPM, note " << c.note);
    HostedDelay fx(c.rate, 512, c.tempo);
    MakePlain(fx, 1.7);
    fx.Restore({{kTempoSyncTime, static_cast<double>(c.note)}});
    const Stereo out = fx.Process(Impulses(c.samples + 10, {0}, {0}));
    EXPECT_EQ(FirstAbove(out.left, 0.0), c.samples);
    EXPECT_EQ(FirstAbove(out.right, 0.0), c.samples);
  }
}

TEST(SignalPathTest, ARestartUsesTheTempoOfTheLastProcessingCallWithoutAskingTheHost) {
  HostedDelay fx(44100.0, 512, 90.0);
  MakePlain(fx, 1.7);
  fx.Restore({{kTempoSyncTime, kSyncQuarter}});
  fx.Idle(512);  // processed at 90 BPM: a quarter note is 29400 samples
  // Outside processing the host's transport may say anything, or be gone: it is not asked.
  fx.Host().SetTempo(150.0);
  fx.Host().ForgetCalls();
  fx.Dispatch(effMainsChanged, 0, 0);
  fx.Dispatch(effSetSampleRate, 0, 0, nullptr, 44100.f);
  fx.Dispatch(effSetBlockSize, 0, 512);
  fx.Dispatch(effMainsChanged, 0, 1);
  EXPECT_EQ(fx.Host().CountOf(audioMasterGetTime), 0);
  // The delays were put on the 90 BPM target, so with the tempo constant while processing the
  // echo comes exactly a quarter note later (a target of 150 BPM would glide and come earlier).
  fx.Host().SetTempo(90.0);
  const Stereo out = fx.Process(Impulses(29410, {0}, {0}));
  EXPECT_EQ(FirstAbove(out.left, 0.0), 29400);
  EXPECT_EQ(FirstAbove(out.right, 0.0), 29400);
}

TEST(SignalPathTest, StereoOffsetSpreadsTheDelaysOnTheExponent) {
  struct Case { double seconds, offset, lfo, drift, left, right; };
  const Case cases[] = {
    {0.2, 0.5, 0.0, 0.0, std::pow(0.2, 1.25) * 44100, std::pow(0.2, 0.75) * 44100},
    {0.2, -0.5, 0.0, 0.0, std::pow(0.2, 0.75) * 44100, std::pow(0.2, 1.25) * 44100},
    {1.5, 0.5, 0.0, 0.0, std::pow(1.5, 1.25) * 44100, std::pow(1.5, 0.75) * 44100},
    // One second is untouched by offset, LFO and drift.
    {1.0, 0.5, 0.5, 0.05, 44100, 44100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s, offset " << c.offset);
    HostedDelay fx;
    MakePlain(fx, c.seconds);
    fx.Restore({{kStereoOffset, c.offset}, {kLfoAmount, c.lfo}, {kDriftAmount, c.drift}});
    const int longest = static_cast<int>(std::max(c.left, c.right));
    const Stereo out = fx.Process(Impulses(longest + 10, {0}, {0}));
    const int l = static_cast<int>(std::round(c.left));
    const int r = static_cast<int>(std::round(c.right));
    EXPECT_NEAR(Centroid(out.left, l - 2, l + 2), c.left, 0.02);
    EXPECT_NEAR(Centroid(out.right, r - 2, r + 2), c.right, 0.02);
  }
}

TEST(SignalPathTest, TheDelayGlidesToANewTargetWithATenthOfASecondTimeConstant) {
  // Impulses every 500 samples; the centroid of each echo tells the delay at its time. The delay
  // time moves from 0.1 s to 0.11 s (4410 to 4851 samples) at a block boundary.
  HostedDelay fx;
  MakePlain(fx, 0.1);
  const int period = 500, before = 10000, after = 20000;
  Stereo input(before + after);
  for (int i = 0; i < input.Frames(); i += period) input.left[i] = 1.0;
  Stereo first(before);
  first.left.assign(input.left.begin(), input.left.begin() + before);
  const Stereo out1 = fx.Process(first);
  fx.Restore({{kDelayTime, 0.11}});
  Stereo second(after);
  second.left.assign(input.left.begin() + before, input.left.end());
  const Stereo out2 = fx.Process(second);
  std::vector<double> out(out1.left);
  out.insert(out.end(), out2.left.begin(), out2.left.end());

  bool sawEarly = false, sawTenth = false;
  for (int impulse = 0; impulse + 4860 < before + after; impulse += period) {
    // The echo of this impulse lies 4410..4851 samples later, a stretch shorter than the period.
    int peak = impulse + 4405;
    for (int i = impulse + 4405; i < impulse + 4856; ++i)
      if (std::fabs(out[i]) > std::fabs(out[peak])) peak = i;
    const double centroid = Centroid(out, peak - 2, peak + 2);
    const double delay = centroid - impulse;
    const double elapsed = (centroid - before) / 44100.0;
    if (elapsed < 0) {
      EXPECT_NEAR(delay, 4410.0, 0.02);
      continue;
    }
    const double fraction = (delay - 4410.0) / 441.0;
    EXPECT_NEAR(fraction, 1.0 - std::exp(-10.0 * elapsed), 0.01) << elapsed;
    if (elapsed < 0.012) sawEarly = true;
    if (std::fabs(elapsed - 0.1) < 0.006) {
      sawTenth = true;
      EXPECT_NEAR(fraction, 0.63, 0.02);
    }
  }
  EXPECT_TRUE(sawEarly);
  EXPECT_TRUE(sawTenth);
}

/// Half the sampling rate, on the left only: the high-pass passes it almost untouched.
Stereo AlternatingLeft(int frames) {
  Stereo signal(frames);
  for (int i = 0; i < frames; ++i) signal.left[i] = (i % 2 == 0) ? 1.0 : -1.0;
  return signal;
}

TEST(SignalPathTest, APanModeChangeFadesTheWritesOutSwitchesAtSample441AndFadesBackIn) {
  HostedDelay fx;
  MakePlain(fx, 0.1);
  const int d = 4410;
  fx.Process(AlternatingLeft(d));
  fx.Restore({{kPanMode, kPanPingPong}});  // takes effect at the next sample, k = 0
  const Stereo out = fx.Process(AlternatingLeft(d + 1500));
  const double step = 100.0 / 44100.0;
  for (int k = 0; k < 1500; ++k) {
    SCOPED_TRACE(k);
    // Sample k is written with the fade gain of sample k; its echo returns d samples later.
    const double left = std::fabs(out.left[d + k]);
    const double right = std::fabs(out.right[d + k]);
    if (k < 440) {
      ASSERT_NEAR(left, 1.0 - (k + 1) * step, 0.0015);
      ASSERT_EQ(right, 0.0);
    } else if (k == 440) {
      ASSERT_EQ(right, 0.0);  // the sample of the switch is written with gain 0
    } else {
      ASSERT_NEAR(right, std::min(1.0, (k - 440) * step), 0.0015);
      ASSERT_LT(left, 0.0015);
    }
  }
}

TEST(SignalPathTest, APanModeChangedBackBeforeTheSwitchFadesBackWithoutSwitching) {
  HostedDelay fx;
  MakePlain(fx, 0.1);
  const int d = 4410;
  fx.Process(AlternatingLeft(d));
  fx.Restore({{kPanMode, kPanPingPong}});
  fx.Process(AlternatingLeft(200));
  fx.Restore({{kPanMode, kPanStatic}});
  const Stereo out = fx.Process(AlternatingLeft(d + 600));
  for (int k = 0; k < 600; ++k) ASSERT_EQ(out.right[d - 200 + k], 0.0) << k;
  EXPECT_NEAR(std::fabs(out.left[d - 200 + 599]), 1.0, 0.0015);
}

double Energy(const std::vector<double>& samples, int centre) {
  double sum = 0.0;
  for (int i = centre - 3; i <= centre + 3; ++i) sum += samples[i] * samples[i];
  return sum;
}

TEST(SignalPathTest, PingPongEchoesAlternateSides) {
  HostedDelay fx;
  MakePlain(fx, 0.1);
  fx.Restore({{kPanMode, kPanPingPong}, {kFeedbackAmount, 0.9}});
  fx.Idle(2000);  // the mode fades in on silence
  const int d = 4410;
  const Stereo out = fx.Process(Impulses(5 * d + 10, {0}, {}));
  for (int echo = 1; echo <= 5; ++echo) {
    SCOPED_TRACE(echo);
    const double left = Energy(out.left, echo * d);
    const double right = Energy(out.right, echo * d);
    if (echo % 2 == 1) {
      EXPECT_GT(right, 1000.0 * left);
    } else {
      EXPECT_GT(left, 1000.0 * right);
    }
    EXPECT_GT(left + right, 0.1);
  }
}

TEST(SignalPathTest, StaticModeRotatesTheInputByHalfThePanning) {
  // "Panning" at its maximum π/2 turns a mono input by π/4: all of it lands on the right, √2 as
  // loud.
  HostedDelay fx;
  MakePlain(fx, 0.1);
  fx.Restore({{kPanning, 2.0 * std::acos(0.0) / 2.0}});
  fx.Idle(20000);  // the input angle settles
  const int d = 4410;
  const Stereo out = fx.Process(Impulses(d + 10, {0}, {0}));
  const double highPassed = FeedbackFiltered<OnePoleFilter>({1.0}, 1.0, 0.001, kDt)[0];
  EXPECT_NEAR(out.left[d], 0.0, 1e-6);
  EXPECT_NEAR(out.right[d], std::sqrt(2.0) * highPassed, 1e-6);
}

TEST(SignalPathTest, CircularModeTurnsEachEchoFurther) {
  for (double panning : {0.3, -1.2}) {
    SCOPED_TRACE(panning);
    HostedDelay fx;
    MakePlain(fx, 0.1);
    fx.Restore({{kPanMode, kPanCircular}, {kPanning, panning}, {kFeedbackAmount, 1.0}});
    fx.Idle(20000);  // the fade and the circular angle settle
    const int d = 4410;
    const Stereo out = fx.Process(Impulses(5 * d + 10, {0}, {}));
    for (int echo = 1; echo <= 5; ++echo) {
      SCOPED_TRACE(echo);
      const double angle = std::atan2(out.right[echo * d], out.left[echo * d]);
      EXPECT_NEAR(std::remainder(angle - echo * panning, 2.0 * std::acos(-1.0)), 0.0, 2e-3);
    }
  }
}

TEST(SignalPathTest, DuckingSilencesTheWetOutputWhileTheEchoesCirculate) {
  // Two instances with the same echoes; only one ducks. Drift is off, so they compute alike.
  const int d = 13230;  // 0.3 s
  auto make = [&](HostedDelay& fx, double ducking) {
    MakePlain(fx, 0.3);
    fx.Restore({{kFeedbackAmount, 0.8}, {kDryVolume, 1.0}, {kDuckingAmount, ducking}});
  };
  HostedDelay ducked, open;
  make(ducked, 10.0);
  make(open, 0.0);
  const int burst = 3 * d, total = 7 * 44100;
  Stereo input = Noise(total, 0.5, 5);
  for (int i = burst; i < total; ++i) input.left[i] = input.right[i] = 0.0;
  const Stereo outDucked = ducked.Process(input);
  const Stereo outOpen = open.Process(input);
  int silentWet = 0;
  for (int i = 2000; i < burst; ++i) {
    // Once the envelope exceeds 0.1 the wet gain is exactly 0: the output is the dry input.
    if (outDucked.left[i] == static_cast<float>(input.left[i])) ++silentWet;
  }
  EXPECT_GT(silentWet, (burst - 2000) * 95 / 100);
  // Long after the burst the envelope has decayed: the echoes return, as loud as without ducking.
  const int late = burst + 3 * 44100;
  double energy = 0.0;
  for (int i = late; i < late + 44100; ++i) {
    ASSERT_NEAR(outDucked.left[i], outOpen.left[i], 1e-4 * std::fabs(outOpen.left[i]) + 1e-9);
    energy += outOpen.left[i] * outOpen.left[i];
  }
  EXPECT_GT(energy, 1.0);
}

TEST(SignalPathTest, DriveLeavesSilenceExactlySilent) {
  HostedDelay fx;
  fx.Restore({{kDriveAmount, 10.0}, {kDriveIterations, 16}, {kDriveMix, 1.0},
              {kDriveFilterCutoff, 0.3}, {kFeedbackAmount, 1.0}});
  const Stereo out = fx.Process(Stereo(44100));
  for (int i = 0; i < out.Frames(); ++i) ASSERT_EQ(out.left[i], 0.0);
}

TEST(SignalPathTest, DriveMixZeroLeavesOnlyTheDriveFilter) {
  // With mix 0 each pass is (D x) / D and the drive filter's coefficient is 1: nearly transparent.
  HostedDelay driven, plain;
  for (HostedDelay* fx : {&driven, &plain}) {
    MakePlain(*fx, 0.05);
    fx->Restore({{kFeedbackAmount, 0.7}, {kDryVolume, 0.0}});
  }
  driven.Restore({{kDriveAmount, 7.3}, {kDriveMix, 0.0}, {kDriveIterations, 16},
                  {kDriveFilterCutoff, 1.0}});
  const Stereo input = Noise(20000, 0.5, 9);
  const Stereo a = driven.ProcessDouble(input);
  const Stereo b = plain.ProcessDouble(input);
  for (int i = 0; i < input.Frames(); ++i) ASSERT_NEAR(a.left[i], b.left[i], 1e-12) << i;
}

TEST(SignalPathTest, SixteenDrivePassesColourMoreThanOneAndStayBounded) {
  auto run = [](int passes) {
    HostedDelay fx;
    MakePlain(fx, 0.05);
    fx.Restore({{kFeedbackAmount, 1.0}, {kDriveAmount, 3.0}, {kDriveIterations, static_cast<double>(passes)},
                {kDriveFilterCutoff, 0.8}});
    return fx.ProcessDouble(Noise(3 * 44100, 1.0, 13));
  };
  const Stereo one = run(1);
  const Stereo sixteen = run(16);
  double difference = 0.0;
  for (int i = 0; i < one.Frames(); ++i) {
    ASSERT_TRUE(std::isfinite(sixteen.left[i]) && std::isfinite(sixteen.right[i]));
    ASSERT_LT(std::fabs(sixteen.left[i]), 100.0);
    difference += std::fabs(one.left[i] - sixteen.left[i]);
  }
  EXPECT_GT(difference / one.Frames(), 1e-3);
}

TEST(SignalPathTest, AnEchoCrossesTheEndOfTheLine) {
  HostedDelay fx;
  MakePlain(fx, 0.1);
  fx.Idle(441000 - 100);
  const Stereo out = fx.Process(Impulses(4510, {0}, {}));
  EXPECT_EQ(FirstAbove(out.left, 0.0), 4410);
  EXPECT_EQ(out.left[4410], static_cast<float>(FeedbackFiltered<OnePoleFilter>({1.0}, 1.0, 0.001, kDt)[0]));
}

TEST(SignalPathTest, ZeroFramesChangeNothing) {
  HostedDelay fx;
  MakePlain(fx, 0.1);
  float* none[2] = {nullptr, nullptr};
  fx.Effect()->processReplacing(fx.Effect(), none, none, 0);
  const Stereo out = fx.Process(Impulses(4420, {0}, {}));
  EXPECT_EQ(FirstAbove(out.left, 0.0), 4410);
}

}  // namespace
}  // namespace enginetest
