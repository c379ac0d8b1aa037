#pragma once
// What the host tests share: running the host in-process as its command line would, a scratch
// folder per test, and the paths of the libraries under test.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/host/AudioData.h"

/// The outcome of one run of the host.
struct HostRun {
  int status;
  std::string out;
  std::string err;
};

/// Runs the host with these arguments (as after the program name) and captures both streams.
HostRun RunHostWith(const std::vector<std::string>& args);

/// A folder of its own for one test, removed with everything in it when the test ends.
class ScratchFolder {
 public:
  ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder();
  /// The path of a file in the folder, as a string for the host's command line.
  std::string File(const std::string& name) const;

 private:
  std::filesystem::path mPath;
};

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadBytes(const std::string& path);
/// Reads a WAV file with our own codec, failing the test when it cannot.
AudioData ReadWav(const std::string& path);
/// A stereo float WAV of one unit impulse at the first frame, then silence.
void WriteImpulse(const std::string& path, int sampleRate, double seconds);

/// The real plug-in, and the small libraries that are no plug-ins in some way.
inline const char* const kPluginPath = TAVRO_PLUGIN_PATH;
inline const char* const kNoEntryPath = TAVRO_FAKE_NO_ENTRY;
inline const char* const kNullEffectPath = TAVRO_FAKE_NULL_EFFECT;
inline const char* const kBadMagicPath = TAVRO_FAKE_BAD_MAGIC;
