// `render`: one input through the plug-in into one output file.

#include <cmath>

#include "AudioFile.h"
#include "Commands.h"
#include "Phrase.h"
#include "PluginSession.h"

namespace {

// Matched exactly in place of a path, so a file of this very name can still be read as ./@phrase.
constexpr const char* kPhraseInput = "@phrase";

Result<AudioData> LoadInput(const HostOptions& options, const std::string& input) {
  const int rate = static_cast<int>(options.settings.sampleRate);
  if (input == kPhraseInput) return GeneratePhrase(rate);
  Result<AudioData> audio = ReadAudioFile(input);
  if (!audio) return audio;
  if (audio->Frames() == 0) return Failure{input + ": the file holds no audio"};
  // Without --rate a different file rate passes, because RunRender then takes the rate from the
  // file. With --rate 48000, a 44100 Hz file stops here.
  if (options.rateGiven && audio->sampleRate != rate) {
    return Failure{input + " is at " + std::to_string(audio->sampleRate) + " Hz, not the " + std::to_string(rate) +
                   " Hz asked for with --rate; this host does not resample"};
  }
  return audio;
}

}  // namespace

int RunRender(const HostOptions& options, Console& console) {
  const std::string& inputPath = options.arguments[1];
  const std::string& outputPath = options.arguments[2];

  Result<AudioData> input = LoadInput(options, inputPath);
  if (!input) return ReportFailure(console, input.Message());
  HostSettings settings = options.settings;
  // The plug-in must be opened at the audio's own rate, since RenderAudio refuses a mismatch. With
  // settings of 48000 Hz, no --rate and a 44100 Hz file, it runs at 44100 Hz.
  settings.sampleRate = input->sampleRate;

  Result<PluginSession> session = OpenPluginAsAsked(options, settings);
  if (!session) return ReportFailure(console, session.Message());

  ProgressLine progress(console.err, options.progress);
  Result<AudioData> output = RenderAudio(*session->plugin, *input, options.render, progress);
  if (!output) return ReportFailure(console, output.Message());
  // Without a requested output format, the file keeps the sample format of the input.
  Status written = WriteAudioFile(outputPath, *output, options.outputFormat.value_or(input->format));
  if (!written) return ReportFailure(console, written.Message());
  return 0;
}
