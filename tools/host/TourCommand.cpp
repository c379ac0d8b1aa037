// `tour`: the host's phrase through every program, one render file per program, and a table of
// what each render measures. A program whose name other programs share (filler slots of a bank)
// is left out.

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>

#include "AudioFile.h"
#include "AudioStats.h"
#include "Commands.h"
#include "Phrase.h"
#include "PluginSession.h"

namespace {

// The longest tail a tour waits for, and how long the outputs must stay below the threshold for
// the echoes to count as gone: longer than the longest gap between two echoes at 60 beats per minute.
constexpr double kDefaultTailSeconds = 30.0;
constexpr double kQuietSeconds = 4.0;

struct TourProgram {
  int index;
  std::string name;
};

std::vector<TourProgram> ProgramsWithNamesOfTheirOwn(PluginInstance& plugin) {
  std::vector<TourProgram> programs;
  std::map<std::string, int> uses;
  for (int index = 0; index < plugin.ProgramCount(); ++index) {
    programs.push_back({index, plugin.ProgramName(index)});
    ++uses[programs.back().name];
  }
  std::erase_if(programs, [&uses](const TourProgram& program) { return uses[program.name] > 1; });
  return programs;
}

// "007-blue-skies.wav": sorts by program number and survives every file system.
std::string RenderFileName(const TourProgram& program) {
  char number[16];
  std::snprintf(number, sizeof(number), "%03d", program.index);
  std::string name = number;
  bool dash = true;
  for (unsigned char c : program.name) {
    if (std::isalnum(c)) {
      if (dash) name += '-';
      name += static_cast<char>(std::tolower(c));
      dash = false;
    } else {
      dash = true;
    }
  }
  return name + ".wav";
}

std::string Decibels(double value) {
  char text[32];
  if (std::isinf(value)) return "silent";
  std::snprintf(text, sizeof(text), "%.1f", value);
  return text;
}

void PrintRow(std::ostream& out, const TourProgram& program, const AudioStats& stats) {
  char tail[32];
  std::snprintf(tail, sizeof(tail), "%s%.2f s", stats.tailCutOff ? ">" : "", stats.tailSeconds);
  char row[256];
  std::snprintf(row, sizeof(row), "%7d  %-24s %9s %9s %12s\n", program.index, program.name.c_str(),
                Decibels(stats.peakDb).c_str(), Decibels(stats.rmsDb).c_str(), tail);
  out << row << std::flush;
}

}  // namespace

int RunTour(const HostOptions& options, Console& console) {
  const std::string& pluginPath = options.arguments[0];
  const std::filesystem::path folder = options.arguments[1];
  RenderOptions render = options.render;
  if (!options.tailGiven) render.tailSeconds = kDefaultTailSeconds;
  render.stopAfterQuietSeconds = kQuietSeconds;
  const SampleFormat format = options.outputFormat.value_or(SampleFormat::Float32);
  const AudioData phrase = GeneratePhrase(static_cast<int>(options.settings.sampleRate));

  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return ReportFailure(console, "cannot make the folder " + folder.string() + ": " + error.message());

  Result<PluginSession> survey = OpenPlugin(pluginPath, options.settings);
  if (!survey) return ReportFailure(console, survey.Message());
  const std::string effectName = survey->plugin->Name();
  const std::vector<TourProgram> programs = ProgramsWithNamesOfTheirOwn(*survey->plugin);
  survey->plugin.reset();

  console.out << (effectName.empty() ? pluginPath : effectName) << ": the phrase (" << kPhraseSeconds
              << " s) through " << programs.size() << " programs at " << options.settings.sampleRate
              << " Hz, each tail up to " << render.tailSeconds << " s; renders in " << folder.string() << "\n";
  console.out << "program  name                     peak dBFS  RMS dBFS  tail > -60 dBFS\n";
  for (const TourProgram& program : programs) {
    // A fresh instance for each program, so that no echo of one render reaches the next.
    Result<std::unique_ptr<PluginInstance>> plugin = survey->module->CreateInstance(options.settings);
    if (!plugin) return ReportFailure(console, plugin.Message());
    (*plugin)->SelectProgram(program.index);
    ProgressLine progress(console.err, options.progress);
    Result<AudioData> output = RenderAudio(**plugin, phrase, render, progress);
    if (!output) return ReportFailure(console, program.name + ": " + output.Message());
    const std::string file = (folder / RenderFileName(program)).string();
    Status written = WriteAudioFile(file, *output, format);
    if (!written) return ReportFailure(console, written.Message());
    PrintRow(console.out, program, MeasureAudio(*output, phrase.Frames(), kTailThresholdDb, kQuietSeconds));
  }
  return 0;
}
