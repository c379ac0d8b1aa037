// What one instance of the delay costs as a host makes it: created through the plug-in factory (as
// the entry point does), opened (effOpen, sample rate 48 kHz, block size 512) and resumed
// (effMainsChanged 1). A host scanning plug-ins, or a session of dozens of instances whose editors
// stay closed, pays this and no more.
//
// "FirstInstance": the process's first instance, once: the module's first use, as a host's scanner
//   meets it (registered first; run the program a few times for a spread). "resident": what the
//   process gained with it, the bitmaps the editors of the process share among it when decoded.
// "InstanceStart": a later instance. Only the host calls named are timed, never the teardown.
// "EditorOpening/time:first|again": effEditOpen and effEditClose on a started instance, its first
//   opening and its second, where the build can open a window here (BenchEditorHost.h).
// "FiftyInstances/editor:0|1|2": what the process gains with 50 started instances whose editors
//   never opened (0), were opened and closed once (1), or are open (2). Counters in bytes:
//   all_fifty and per_instance resident, with the heap's freed memory handed back before each
//   reading; heap_per_instance, the heap allocated and not freed, which leaves out what the
//   allocator still keeps resident of freed blocks. Its time is that of making and ending them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BenchEditorHost.h"
#include "HostedDelay.h"
#include "ResidentMemory.h"

namespace {

using Clock = std::chrono::steady_clock;
using enginetest::HostedDelay;

constexpr double kSampleRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kInstances = 50;

enum EditorUse : int64_t { kNeverOpened = 0, kOpenedOnce = 1, kLeftOpen = 2 };

int gInstancesMade = 0;

/// An instance created, opened and resumed, as a host starts one.
std::unique_ptr<HostedDelay> StartInstance() {
  ++gInstancesMade;
  return std::make_unique<HostedDelay>(kSampleRate, kBlock);
}

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

/// Times StartInstance; the instance lands in *instance, to be ended after the timing.
double SecondsToStart(std::unique_ptr<HostedDelay>* instance) {
  const Clock::time_point start = Clock::now();
  *instance = StartInstance();
  return SecondsSince(start);
}

bool OpenEditor(HostedDelay& instance, void* parent) {
  return instance.Dispatch(effEditOpen, 0, 0, parent) == 1;
}

void FirstInstance(benchmark::State& state) {
  if (gInstancesMade > 0) return state.SkipWithError("not the process's first instance");
  for (auto _ : state) {
    std::unique_ptr<HostedDelay> instance;
    ReturnFreedMemory();
    const int64_t before = ResidentBytes();
    state.SetIterationTime(SecondsToStart(&instance));
    state.counters["resident"] =
        benchmark::Counter(static_cast<double>(ResidentBytes() - before), benchmark::Counter::kDefaults,
                           benchmark::Counter::kIs1024);
  }
}

void InstanceStart(benchmark::State& state) {
  for (auto _ : state) {
    std::unique_ptr<HostedDelay> instance;
    state.SetIterationTime(SecondsToStart(&instance));
  }
}

void EditorOpening(benchmark::State& state) {
  std::string why;
  void* parent = BenchEditorParent(&why);
  if (!parent) return state.SkipWithError(why.c_str());
  const bool again = state.range(0) != 0;
  for (auto _ : state) {
    std::unique_ptr<HostedDelay> instance = StartInstance();
    if (again && OpenEditor(*instance, parent)) instance->Dispatch(effEditClose);
    const Clock::time_point start = Clock::now();
    const bool opened = OpenEditor(*instance, parent);
    instance->Dispatch(effEditClose);
    state.SetIterationTime(SecondsSince(start));
    if (!opened) {
      state.SkipWithError("effEditOpen refused");
      break;
    }
  }
}

void FiftyInstances(benchmark::State& state) {
  const int64_t use = state.range(0);
  std::string why;
  void* parent = use == kNeverOpened ? nullptr : BenchEditorParent(&why);
  if (use != kNeverOpened && !parent) return state.SkipWithError(why.c_str());
  double grown = 0.0;
  double held = 0.0;
  for (auto _ : state) {
    ReturnFreedMemory();
    const int64_t before = ResidentBytes();
    const int64_t heapBefore = HeapBytesInUse();
    std::vector<std::unique_ptr<HostedDelay>> instances;
    for (int i = 0; i < kInstances; ++i) {
      instances.push_back(StartInstance());
      if (use != kNeverOpened && !OpenEditor(*instances.back(), parent)) {
        return state.SkipWithError("effEditOpen refused");
      }
      if (use == kOpenedOnce) instances.back()->Dispatch(effEditClose);
    }
    ReturnFreedMemory();
    grown += static_cast<double>(ResidentBytes() - before);
    held += static_cast<double>(HeapBytesInUse() - heapBefore);
    if (use == kLeftOpen) {
      for (const std::unique_ptr<HostedDelay>& instance : instances) instance->Dispatch(effEditClose);
    }
  }
  const double rounds = static_cast<double>(state.iterations());
  using benchmark::Counter;
  state.counters["all_fifty"] = Counter(grown / rounds, Counter::kDefaults, Counter::kIs1024);
  state.counters["per_instance"] = Counter(grown / rounds / kInstances, Counter::kDefaults, Counter::kIs1024);
  state.counters["heap_per_instance"] = Counter(held / rounds / kInstances, Counter::kDefaults, Counter::kIs1024);
  static const char* const kLabels[] = {"editor never opened", "editor opened and closed once", "editor open"};
  state.SetLabel(kLabels[use]);
}

}  // namespace

BENCHMARK(FirstInstance)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(InstanceStart)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(EditorOpening)->ArgName("again")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(FiftyInstances)
    ->ArgName("editor")
    ->Arg(kNeverOpened)
    ->Arg(kOpenedOnce)
    ->Arg(kLeftOpen)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
