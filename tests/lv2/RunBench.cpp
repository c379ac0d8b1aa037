// The DSP module's run as an LV2 host calls it: blocks of 512 frames and of 1 frame (what
// lv2apply calls), at 48 kHz with noise in and the defaults, the URID mapping offered and a
// connected but empty time port. Reports the time per stereo frame and the share of one core that
// real-time audio takes; the VST 2 build's figures come from tavro_engine_bench.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "LV2TestHost.h"

namespace {

using lv2test::AtomSequence;
using lv2test::Features;
using lv2test::UridMap;

constexpr uint32_t kPorts = 27;
constexpr double kRate = 48000.0;

void Run(benchmark::State& state) {
  const auto block = static_cast<uint32_t>(state.range(0));
  static vsttest::PluginModule module(TAVRO_LV2_DSP_PATH);
  const LV2_Descriptor* descriptor = lv2test::PluginDescriptor(module, 0);
  if (!descriptor) {
    state.SkipWithError("the module gives no descriptor");
    return;
  }
  UridMap map;
  Features features({map.Feature()});
  AtomSequence time(map);
  LV2_Handle plug = descriptor->instantiate(descriptor, kRate, TAVRO_LV2_BUNDLE_PATH, features.Array());
  std::vector<float> noise(48000 * 2);
  for (float& sample : noise) sample = static_cast<float>(std::rand()) / RAND_MAX - 0.5f;
  std::vector<float> out[2] = {std::vector<float>(block), std::vector<float>(block)};
  for (uint32_t port = 0; port < kPorts - 5; ++port) descriptor->connect_port(plug, port, nullptr);
  descriptor->connect_port(plug, kPorts - 3, out[0].data());
  descriptor->connect_port(plug, kPorts - 2, out[1].data());
  descriptor->connect_port(plug, kPorts - 1, time.Buffer());
  descriptor->activate(plug);
  std::size_t at = 0;
  for (auto _ : state) {
    descriptor->connect_port(plug, kPorts - 5, noise.data() + at);
    descriptor->connect_port(plug, kPorts - 4, noise.data() + at + 48000);
    descriptor->run(plug, block);
    benchmark::DoNotOptimize(out[0].data());
    at = (at + block) % (48000 - block);
  }
  descriptor->cleanup(plug);
  const double frames = static_cast<double>(state.iterations()) * block;
  state.counters["per_frame"] = benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["core_share"] =
      benchmark::Counter(frames / kRate, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(Run)->Arg(512)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
