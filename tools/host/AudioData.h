#pragma once
// Audio as the host holds it between files and plug-in: planar 64-bit samples, full scale ±1.

#include <cstddef>
#include <string>
#include <vector>

/// How samples are stored in a file.
enum class SampleFormat { Pcm16, Pcm24, Pcm32, Float32 };

struct AudioData {
  int sampleRate = 44100;
  /// The file's own format, kept so that an output can be written the way its input came.
  SampleFormat format = SampleFormat::Float32;
  std::vector<std::vector<double>> channels;

  std::size_t Frames() const { return channels.empty() ? 0 : channels.front().size(); }
};

/// "16", "24", "32" or "float"; false for any other text.
bool ParseSampleFormat(const std::string& text, SampleFormat* format);
const char* SampleFormatName(SampleFormat format);
