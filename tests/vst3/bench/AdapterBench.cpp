// One processing call through the VST 3 adapter against one through the VST 2 adapter: the built
// modules, the same settings (the defaults), 512 stereo frames of 32-bit samples at 44.1 kHz, the
// host's tempo 120 BPM. Run with repetitions interleaved, so that the two alternate in one run and
// share the machine's drift:
//
//   vst3_adapter_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
//
// and compare the medians of per_frame (seconds per stereo frame); the spread of the repetitions (the stddev and cv rows)
// is the noise between them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "PluginModule.h"
#include "TestHost.h"
#include "Vst3TestHost.h"
#include "vst/VstAbi.h"

namespace {

constexpr int kFrames = 512;

std::vector<float> Noise() {
  std::vector<float> noise(kFrames * 2);
  for (int i = 0; i < kFrames * 2; ++i) noise[i] = static_cast<float>(0.3 * std::sin(i * 0.37));
  return noise;
}

void ReportFrames(benchmark::State& state) {
  // Seconds per stereo frame, printed with its prefix (43.4n: 43.4 ns).
  state.counters["per_frame"] = benchmark::Counter(
      kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Vst2Process(benchmark::State& state) {
  static vsttest::PluginModule module(TAVRO_PLUGIN_PATH);
  AEffect* effect = module.Entry("VSTPluginMain")(&TestHost::Callback);
  effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0.f);
  effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, 44100.f);
  effect->dispatcher(effect, effSetBlockSize, 0, kFrames, nullptr, 0.f);
  effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.f);
  std::vector<float> in = Noise(), out(in.size());
  float* inputs[2] = {in.data(), in.data() + kFrames};
  float* outputs[2] = {out.data(), out.data() + kFrames};
  for (auto _ : state) {
    effect->processReplacing(effect, inputs, outputs, kFrames);
    benchmark::DoNotOptimize(out.data());
  }
  ReportFrames(state);
  effect->dispatcher(effect, effMainsChanged, 0, 0, nullptr, 0.f);
  effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.f);
}

void Vst3Process(benchmark::State& state) {
  static vst3test::Vst3Module module(TAVRO_VST3_PATH);
  vst3test::Instance instance(module.Factory());
  if (!instance.Start(44100.0, kFrames)) {
    state.SkipWithError("the VST 3 instance does not start");
    return;
  }
  std::vector<float> in = Noise(), out(in.size());
  vst3test::ProcessCall call(Vst3::kSample32, kFrames);
  call.Buses(in.data(), in.data() + kFrames, out.data(), out.data() + kFrames);
  // A host hands its (here empty) parameter list and its transport with every call.
  for (auto _ : state) {
    instance.processor->process(&call.data);
    benchmark::DoNotOptimize(out.data());
  }
  ReportFrames(state);
}

BENCHMARK(Vst2Process)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(Vst3Process)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace

BENCHMARK_MAIN();
