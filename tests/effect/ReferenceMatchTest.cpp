// The engine's output against an independent per-sample evaluation of its description: bit for
// bit when the evaluation takes the engine's own sines and powers (every factory preset, a worst
// case, each modulator alone and both, at 44.1, 48 and 96 kHz, parameter changes between blocks,
// blocks of any size, both processing paths, and the host's tempo asked once per processing call
// instead of once per sample), and within a stated tolerance of the evaluation with the C
// library's, over ten seconds of every preset, the worst case and random settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "HostedDelay.h"
#include "ReferenceDelay.h"
#include "core/IParameter.h"
#include "effect/DenormalGuard.h"
#include "effect/DriftRandom.h"

namespace enginetest {
namespace {

struct Change {
  int at;  // sample index, at a block boundary of the engine
  IPresetValue value;
};

struct Scenario {
  const char* name;
  int preset;  // loaded with effSetProgram; -1 keeps the defaults
  std::vector<IPresetValue> values;
  std::vector<Change> changes;
  double sampleRate = 44100.0;
};

/// Every modulation, a crossfade of the filter kinds, the circular mode and ducking, and changes
/// that switch the kind again, the pan mode, the tempo sync and the offset.
std::vector<IPresetValue> WorstCaseValues() {
  return {{kFilterMode, kFilterStateVariable}, {kDriveAmount, 4.0}, {kDriveIterations, 16},
          {kDriveFilterCutoff, 0.6}, {kLfoAmount, 0.3}, {kDriftAmount, 0.02}, {kStereoOffset, 0.3},
          {kDuckingAmount, 2.0}, {kPanMode, kPanCircular}, {kPanning, 0.7},
          {kFeedbackAmount, 0.95}};
}
std::vector<Change> WorstCaseChanges() {
  return {{20000, {kFilterMode, kFilterTwoPole}},
          {20200, {kFilterMode, kFilterStateVariable}},
          {40000, {kPanMode, kPanPingPong}},
          {41000, {kTempoSyncTime, kSyncEighthTriplet}},
          {60000, {kStereoOffset, -0.5}}};
}

const std::vector<Scenario>& Scenarios() {
  static const std::vector<Scenario> scenarios = {
    {"defaults", -1, {}, {}},
    {"Init", 0, {}, {}},
    {"Blue Skies", 1, {}, {}},
    {"Hard Sell", 2, {}, {}},
    {"Claustrophobic", 3, {}, {}},
    {"Syncopated Drummer", 4, {}, {}},
    {"Gentle Comb", 5, {}, {}},
    {"What", 6, {}, {}},
    {"worst case: state-variable crossfades, 16 drive passes, every modulation", -1,
     WorstCaseValues(), WorstCaseChanges()},
    // Delays of a few samples and below one: runs of single samples, and runs cut short where
    // a delay shrinks below the length of the stretch.
    {"shortest delays", -1,
     {{kDelayTime, 0.001}, {kLfoAmount, 0.5}, {kLfoFrequency, 10.0}, {kStereoOffset, 0.5},
      {kDriftAmount, 0.05}, {kFeedbackAmount, 0.9}}, {}},
    {"tempo sync with a free-running LFO", -1,
     {{kTempoSyncTime, kSyncQuarterDotted}, {kLfoAmount, 0.5}, {kLfoFrequency, 7.5},
      {kDriftSpeed, 10.0}, {kDriftAmount, 0.05}}, {}},
    // The LFO alone raises the base time, with and without a stereo offset, and then the time
    // holds still: the targets of an unmodulated call.
    {"LFO without drift", -1,
     {{kLfoAmount, 0.4}, {kLfoFrequency, 3.0}, {kDriftAmount, 0.0}, {kStereoOffset, 0.25}},
     {{30000, {kStereoOffset, 0.0}}, {55000, {kLfoAmount, 0.0}}}},
    // Every coefficient, glide and fade that follows the time step, the lines' lengths and the
    // delays in samples, at other rates.
    {"worst case at 48 kHz", -1, WorstCaseValues(), WorstCaseChanges(), 48000.0},
    {"worst case at 96 kHz", -1, WorstCaseValues(), WorstCaseChanges(), 96000.0},
    {"Blue Skies at 96 kHz", 1, {}, {}, 96000.0},
  };
  return scenarios;
}

HostedDelay& Prepare(HostedDelay& fx, const Scenario& s) {
  if (s.preset >= 0) fx.Dispatch(effSetProgram, 0, s.preset);
  for (const IPresetValue& v : s.values) fx.Restore({v});
  return fx;
}

/// One second of noise and a burst of impulses, then a second of silence for the tail.
Stereo TestSignal() {
  Stereo signal = Noise(2 * 44100, 0.5, 42);
  for (int i = 44100; i < signal.Frames(); ++i) signal.left[i] = signal.right[i] = 0.0;
  signal.left[30000] = 1.0;
  signal.right[30001] = -1.0;
  return signal;
}

const std::vector<int> kBlockSizes = {512, 1, 300, 77, 512, 5};

/// The engine through one of its processing paths, with the scenario's changes between calls.
Stereo RunEngine(HostedDelay& fx, const Scenario& s, const Stereo& input, bool doubles) {
  Stereo out(input.Frames());
  int start = 0;
  auto segment = [&](int end) {
    Stereo part(end - start);
    std::copy(input.left.begin() + start, input.left.begin() + end, part.left.begin());
    std::copy(input.right.begin() + start, input.right.begin() + end, part.right.begin());
    const Stereo result = doubles ? fx.ProcessDouble(part, kBlockSizes) : fx.Process(part, kBlockSizes);
    std::copy(result.left.begin(), result.left.end(), out.left.begin() + start);
    std::copy(result.right.begin(), result.right.end(), out.right.begin() + start);
    start = end;
  };
  for (const Change& c : s.changes) {
    segment(c.at);
    fx.Restore({c.value});
  }
  segment(input.Frames());
  return out;
}

Stereo RunReference(ReferenceDelay& reference, const Scenario& s, const Stereo& input) {
  // The engine flushes subnormal results to zero; so does its reference.
  DenormalGuard sameMode;
  Stereo out(input.Frames());
  size_t next = 0;
  for (int i = 0; i < input.Frames(); ++i) {
    while (next < s.changes.size() && s.changes[next].at == i) {
      reference.Set(s.changes[next].value.index, s.changes[next].value.value);
      ++next;
    }
    reference.Step(input.left[i], input.right[i], out.left[i], out.right[i]);
  }
  return out;
}

int FirstDifference(const std::vector<double>& a, const std::vector<double>& b) {
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return static_cast<int>(i);
  return -1;
}

TEST(ReferenceMatchTest, BothProcessingPathsMatchThePerSampleEvaluationBitForBit) {
  const Stereo input = TestSignal();
  for (const Scenario& s : Scenarios()) {
    for (bool doubles : {true, false}) {
      SCOPED_TRACE(testing::Message() << s.name << (doubles ? ", 64-bit" : ", 32-bit"));
      HostedDelay fx(s.sampleRate);
      Prepare(fx, s);
      // The drift sequence is shared by the process: the reference starts where this instance
      // will, which holds while no other instance processes.
      ReferenceDelay reference(kEngineMath, fx.Values(), s.sampleRate, [] { return 120.0; },
                               DriftRandom::NumbersReserved());
      const Stereo engine = RunEngine(fx, s, input, doubles);
      Stereo expected = RunReference(reference, s, input);
      if (!doubles) {
        for (int i = 0; i < expected.Frames(); ++i) {
          expected.left[i] = static_cast<float>(expected.left[i]);
          expected.right[i] = static_cast<float>(expected.right[i]);
        }
      }
      EXPECT_EQ(FirstDifference(engine.left, expected.left), -1);
      EXPECT_EQ(FirstDifference(engine.right, expected.right), -1);
    }
  }
}

TEST(ReferenceMatchTest, TheHostIsAskedForItsTempoOncePerProcessingCall) {
  const Scenario& hardSell = Scenarios()[3];  // a note value follows the tempo
  HostedDelay fx;
  Prepare(fx, hardSell);
  fx.Host().ForgetCalls();
  fx.Dispatch(effSetSampleRate, 0, 0, nullptr, 44100.f);
  EXPECT_EQ(fx.Host().CountOf(audioMasterGetTime), 0) << "only processing calls ask";

  fx.Host().ForgetCalls();
  const std::vector<int> calls = {512, 512, 1, 200, 512};
  int frames = 0;
  for (int n : calls) frames += n;
  ReferenceDelay reference(kEngineMath, fx.Values(), 44100.0, [] { return 120.0; },
                           DriftRandom::NumbersReserved());
  const Stereo input = Noise(frames, 0.5, 3);
  const Stereo engine = fx.ProcessDouble(input, calls);
  EXPECT_EQ(fx.Host().CountOf(audioMasterGetTime), static_cast<int>(calls.size()));
  // The per-sample form asks once per sample (and once more for the first), with the same result.
  const Stereo expected = RunReference(reference, hardSell, input);
  EXPECT_EQ(reference.TempoRequests(), 1 + 1 + frames);
  EXPECT_EQ(FirstDifference(engine.left, expected.left), -1);
  EXPECT_EQ(FirstDifference(engine.right, expected.right), -1);
}

TEST(ReferenceMatchTest, ATempoChangeTakesEffectAtTheNextProcessingCall) {
  // A host that reports another tempo at every request: each block uses the tempo it was told at
  // its start, for every one of its samples.
  const Scenario& hardSell = Scenarios()[3];
  HostedDelay fx;
  Prepare(fx, hardSell);
  const std::vector<double> tempos = {90.0, 150.0, 133.0, 0.0};
  fx.Host().ForgetCalls();
  fx.Host().changingTempos = tempos;
  int block = 0;
  ReferenceDelay reference(kEngineMath, fx.Values(), 44100.0, [&] { return tempos[block]; },
                           DriftRandom::NumbersReserved());
  const Stereo input = Noise(4 * 512, 0.5, 8);
  const Stereo engine = fx.ProcessDouble(input, {512});
  DenormalGuard sameMode;
  for (int i = 0; i < input.Frames(); ++i) {
    block = i / 512;
    double l = 0.0, r = 0.0;
    reference.Step(input.left[i], input.right[i], l, r);
    ASSERT_EQ(engine.left[i], l) << i;
    ASSERT_EQ(engine.right[i], r) << i;
  }
}

TEST(ReferenceMatchTest, HostAutomationOfTheFilterModeCrossfadesBetweenBlocks) {
  // setParameter(13, 1.0) stores 3, the state-variable kind; the same kind again, in the middle
  // of the crossfade, changes nothing; then back to "2 pole" (normalised 1/3).
  HostedDelay fx;
  Prepare(fx, Scenarios()[0]);
  ReferenceDelay reference(kEngineMath, fx.Values(), 44100.0, [] { return 120.0; },
                           DriftRandom::NumbersReserved());
  const Stereo input = TestSignal();
  struct Automation { int at; float normalised; double kind; };
  const Automation automation[] = {{5120, 1.0f, 3.0}, {5120 + 256, 1.0f, 3.0},
                                   {20480, 1.0f / 3.0f, 1.0}};
  Stereo engine(0), expected(input.Frames());
  int start = 0;
  DenormalGuard sameMode;
  for (int step = 0; step <= 3; ++step) {
    const int end = step < 3 ? automation[step].at : input.Frames();
    Stereo part(end - start);
    std::copy(input.left.begin() + start, input.left.begin() + end, part.left.begin());
    std::copy(input.right.begin() + start, input.right.begin() + end, part.right.begin());
    const Stereo out = fx.ProcessDouble(part);
    engine.left.insert(engine.left.end(), out.left.begin(), out.left.end());
    engine.right.insert(engine.right.end(), out.right.begin(), out.right.end());
    for (int i = start; i < end; ++i)
      reference.Step(input.left[i], input.right[i], expected.left[i], expected.right[i]);
    if (step < 3) {
      fx.Effect()->setParameter(fx.Effect(), kFilterMode, automation[step].normalised);
      EXPECT_EQ(fx.ValueOf(kFilterMode), automation[step].kind);
      reference.Set(kFilterMode, automation[step].kind);
    }
    start = end;
  }
  EXPECT_EQ(FirstDifference(engine.left, expected.left), -1);
  EXPECT_EQ(FirstDifference(engine.right, expected.right), -1);
}

/// The largest difference between the engine and the C library's evaluation may be this much of
/// the larger of 1 and the evaluation's magnitude, sample by sample.
///
/// The Windows C libraries compute their power on the x87 unit, in double and in extended
/// precision alike, and one of their results in the worst case is off by more than the engine's
/// (glibc's and the engine's agree there): a delay a unit away rounds the read's 32-bit fraction
/// to its neighbour, and the output differs by 1.7e-7 at one sample. The engine's own output is
/// the same on every build (host_cross_target compares the renders for identity), so the bound
/// against glibc holds for the Windows builds too; against their own library it is 2e-7.
#ifdef _WIN32
constexpr double kCLibraryTolerance = 2e-7;
#else
constexpr double kCLibraryTolerance = 1e-7;
#endif

/// Random settings within every parameter's range (whole numbers for the enumerated and integer
/// ones), with the feedback kept below 0.95 so that the loop stays bounded.
std::vector<IPresetValue> RandomSettings(HostedDelay& fx, unsigned seed) {
  std::mt19937 generator(seed);
  std::vector<IPresetValue> values;
  for (int i = 0; i < kNumParams; ++i) {
    const IParameter* p = fx.Plug().Parameter(i);
    std::uniform_real_distribution<double> value(p->Min(), p->Max());
    double v = value(generator);
    if (p->Kind() != IParameterKind::Continuous) v = std::floor(v + 0.5);
    if (i == kFeedbackAmount) v = std::clamp(v, -0.95, 0.95);
    if (i == kDriveIterations) v = std::min(v, 6.0);
    values.push_back({i, v});
  }
  return values;
}

TEST(ReferenceMatchTest, TheEngineStaysWithinItsToleranceOfTheCLibrarysMathOverTenSeconds) {
  // Nine seconds of noise with impulses, then a second of tail.
  Stereo input = Noise(10 * 44100, 0.5, 43);
  for (int i = 9 * 44100; i < input.Frames(); ++i) input.left[i] = input.right[i] = 0.0;
  input.left[100000] = 1.0;
  input.right[200001] = -1.0;
  std::vector<Scenario> scenarios = Scenarios();
  for (unsigned seed = 1; seed <= 4; ++seed) {
    HostedDelay probe;
    scenarios.push_back({"random settings", -1, {}, {}});
    scenarios.back().values = RandomSettings(probe, seed);
  }
  double largest = 0.0;
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    HostedDelay fx(s.sampleRate);
    Prepare(fx, s);
    ReferenceDelay reference(kCLibraryMath, fx.Values(), s.sampleRate, [] { return 120.0; },
                             DriftRandom::NumbersReserved());
    const Stereo engine = RunEngine(fx, s, input, true);
    const Stereo expected = RunReference(reference, s, input);
    double worst = 0.0;
    int worstAt = -1;
    for (int i = 0; i < input.Frames(); ++i) {
      for (const auto& [e, r] : {std::pair{engine.left[i], expected.left[i]},
                                 std::pair{engine.right[i], expected.right[i]}}) {
        const double relative = std::fabs(e - r) / std::max(1.0, std::fabs(r));
        if (!(relative <= worst)) {
          worst = relative;
          worstAt = i;
        }
      }
    }
    EXPECT_LE(worst, kCLibraryTolerance) << "at sample " << worstAt;
    largest = std::max(largest, worst);
    std::printf("  %-75s largest difference %.3g\n", s.name, worst);
  }
  std::printf("largest difference from the C library's evaluation: %.3g\n", largest);
  RecordProperty("largest_difference", testing::PrintToString(largest));
}

TEST(ReferenceMatchTest, CallsOfOneFrameAndOf65536FramesGiveTheOutputOf512FrameCalls) {
  // Each instance draws its own part of the drift's sequence, so the drift is off here; the LFO,
  // the drive (its reading ahead within a stretch, and its sample-by-sample path for the short
  // delay of "Gentle Comb") and the note values run.
  struct Case { const char* name; int preset; std::vector<IPresetValue> values; };
  const Case cases[] = {
    {"defaults with an LFO", -1, {{kDriftAmount, 0.0}, {kLfoAmount, 0.3}, {kStereoOffset, 0.2}}},
    {"Hard Sell", 2, {{kDriftAmount, 0.0}}},
    {"Gentle Comb", 5, {{kDriftAmount, 0.0}}},
    {"16 drive passes, circular", -1,
     {{kDriftAmount, 0.0}, {kDriveAmount, 4.0}, {kDriveIterations, 16}, {kPanMode, kPanCircular},
      {kPanning, 0.7}, {kFilterMode, kFilterStateVariable}, {kDuckingAmount, 2.0}}},
  };
  const Stereo input = TestSignal();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto render = [&](int blockSize, int callSize) {
      HostedDelay fx(44100.0, blockSize);
      Prepare(fx, {c.name, c.preset, c.values, {}});
      return fx.ProcessDouble(input, {callSize});
    };
    const Stereo usual = render(512, 512);
    for (const auto& [blockSize, callSize] : {std::pair{512, 1}, std::pair{65536, 65536}}) {
      SCOPED_TRACE(testing::Message() << callSize << "-frame calls");
      const Stereo other = render(blockSize, callSize);
      EXPECT_EQ(FirstDifference(other.left, usual.left), -1);
      EXPECT_EQ(FirstDifference(other.right, usual.right), -1);
    }
  }
}

}  // namespace
}  // namespace enginetest
