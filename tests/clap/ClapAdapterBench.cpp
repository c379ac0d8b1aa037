// One processing call through the CLAP adapter against one through the VST 2 adapter, both built
// modules loaded as hosts load them, with the same settings: the defaults, 512 frames of 32-bit
// noise at 44.1 kHz, a host tempo of 120 BPM. The two benchmarks run interleaved, repetition by
// repetition, so that a slow stretch of the machine falls on both; compare their medians, with
// the coefficients of variation as the noise.
//
//   build/<tree>/tests/clap/tavro_clap_adapter_bench   (the repetitions and interleaving are set)
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "ClapModule.h"
#include "TestHost.h"
#include "tests/vst/PluginModule.h"

namespace {

constexpr uint32_t kBlock = 512;
constexpr double kRate = 44100.0;

// A second of noise, fed block by block so that the input keeps changing.
std::vector<float> Noise(int seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> level(-0.5f, 0.5f);
  std::vector<float> samples(static_cast<std::size_t>(kRate));
  for (float& sample : samples) sample = level(random);
  return samples;
}

class Feed {
public:
  Feed() : mLeft(Noise(1)), mRight(Noise(2)) {}
  const float* Left() const { return mLeft.data() + mPosition; }
  const float* Right() const { return mRight.data() + mPosition; }
  void Advance() { mPosition = (mPosition + kBlock) % (mLeft.size() - kBlock); }

private:
  std::vector<float> mLeft, mRight;
  std::size_t mPosition = 0;
};

void ThroughVst2(benchmark::State& state) {
  vsttest::PluginModule module(TAVRO_VST_PATH);
  auto entry = module.Entry("VSTPluginMain");
  if (!entry) return state.SkipWithError("no VST 2 module");
  AEffect* effect = entry(&TestHost::Callback);
  const auto dispatch = [effect](VstInt32 opcode, VstIntPtr value, float opt) {
    return effect->dispatcher(effect, opcode, 0, value, nullptr, opt);
  };
  dispatch(effOpen, 0, 0.f);
  dispatch(effSetSampleRate, 0, static_cast<float>(kRate));
  dispatch(effSetBlockSize, kBlock, 0.f);
  dispatch(effMainsChanged, 1, 0.f);
  dispatch(effStartProcess, 0, 0.f);
  Feed feed;
  std::vector<float> in[2] = {std::vector<float>(kBlock), std::vector<float>(kBlock)};
  std::vector<float> out[2] = {std::vector<float>(kBlock), std::vector<float>(kBlock)};
  float* ins[2] = {in[0].data(), in[1].data()};
  float* outs[2] = {out[0].data(), out[1].data()};
  for (auto _ : state) {
    std::copy(feed.Left(), feed.Left() + kBlock, ins[0]);
    std::copy(feed.Right(), feed.Right() + kBlock, ins[1]);
    effect->processReplacing(effect, ins, outs, kBlock);
    benchmark::DoNotOptimize(outs[0]);
    feed.Advance();
  }
  dispatch(effStopProcess, 0, 0.f);
  dispatch(effMainsChanged, 0, 0.f);
  dispatch(effClose, 0, 0.f);
}

void ThroughClap(benchmark::State& state) {
  claptest::ClapModule module(TAVRO_CLAP_PATH);
  claptest::ClapInstance instance(module);
  if (!instance.plugin || !instance.Activate(kRate, 1, kBlock) ||
      !instance.plugin->start_processing(instance.plugin)) {
    return state.SkipWithError("no CLAP instance");
  }
  clap_event_transport transport{};
  transport.header = {sizeof transport, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0};
  transport.flags = CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_IS_PLAYING;
  transport.tempo = 120.0;
  claptest::ProcessCall call(kBlock, false);
  call.Record().transport = &transport;
  Feed feed;
  for (auto _ : state) {
    std::copy(feed.Left(), feed.Left() + kBlock, call.In32(0).data());
    std::copy(feed.Right(), feed.Right() + kBlock, call.In32(1).data());
    instance.plugin->process(instance.plugin, &call.Record());
    benchmark::DoNotOptimize(call.Out32(0).data());
    feed.Advance();
  }
  instance.plugin->stop_processing(instance.plugin);
}

BENCHMARK(ThroughVst2)->MinTime(0.2)->Repetitions(21)->ReportAggregatesOnly(true);
BENCHMARK(ThroughClap)->MinTime(0.2)->Repetitions(21)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> arguments(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  arguments.push_back(interleave.data());
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
