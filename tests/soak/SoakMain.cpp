// The soak: long stretches of audio through the plug-in, offline and as fast as the machine
// allows, as a host plays a long session. Every factory preset and a number of random parameter
// sets play held still and then with every parameter automated at random moments, in blocks of
// random size up to the block size; a sweep holds the 576 extreme settings the ranges allow
// (feedback at its limits with every filter kind, drive, pan mode and the shortest delay), whose
// loop gain may exceed 1, and reports the largest output level each reaches against the limit the
// feedback loop's bound sets: its ceiling times the wet volume plus the dry path. Last, feedback ±1
// with every filter kind, drive off and full, and the shortest delay is held for a minute and then
// lowered, and the time until the output is quiet again is reported.
//
// Reported per run and in total: non-finite output samples (and when the first came), the largest
// output magnitude, processing time per block (mean and worst) and heap allocations made while
// processing. The exit status is 1 when processing allocated, a factory preset held still gave a
// non-finite sample, an extreme setting gave a non-finite sample or went beyond the limit, or a
// held loop was not quiet a second after it was lowered; 2 on bad arguments; everything else is
// reported for the developers to judge.
//
// Usage: tavro_soak [--long] [--seconds S] [--random-sets N] [--sweep-seconds S] [--hold-seconds S]
//                   [--sample-rate R] [--block-size B] [--seed X] [--budget S]

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "HostedEffect.h"
#include "effect/FeedbackBound.h"
#include "effect/TavroDelayParams.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kRunawayLevel = 1000.0;           // 60 dB above full scale: no longer audio
constexpr double kMeanSecondsBetweenMoves = 0.5;   // per parameter, while automated
constexpr double kReportEvery = 1.0;               // seconds of audio between runaway checks
constexpr double kQuiet = 1e-6;                    // -120 dBFS
constexpr double kQuietWithin = 1.0;               // seconds after a held loop is lowered
// The 32-bit output's rounding, relative, allowed above the limit of the bound.
constexpr double kRounding = 1e-6;

struct SoakOptions {
  double secondsPerRun = 20.0;
  int randomSets = 6;
  double sweepSeconds = 2.0;
  double holdSeconds = 60.0;
  double sampleRate = 44100.0;
  int blockSize = 512;
  uint64_t seed = 1;
  double budgetSeconds = 50.0;  // wall time; runs not started by then are skipped and counted
};

// What one run plays: a starting state, texts typed into parameters after it, and whether the
// parameters then move.
struct RunSetting {
  std::string label;
  std::vector<uint8_t> state;
  std::vector<std::pair<int, std::string>> texts;
  bool automated = false;
  bool factory = false;
  bool bounded = false;  ///< output checked against the limit of the feedback loop's bound
};

struct RunFigures {
  bool recovered = true;  ///< after non-finite output: finite again after a program change and restart
  double audioSeconds = 0.0;
  int64_t blocks = 0;
  int64_t nonFinite = 0;
  double firstNonFiniteAt = -1.0;
  double firstRunawayAt = -1.0;
  double largest = 0.0;
  double totalNanoseconds = 0.0;
  double worstNanoseconds = 0.0;
  int64_t allocations = 0;
  int64_t overLimit = 0;  ///< samples beyond the bound's limit (bounded runs only)
  double limit = 0.0;     ///< the bound's limit at the signal's peak: ceiling × wet + dry × 1
  std::string settingsAtFailure;
};

// The largest output the feedback loop's bound allows for an input sample: the dry path plus the
// ceiling times the wet volume (ducking only lowers the wet gain).
struct OutputLimit {
  double dry = 0.0;
  double wet = 0.0;

  explicit OutputLimit(HostedEffect& effect)
      : dry(std::atof(effect.ParameterDisplay(kDryVolume).c_str())),
        wet(std::atof(effect.ParameterDisplay(kWetVolume).c_str())) {}
  double For(double input) const { return (dry * std::fabs(input) + kFeedbackCeiling * wet) * (1.0 + kRounding); }
};

// Program material that exercises echoes, feedback tails and ducking: in every two seconds a
// noise burst, a click, a held tone and silence.
class TestSignal {
public:
  TestSignal(double sampleRate, uint32_t seed) : mRate(sampleRate), mNoise(seed | 1u) {}

