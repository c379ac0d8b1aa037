/*
 * Maps sample formats to their command-line names and back, through one table searched in both
 * directions.
 */
#include "AudioData.h"

namespace {

struct FormatName {
  SampleFormat format;
  const char* name;
};

constexpr FormatName kFormatNames[] = {
    {SampleFormat::Pcm16, "16"},
    {SampleFormat::Pcm24, "24"},
    {SampleFormat::Pcm32, "32"},
    {SampleFormat::Float32, "float"},
};

}  // namespace

bool ParseSampleFormat(const std::string& text, SampleFormat* format) {
  for (const FormatName& entry : kFormatNames) {
    if (text == entry.name) {
      *format = entry.format;
      return true;
    }
  }
  // The caller's format is left untouched here, so it must not be read after a false result.
  return false;
}

const char* SampleFormatName(SampleFormat format) {
  for (const FormatName& entry : kFormatNames) {
    if (entry.format == format) return entry.name;
  }
  return "?";
}
