// processReplacing in blocks of 512 frames at 44100 and 96000 Hz: the defaults, every factory
// preset, a worst case and a decaying tail. Each reports the time per stereo frame and the share
// of one core that real-time audio at that rate takes.
#include <benchmark/benchmark.h>

#include <vector>

#include "HostedDelay.h"

namespace {

using enginetest::HostedDelay;
using enginetest::Noise;
using enginetest::Stereo;

constexpr int kBlock = 512;

/// The host's buffers for one block, refilled from a longer signal so the input keeps changing.
class BlockFeed {
public:
  explicit BlockFeed(const Stereo& signal)
      : mLeft(signal.left.begin(), signal.left.end()),
        mRight(signal.right.begin(), signal.right.end()), mOutLeft(kBlock), mOutRight(kBlock) {}

  void ProcessNext(AEffect* effect) {
    float* ins[2] = {mLeft.data() + mPosition, mRight.data() + mPosition};
    float* outs[2] = {mOutLeft.data(), mOutRight.data()};
    effect->processReplacing(effect, ins, outs, kBlock);
    benchmark::DoNotOptimize(mOutLeft.data());
    mPosition = (mPosition + kBlock) % (static_cast<int>(mLeft.size()) - kBlock);
  }

private:
  std::vector<float> mLeft, mRight, mOutLeft, mOutRight;
  int mPosition = 0;
};

/// "per_frame": CPU time per stereo frame (printed with its unit, e.g. "390ns"). "core_share": the
/// CPU time per second of audio at the rate, the share of one core that real-time processing takes
/// (a plain fraction; the console appends an "s" to every inverted rate).
void ReportPerFrame(benchmark::State& state, double rate) {
  const double frames = static_cast<double>(state.iterations()) * kBlock;
  state.counters["per_frame"] =
      benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["core_share"] = benchmark::Counter(
      frames / rate, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

/// A preset (-1: the defaults) on a second of noise, after the effect has settled into it.
void Preset(benchmark::State& state) {
  const double rate = static_cast<double>(state.range(0));
  const int preset = static_cast<int>(state.range(1));
  HostedDelay fx(rate, kBlock);
  if (preset >= 0) fx.Dispatch(effSetProgram, 0, preset);
  BlockFeed feed(Noise(static_cast<int>(rate), 0.5, 1));
  for (int i = 0; i < 200; ++i) feed.ProcessNext(fx.Effect());
  for (auto _ : state) feed.ProcessNext(fx.Effect());
  ReportPerFrame(state, rate);
}

/// State-variable filters crossfading in every block (the filter kind alternates between the
/// state-variable and the four-pole kind, the dearest pair), 16 drive passes, every modulation on.
void WorstCase(benchmark::State& state) {
  const double rate = static_cast<double>(state.range(0));
  HostedDelay fx(rate, kBlock);
  fx.Restore({{kFilterMode, kFilterStateVariable}, {kDriveAmount, 4.0}, {kDriveIterations, 16},
              {kDriveMix, 0.7}, {kDriveFilterCutoff, 0.6}, {kLfoAmount, 0.3}, {kDriftAmount, 0.02},
              {kStereoOffset, 0.3}, {kDuckingAmount, 2.0}, {kPanMode, kPanCircular},
              {kPanning, 0.7}, {kFeedbackAmount, 0.95}});
  BlockFeed feed(Noise(static_cast<int>(rate), 0.5, 2));
  for (int i = 0; i < 200; ++i) feed.ProcessNext(fx.Effect());
  // Normalised "Filter mode" values: 1 is the state-variable kind, 2/3 the four-pole kind.
  bool stateVariable = true;
  for (auto _ : state) {
    stateVariable = !stateVariable;
    fx.Effect()->setParameter(fx.Effect(), kFilterMode, stateVariable ? 1.0f : 2.0f / 3.0f);
    feed.ProcessNext(fx.Effect());
  }
  ReportPerFrame(state, rate);
}

/// The decaying feedback tail after a loud passage (tail 1), on silence, timed 40 s in, once the
/// slowest state (the high-pass) has decayed as far as it goes: without flushing it would settle on
/// a subnormal value and stay there, so that every sample works on subnormal numbers; with
/// flushing it settles on a tiny normal value. To compare with, the same settings on active audio
/// (tail 0).
void DecayingTail(benchmark::State& state) {
  const double rate = static_cast<double>(state.range(0));
  const bool tail = state.range(1) != 0;
  HostedDelay fx(rate, kBlock);
  // Short echoes, a tenth as loud each; the high-pass's state decays by e^-44 per second whatever
  // the rate, below 1e-308 after about 16 s.
  fx.Restore({{kDelayTime, 0.01}, {kFeedbackAmount, 0.1}, {kDriftAmount, 0.0},
              {kLowPassCutoff, 0.5}});
  BlockFeed loud(Noise(static_cast<int>(rate), 0.9, 3));
  for (int i = 0; i < static_cast<int>(rate) / kBlock; ++i) loud.ProcessNext(fx.Effect());
  if (!tail) {
    for (auto _ : state) loud.ProcessNext(fx.Effect());
    ReportPerFrame(state, rate);
    return;
  }
  BlockFeed silence(Stereo(4 * kBlock));
  for (int i = 0; i < static_cast<int>(40.0 * rate) / kBlock; ++i)
    silence.ProcessNext(fx.Effect());
  for (auto _ : state) silence.ProcessNext(fx.Effect());
  ReportPerFrame(state, rate);
}

void Rates(benchmark::internal::Benchmark* b, const std::vector<int64_t>& extra) {
  for (int64_t rate : {44100, 96000}) {
    if (extra.empty()) b->Args({rate});
    for (int64_t e : extra) b->Args({rate, e});
  }
}

}  // namespace

// Presets: -1 the defaults, 1 "Blue Skies" ... 6 "What" (0 "Init" is the defaults again).
BENCHMARK(Preset)
    ->Apply([](benchmark::internal::Benchmark* b) { Rates(b, {-1, 1, 2, 3, 4, 5, 6}); })
    ->ArgNames({"rate", "preset"});
BENCHMARK(WorstCase)
    ->Apply([](benchmark::internal::Benchmark* b) { Rates(b, {}); })
    ->ArgNames({"rate"});
BENCHMARK(DecayingTail)
    ->Apply([](benchmark::internal::Benchmark* b) { Rates(b, {0, 1}); })
    ->ArgNames({"rate", "tail"});

BENCHMARK_MAIN();