  void Fill(float* left, float* right, int frames) {
    for (int i = 0; i < frames; ++i, ++mFrame) {
      const double t = std::fmod(static_cast<double>(mFrame) / mRate, 2.0);
      double value = 0.0;
      if (t < 0.25) value = 0.5 * Noise();
      else if (t >= 1.0 && t < 1.0 + 1.0 / mRate) value = 1.0;
      else if (t >= 1.2 && t < 1.6) value = 0.3 * std::sin(2.0 * 3.141592653589793 * 220.0 * t);
      left[i] = static_cast<float>(value);
      right[i] = static_cast<float>(t < 0.25 ? 0.5 * Noise() : value);
    }
  }

private:
  double Noise() {
    mNoise ^= mNoise << 13;
    mNoise ^= mNoise >> 17;
    mNoise ^= mNoise << 5;
    return static_cast<int32_t>(mNoise) / 2147483648.0;
  }

  double mRate;
  uint32_t mNoise;
  int64_t mFrame = 0;
};

std::string CurrentSettings(HostedEffect& effect) {
  std::string settings;
  for (int i = 0; i < effect.Record()->numParams; ++i) {
    if (!settings.empty()) settings += ", ";
    settings += effect.ParameterName(i) + " " + effect.ParameterDisplay(i);
  }
  return settings;
}

// What a user does when the output has gone bad: load the first program, and the host stops and
// starts processing. True when a second of audio after that is finite again.
bool Recovers(HostedEffect& effect, const SoakOptions& options) {
  effect.Dispatch(effSetProgram, 0, 0);
  effect.Restart(options.sampleRate, options.blockSize);
  const auto block = static_cast<std::size_t>(options.blockSize);
  std::vector<float> in[2] = {std::vector<float>(block), std::vector<float>(block)};
  std::vector<float> out[2] = {std::vector<float>(block), std::vector<float>(block)};
  float* inputs[2] = {in[0].data(), in[1].data()};
  float* outputs[2] = {out[0].data(), out[1].data()};
  TestSignal signal(options.sampleRate, 7);
  bool finite = true;
  AEffect* record = effect.Record();
  for (double played = 0.0; played < 1.0; played += options.blockSize / options.sampleRate) {
    signal.Fill(inputs[0], inputs[1], options.blockSize);
    record->processReplacing(record, inputs, outputs, options.blockSize);
    for (const auto& channel : out) {
      finite = finite && std::all_of(channel.begin(), channel.end(), [](float x) { return std::isfinite(x); });
    }
  }
  return finite;
}

