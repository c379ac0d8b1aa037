/*
 * Reads and writes audio by joining whole-file byte access to the WAV codec, which works in
 * memory.
 */
#include "AudioFile.h"
#include "OutputFile.h"
#include "WavCodec.h"

Result<AudioData> ReadAudioFile(const std::string& path) {
  Result<std::vector<std::uint8_t>> bytes = ReadWholeFile(path);
  if (!bytes) return bytes.TakeFailure();
  Result<AudioData> audio = DecodeWav(*bytes);
  // The decoder sees only bytes, so the path is added here.
  if (!audio) return Failure{path + ": " + audio.Message()};
  return audio;
}

Status WriteAudioFile(const std::string& path, const AudioData& audio, SampleFormat format) {
  return WriteWholeFile(path, EncodeWav(audio, format));
}
