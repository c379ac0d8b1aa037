#include <sndfile.h>

#include <memory>

#include "AudioFile.h"
#include "OutputFile.h"
#include "WavCodec.h"

namespace {

struct SoundFileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SoundFile = std::unique_ptr<SNDFILE, SoundFileCloser>;

struct SubtypeName {
  SampleFormat format;
  int subtype;
};

constexpr SubtypeName kSubtypes[] = {
    {SampleFormat::Pcm16, SF_FORMAT_PCM_16},
    {SampleFormat::Pcm24, SF_FORMAT_PCM_24},
    {SampleFormat::Pcm32, SF_FORMAT_PCM_32},
    {SampleFormat::Float32, SF_FORMAT_FLOAT},
};

// Files in other encodings (8-bit, double, compressed) are written back as float unless asked.
SampleFormat FormatOfSubtype(int subtype) {
  for (const SubtypeName& entry : kSubtypes) {
    if (entry.subtype == subtype) return entry.format;
  }
  return SampleFormat::Float32;
}

int SubtypeOf(SampleFormat format) {
  for (const SubtypeName& entry : kSubtypes) {
    if (entry.format == format) return entry.subtype;
  }
  return SF_FORMAT_FLOAT;
}

}  // namespace

Result<AudioData> ReadAudioFile(const std::string& path) {
  SF_INFO info{};
  SoundFile file(sf_open(path.c_str(), SFM_READ, &info));
  if (!file) return Failure{"cannot read " + path + ": " + sf_strerror(nullptr)};
  if (info.channels <= 0 || info.samplerate <= 0) return Failure{path + ": the file has no audio channels"};

  AudioData audio;
  audio.sampleRate = info.samplerate;
  audio.format = FormatOfSubtype(info.format & SF_FORMAT_SUBMASK);
  const auto channels = static_cast<std::size_t>(info.channels);
  std::vector<double> interleaved(static_cast<std::size_t>(info.frames) * channels);
  const sf_count_t frames = sf_readf_double(file.get(), interleaved.data(), info.frames);
  audio.channels.assign(channels, std::vector<double>(static_cast<std::size_t>(frames)));
  for (std::size_t frame = 0; frame < static_cast<std::size_t>(frames); ++frame) {
    for (std::size_t channel = 0; channel < channels; ++channel) {
      audio.channels[channel][frame] = interleaved[frame * channels + channel];
    }
  }
  return audio;
}

Status WriteAudioFile(const std::string& path, const AudioData& audio, SampleFormat format) {
  OutputFile output(path);
  SF_INFO info{};
  info.samplerate = audio.sampleRate;
  info.channels = static_cast<int>(audio.channels.size());
  info.format = SF_FORMAT_WAV | SubtypeOf(format);
  {
    SoundFile file(sf_open(output.TemporaryPath().c_str(), SFM_WRITE, &info));
    if (!file) return Failure{"cannot write " + path + ": " + sf_strerror(nullptr)};
    // Echoes can go past full scale: integer files clip them rather than wrap round.
    sf_command(file.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // The samples go in already on the format's grid: libsndfile's clipping conversion rounds
    // toward minus infinity, which would put every sample half a step low and differ from the
    // Windows hosts' files. On the grid, its conversion is exact.
    const std::size_t channels = audio.channels.size();
    const std::size_t frames = audio.Frames();
    std::vector<double> interleaved(frames * channels);
    for (std::size_t frame = 0; frame < frames; ++frame) {
      for (std::size_t channel = 0; channel < channels; ++channel) {
        interleaved[frame * channels + channel] = QuantisedSample(audio.channels[channel][frame], format);
      }
    }
    if (sf_writef_double(file.get(), interleaved.data(), static_cast<sf_count_t>(frames)) !=
        static_cast<sf_count_t>(frames)) {
      return Failure{"cannot write " + path + ": " + sf_strerror(file.get())};
    }
    if (sf_close(file.release()) != 0) return Failure{"cannot write " + path + ": the file could not be completed"};
  }
  return output.Commit();
}