RunFigures Play(TestHost& host, const RunSetting& setting, const SoakOptions& options, uint64_t seed) {
  HostedEffect effect(host);
  effect.Start(options.sampleRate, options.blockSize);
  if (!setting.state.empty()) effect.SetChunk(ChunkKind::Program, setting.state);
  for (const auto& [index, text] : setting.texts) {
    std::string typed = text;
    effect.Dispatch(effString2Parameter, index, 0, typed.data());
  }

  const OutputLimit limit(effect);
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  TestSignal signal(options.sampleRate, static_cast<uint32_t>(seed));
  const auto block = static_cast<std::size_t>(options.blockSize);
  std::vector<float> in[2] = {std::vector<float>(block), std::vector<float>(block)};
  std::vector<float> out[2] = {std::vector<float>(block), std::vector<float>(block)};
  std::vector<double> in64[2] = {std::vector<double>(block), std::vector<double>(block)};
  std::vector<double> out64[2] = {std::vector<double>(block), std::vector<double>(block)};
  float* inputs[2] = {in[0].data(), in[1].data()};
  float* outputs[2] = {out[0].data(), out[1].data()};
  double* inputs64[2] = {in64[0].data(), in64[1].data()};
  double* outputs64[2] = {out64[0].data(), out64[1].data()};
  AEffect* record = effect.Record();
  const int parameters = record->numParams;

  RunFigures figures;
  figures.limit = limit.For(1.0);
  const auto total = static_cast<int64_t>(options.secondsPerRun * options.sampleRate);
  int64_t done = 0;
  while (done < total) {
    const int frames = static_cast<int>(std::min<int64_t>(
        std::uniform_int_distribution<int>(1, options.blockSize)(random), total - done));
    if (setting.automated) {
      const double chance = frames / (options.sampleRate * kMeanSecondsBetweenMoves);
      for (int i = 0; i < parameters; ++i) {
        if (unit(random) < chance) effect.SetParameter(i, unit(random));
      }
    }
    signal.Fill(inputs[0], inputs[1], frames);
    // One block in four goes through the 64-bit callback, which uses the host's arrays directly.
    const bool doubles = random() % 4 == 0;
    if (doubles) {
      for (int c = 0; c < 2; ++c) std::copy(in[c].begin(), in[c].begin() + frames, in64[c].begin());
    }
    const int64_t allocationsBefore = CountedAllocations();
    const Clock::time_point start = Clock::now();
    {
      AllocationWindow counting;
      if (doubles) {
        record->processDoubleReplacing(record, inputs64, outputs64, frames);
      } else {
        record->processReplacing(record, inputs, outputs, frames);
      }
    }
    const double nanoseconds = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    figures.allocations += CountedAllocations() - allocationsBefore;
    figures.totalNanoseconds += nanoseconds;
    figures.worstNanoseconds = std::max(figures.worstNanoseconds, nanoseconds);
    ++figures.blocks;

    for (int c = 0; c < 2; ++c) {
      for (int i = 0; i < frames; ++i) {
        const double sample = doubles ? out64[c][i] : out[c][i];
        const double at = static_cast<double>(done + i) / options.sampleRate;
        if (!std::isfinite(sample)) {
          if (figures.nonFinite++ == 0) {
            figures.firstNonFiniteAt = at;
            figures.settingsAtFailure = CurrentSettings(effect);
          }
          continue;
        }
        figures.largest = std::max(figures.largest, std::fabs(sample));
        if (setting.bounded && std::fabs(sample) > limit.For(in[c][i])) ++figures.overLimit;
        if (figures.firstRunawayAt < 0 && std::fabs(sample) > kRunawayLevel) figures.firstRunawayAt = at;
      }
    }
    done += frames;
  }
  figures.audioSeconds = static_cast<double>(done) / options.sampleRate;
  if (figures.nonFinite > 0) figures.recovered = Recovers(effect, options);
  return figures;
}

// One program chunk per distinct factory preset.
std::vector<RunSetting> FactoryPresets(TestHost& host) {
  HostedEffect effect(host);
  effect.Dispatch(effOpen);
  std::vector<RunSetting> presets;
  for (NamedProgram& program : DistinctPrograms(effect)) {
    presets.push_back({"preset " + program.name, std::move(program.chunk), {}, false, true});
  }
  return presets;
}

// Random parameter sets as a host's automation would leave them.
std::vector<RunSetting> RandomSets(TestHost& host, int count, uint64_t seed) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::vector<RunSetting> sets;
  for (int set = 0; set < count; ++set) {
    HostedEffect effect(host);
    effect.Dispatch(effOpen);
    for (int i = 0; i < effect.Record()->numParams; ++i) effect.SetParameter(i, unit(random));
    sets.push_back({"random set " + std::to_string(set + 1), effect.GetChunk(ChunkKind::Program), {}, false, false});
  }
  return sets;
}

// The extreme corners of the ranges that matter for the feedback loop, typed in as a user would.
std::vector<RunSetting> ExtremeSettings() {
  std::vector<RunSetting> sweep;
  for (const char* feedback : {"1", "-1", "0.95"})
    for (const char* filter : {"1 pole", "2 pole", "4 pole", "State variable"})
      for (const char* lowPass : {"1", "0.3"})
        for (const char* highPass : {"0.001", "0.5"})
          for (const char* drive : {"0", "10"})
            for (const char* pan : {"Static", "Ping pong", "Circular"})
              for (const char* delay : {"0.001", "0.2"}) {
                RunSetting setting;
                setting.bounded = true;
                setting.texts = {{kFeedbackAmount, feedback}, {kFilterMode, filter},   {kLowPassCutoff, lowPass},
                                 {kHighPassCutoff, highPass}, {kDriveAmount, drive},   {kPanMode, pan},
                                 {kDelayTime, delay}};
                setting.label = std::string("feedback ") + feedback + ", " + filter + ", low pass " + lowPass +
                                ", high pass " + highPass + ", drive " + drive + ", " + pan + ", delay " + delay;
                sweep.push_back(std::move(setting));
              }
  return sweep;
}

