// The plugin lock as hosts meet it. "UncontendedLock": one Enter and Leave with nobody else
// asking, the cost every callback pays. "HostCallWhileProcessing": one thread processes blocks of
// 256 frames back to back, as a host rendering faster than real time does, while the benchmark's
// thread makes 20000 host parameter calls in turn (getParameter, setParameter, effGetParamDisplay)
// and times each one. The counters give the median, 99th and 99.9th percentile and largest time of
// one call in microseconds, the mean processing call, and the 99.9th percentile in processing
// calls: a fair lock keeps it within about two.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "HostedDelay.h"
#include "core/IPluginLock.h"

namespace {

using Clock = std::chrono::steady_clock;
using enginetest::HostedDelay;

constexpr int kBlock = 256;
constexpr int kHostCalls = 20000;

void UncontendedLock(benchmark::State& state) {
  IPluginLock lock;
  for (auto _ : state) {
    lock.Enter();
    lock.Leave();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(UncontendedLock);

/// processReplacing back to back on its own thread until stopped, timing every call.
class BackToBackProcessing {
public:
  explicit BackToBackProcessing(AEffect* effect) : mEffect(effect) {
    mCallMicroseconds.reserve(200000);
    mThread = std::thread([this] { Run(); });
    while (mCalls.load() < 10) std::this_thread::yield();
  }
  ~BackToBackProcessing() { Stop(); }
  void Stop() {
    mStop = true;
    if (mThread.joinable()) mThread.join();
  }
  /// The processing calls' times, sorted; after Stop.
  std::vector<double> SortedCallMicroseconds() {
    std::vector<double> sorted = mCallMicroseconds;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }

  long Calls() const { return mCalls.load(); }
  /// Microseconds per processing call so far.
  double MeanCallMicroseconds() const {
    return mNanoseconds.load() / 1000.0 / static_cast<double>(std::max<long>(mCalls.load(), 1));
  }

private:
  void Run() {
    std::vector<float> in[2] = {std::vector<float>(kBlock), std::vector<float>(kBlock)};
    std::vector<float> out[2] = {std::vector<float>(kBlock), std::vector<float>(kBlock)};
    for (int i = 0; i < kBlock; ++i) in[0][i] = in[1][i] = (i % 64 < 32) ? 0.25f : -0.25f;
    float* inputs[2] = {in[0].data(), in[1].data()};
    float* outputs[2] = {out[0].data(), out[1].data()};
    while (!mStop) {
      const Clock::time_point start = Clock::now();
      mEffect->processReplacing(mEffect, inputs, outputs, kBlock);
      const auto spent = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start);
      mNanoseconds += spent.count();
      if (mCallMicroseconds.size() < mCallMicroseconds.capacity()) {
        mCallMicroseconds.push_back(static_cast<double>(spent.count()) / 1000.0);
      }
      ++mCalls;
    }
  }

  AEffect* mEffect;
  std::vector<double> mCallMicroseconds = std::vector<double>();
  std::atomic<bool> mStop{false};
  std::atomic<long> mCalls{0};
  std::atomic<long long> mNanoseconds{0};
  std::thread mThread;
};

/// One of the three parameter calls a user-interface thread makes, chosen by the call's number;
/// setParameter stores the value each parameter had before (values: one per parameter).
void HostParameterCall(AEffect* effect, const std::vector<float>& values, int call) {
  const int index = (call / 3) % effect->numParams;
  switch (call % 3) {
    case 0: benchmark::DoNotOptimize(effect->getParameter(effect, index)); break;
    case 1: effect->setParameter(effect, index, values[static_cast<std::size_t>(index)]); break;
    default: {
      char display[64] = {};
      effect->dispatcher(effect, effGetParamDisplay, index, 0, display, 0.f);
      benchmark::DoNotOptimize(display);
    }
  }
}

double Percentile(const std::vector<double>& sorted, double fraction) {
  return sorted[static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1))];
}

void HostCallWhileProcessing(benchmark::State& state) {
  HostedDelay fx(44100.0, kBlock);
  AEffect* effect = fx.Effect();
  std::vector<float> values;
  for (int i = 0; i < effect->numParams; ++i) values.push_back(effect->getParameter(effect, i));
  std::vector<double> microseconds;
  microseconds.reserve(kHostCalls);
  BackToBackProcessing audio(effect);
  int call = 0;
  const long callsBefore = audio.Calls();
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    HostParameterCall(effect, values, call++);
    const std::chrono::duration<double, std::micro> spent = Clock::now() - start;
    microseconds.push_back(spent.count());
    state.SetIterationTime(spent.count() / 1e6);
  }
  audio.Stop();
  const double process = audio.MeanCallMicroseconds();
  const std::vector<double> processing = audio.SortedCallMicroseconds();
  state.counters["process_p99.9_us"] = Percentile(processing, 0.999);
  state.counters["process_calls"] = static_cast<double>(audio.Calls() - callsBefore);
  std::sort(microseconds.begin(), microseconds.end());
  state.counters["median_us"] = Percentile(microseconds, 0.5);
  state.counters["p99_us"] = Percentile(microseconds, 0.99);
  state.counters["p99.9_us"] = Percentile(microseconds, 0.999);
  state.counters["max_us"] = microseconds.back();
  state.counters["process_us"] = process;
  state.counters["p99.9_in_calls"] = Percentile(microseconds, 0.999) / process;
}
BENCHMARK(HostCallWhileProcessing)->Iterations(kHostCalls)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