struct HoldFigures {
  int runs = 0;
  int failures = 0;
  double largest = 0.0;
  double slowestToQuiet = 0.0;
  bool passed = true;
};

// Feedback ±1 through the high-pass at 0.5 (a loop gain above 1 with the resonant kinds) with every
// filter kind, drive off and at its fullest, and the shortest delay, held for the hold time on the
// test signal, then lowered to 0.3 of itself with silence at the input: the output stays finite and
// within the limit, and is quiet again within kQuietWithin. Blocks of the block size, 32-bit path.
HoldFigures HoldThenLower(TestHost& host, const SoakOptions& options, RunFigures* total) {
  HoldFigures figures;
  std::printf("\nheld loops, %.0f s of audio each, then the feedback lowered to 0.3 of itself:\n", options.holdSeconds);
  const auto block = static_cast<std::size_t>(options.blockSize);
  std::vector<float> in[2] = {std::vector<float>(block), std::vector<float>(block)};
  std::vector<float> out[2] = {std::vector<float>(block), std::vector<float>(block)};
  float* inputs[2] = {in[0].data(), in[1].data()};
  float* outputs[2] = {out[0].data(), out[1].data()};
  for (const char* feedback : {"1", "-1"})
    for (const char* filter : {"1 pole", "2 pole", "4 pole", "State variable"})
      for (const char* drive : {"0", "10"}) {
        HostedEffect effect(host);
        effect.Start(options.sampleRate, options.blockSize);
        const std::vector<std::pair<int, std::string>> texts = {
            {kFeedbackAmount, feedback}, {kFilterMode, filter}, {kLowPassCutoff, "1"}, {kHighPassCutoff, "0.5"},
            {kDriveAmount, drive},       {kDriveIterations, "16"}, {kDelayTime, "0.001"}};
        for (const auto& [index, text] : texts) {
          std::string typed = text;
          effect.Dispatch(effString2Parameter, index, 0, typed.data());
        }
        const OutputLimit limit(effect);
        TestSignal signal(options.sampleRate, 11);
        AEffect* record = effect.Record();
        double largest = 0.0;
        bool withinLimit = true;
        int64_t lastLoud = -1;
        const auto held = static_cast<int64_t>(options.holdSeconds * options.sampleRate);
        const auto afterwards = static_cast<int64_t>(2.0 * kQuietWithin * options.sampleRate);
        for (int64_t done = 0; done < held + afterwards; done += options.blockSize) {
          if (done >= held && done - options.blockSize < held) {
            std::string lowered = std::to_string(0.3 * std::atof(feedback));
            effect.Dispatch(effString2Parameter, kFeedbackAmount, 0, lowered.data());
          }
          if (done < held) {
            signal.Fill(inputs[0], inputs[1], options.blockSize);
          } else {
            for (auto& channel : in) std::fill(channel.begin(), channel.end(), 0.0f);
          }
          const Clock::time_point start = Clock::now();
          record->processReplacing(record, inputs, outputs, options.blockSize);
          const double nanoseconds = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
          total->totalNanoseconds += nanoseconds;
          total->worstNanoseconds = std::max(total->worstNanoseconds, nanoseconds);
          ++total->blocks;
          for (int c = 0; c < 2; ++c) {
            for (int i = 0; i < options.blockSize; ++i) {
              const double sample = out[c][i];
              withinLimit = withinLimit && std::isfinite(sample) && std::fabs(sample) <= limit.For(in[c][i]);
              largest = std::max(largest, std::fabs(sample));
              if (done >= held && std::fabs(sample) > kQuiet) lastLoud = done + i - held;
            }
          }
        }
        total->audioSeconds += static_cast<double>(held + afterwards) / options.sampleRate;
        const double toQuiet = static_cast<double>(lastLoud + 1) / options.sampleRate;
        const bool passed = withinLimit && toQuiet <= kQuietWithin;
        ++figures.runs;
        figures.failures += !passed;
        figures.passed = figures.passed && passed;
        figures.largest = std::max(figures.largest, largest);
        figures.slowestToQuiet = std::max(figures.slowestToQuiet, toQuiet);
        std::printf("  feedback %-2s %-14s drive %-2s  largest %9.5f  limit %6.3f  quiet after %.3f s%s\n", feedback,
                    filter, drive, largest, limit.For(1.0), toQuiet, passed ? "" : "  FAILED");
      }
  return figures;
}

void PrintRun(const std::string& label, const RunFigures& f) {
  std::printf("%-34.34s %7.1f %8lld %12.4g %9lld %8s %8s %9.2f %9.2f %6lld\n", label.c_str(), f.audioSeconds,
              static_cast<long long>(f.blocks), f.largest, static_cast<long long>(f.nonFinite),
              f.firstNonFiniteAt < 0 ? "-" : std::to_string(f.firstNonFiniteAt).substr(0, 7).c_str(),
              f.firstRunawayAt < 0 ? "-" : std::to_string(f.firstRunawayAt).substr(0, 7).c_str(),
              f.totalNanoseconds / std::max<int64_t>(f.blocks, 1) / 1000.0, f.worstNanoseconds / 1000.0,
              static_cast<long long>(f.allocations));
}

bool ParseOptions(int argc, char** argv, SoakOptions* options) {
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--long") {
      options->secondsPerRun = 180.0;
      options->randomSets = 24;
      options->sweepSeconds = 20.0;
      options->holdSeconds = 600.0;
      options->budgetSeconds = 3600.0;
      continue;
    }
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    if (option == "--seconds") options->secondsPerRun = std::atof(value);
    else if (option == "--random-sets") options->randomSets = std::atoi(value);
    else if (option == "--sweep-seconds") options->sweepSeconds = std::atof(value);
    else if (option == "--hold-seconds") options->holdSeconds = std::atof(value);
    else if (option == "--sample-rate") options->sampleRate = std::atof(value);
    else if (option == "--block-size") options->blockSize = std::atoi(value);
    else if (option == "--seed") options->seed = std::strtoull(value, nullptr, 10);
    else if (option == "--budget") options->budgetSeconds = std::atof(value);
    else return false;
  }
  return options->secondsPerRun > 0 && options->blockSize > 0 && options->sampleRate > 0;
}

// The allocation hooks must see what the module allocates, or a count of zero would mean nothing:
// starting an instance sizes its delay lines, which the hooks have to notice.
bool HooksSeeThePlugIn(TestHost& host) {
  HostedEffect effect(host);
  const int64_t before = CountedAllocations();
  {
    AllocationWindow counting;
    effect.Start(44100.0, 512);
  }
  return CountedAllocations() > before;
}

}  // namespace

int main(int argc, char** argv) {
  SoakOptions options;
  if (!ParseOptions(argc, argv, &options)) {
    std::fprintf(stderr, "usage: %s [--long] [--seconds S] [--random-sets N] [--sweep-seconds S] "
                         "[--hold-seconds S] [--sample-rate R] [--block-size B] [--seed X] [--budget S]\n", argv[0]);
    return 2;
  }
  TestHost host;
  // Keeping every call would allocate inside the processing the soak counts, and without bound.
  host.recordsCalls = false;
  if (!HooksSeeThePlugIn(host)) {
    std::fprintf(stderr, "the allocation hooks do not see the plug-in's allocations\n");
    return 1;
  }
  const Clock::time_point began = Clock::now();
  auto overBudget = [&] {
    return std::chrono::duration<double>(Clock::now() - began).count() > options.budgetSeconds;
  };

  std::vector<RunSetting> runs = FactoryPresets(host);
  for (RunSetting& set : RandomSets(host, options.randomSets, options.seed)) runs.push_back(std::move(set));
  const std::size_t heldStill = runs.size();
  for (std::size_t i = 0; i < heldStill; ++i) {
    RunSetting automated = runs[i];
    automated.automated = true;
    automated.label += ", automated";
    runs.push_back(std::move(automated));
  }

  std::printf("soak: %.0f Hz, blocks of 1..%d frames, %.0f s of audio per run\n\n", options.sampleRate,
              options.blockSize, options.secondsPerRun);
  std::printf("%-34s %7s %8s %12s %9s %8s %8s %9s %9s %6s\n", "run", "audio s", "blocks", "largest", "nonfinite",
              "first s", "runaway", "mean us", "worst us", "allocs");
  RunFigures total;
  int skipped = 0;
  bool failed = false;
  uint64_t seed = options.seed;
  for (const RunSetting& run : runs) {
    if (overBudget()) {
      ++skipped;
      continue;
    }
    const RunFigures figures = Play(host, run, options, ++seed);
    PrintRun(run.label, figures);
    if (figures.nonFinite > 0) {
      std::printf("    first non-finite output with: %s\n", figures.settingsAtFailure.c_str());
      if (!figures.recovered) std::printf("    still non-finite after a program change and a restart\n");
    }
    if (figures.allocations > 0 || (run.factory && !run.automated && figures.nonFinite > 0)) failed = true;
    total.audioSeconds += figures.audioSeconds;
    total.blocks += figures.blocks;
    total.nonFinite += figures.nonFinite;
    total.largest = std::max(total.largest, figures.largest);
    total.totalNanoseconds += figures.totalNanoseconds;
    total.worstNanoseconds = std::max(total.worstNanoseconds, figures.worstNanoseconds);
    total.allocations += figures.allocations;
  }

  SoakOptions sweepOptions = options;
  sweepOptions.secondsPerRun = options.sweepSeconds;
  int sweepRuns = 0, sweepNonFinite = 0, sweepOverLimit = 0;
  double sweepLargest = 0.0;
  std::string sweepLargestLabel;
  std::printf("\nextreme settings, %.0f s of audio each, held still: the largest output and the limit of the "
              "feedback loop's bound (ceiling %.1f times the wet volume plus the dry path, at the input's peak)\n",
              options.sweepSeconds, kFeedbackCeiling);
  for (const RunSetting& run : ExtremeSettings()) {
    if (overBudget()) {
      ++skipped;
      continue;
    }
    const RunFigures figures = Play(host, run, sweepOptions, ++seed);
    ++sweepRuns;
    if (figures.allocations > 0 || figures.nonFinite > 0 || figures.overLimit > 0) failed = true;
    total.allocations += figures.allocations;
    total.blocks += figures.blocks;
    total.audioSeconds += figures.audioSeconds;
    total.totalNanoseconds += figures.totalNanoseconds;
    total.worstNanoseconds = std::max(total.worstNanoseconds, figures.worstNanoseconds);
    sweepNonFinite += figures.nonFinite > 0;
    sweepOverLimit += figures.overLimit > 0;
    if (figures.largest > sweepLargest) {
      sweepLargest = figures.largest;
      sweepLargestLabel = run.label;
    }
    std::printf("  %-88s largest %9.5f  limit %6.3f%s\n", run.label.c_str(), figures.largest, figures.limit,
                figures.nonFinite > 0 ? "  NON-FINITE" : figures.overLimit > 0 ? "  OVER THE LIMIT" : "");
    if (figures.nonFinite > 0) std::printf("    first non-finite output with: %s\n", figures.settingsAtFailure.c_str());
  }

  const HoldFigures held = HoldThenLower(host, options, &total);
  failed = failed || !held.passed;

  std::printf("\ntotal: %.0f s of audio in %lld blocks; %lld non-finite samples outside the sweep; largest "
              "output %.4g outside the sweep\n",
              total.audioSeconds, static_cast<long long>(total.blocks), static_cast<long long>(total.nonFinite),
              total.largest);
  std::printf("processing time per block: mean %.2f us, worst %.2f us (blocks of up to %d frames)\n",
              total.totalNanoseconds / std::max<int64_t>(total.blocks, 1) / 1000.0, total.worstNanoseconds / 1000.0,
              options.blockSize);
  std::printf("allocations while processing: %lld\n", static_cast<long long>(total.allocations));
  std::printf("extreme settings: %d run, %d gave non-finite output, %d went beyond the limit; largest output "
              "%.5f (%s)\n",
              sweepRuns, sweepNonFinite, sweepOverLimit, sweepLargest, sweepLargestLabel.c_str());
  std::printf("held loops: %d held %.0f s and lowered, largest output %.5f, %d beyond the limit or non-finite, "
              "slowest to quiet %.3f s\n",
              held.runs, options.holdSeconds, held.largest, held.failures, held.slowestToQuiet);
  if (skipped > 0) std::printf("skipped for the time budget: %d runs\n", skipped);
  return failed ? 1 : 0;
}
