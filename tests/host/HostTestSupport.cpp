/*
 * Runs the host inside the test process and carries files between a test and the host. A test
 * makes a ScratchFolder, writes its input there, runs the host on those paths and reads the
 * results back before the folder's destructor deletes them. Folder names draw on a counter and a
 * random number shared by the whole process.
 */
#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "tools/host/HostMain.h"
#include "tools/host/WavCodec.h"

HostRun RunHostWith(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunHost(args, out, err);
  return {status, out.str(), err.str()};
}

ScratchFolder::ScratchFolder() {
  // Tells apart several folders made by one test, whose names are otherwise equal.
  static std::atomic<int> counter{0};
  // Test programs of several build trees may run at once and share the temporary folder: a number
  // drawn once per process keeps one program's folders apart from another's.
  static const unsigned run = std::random_device{}();
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  mPath = std::filesystem::temp_directory_path() /
          ("tavro-host-" + std::string(test ? test->name() : "test") + "-" + std::to_string(run) + "-" +
           std::to_string(counter++));
  std::filesystem::remove_all(mPath);
  std::filesystem::create_directories(mPath);
}

ScratchFolder::~ScratchFolder() {
  // The overload with an error code reports a failed removal without throwing, as a destructor
  // must not throw.
  std::error_code ignored;
  std::filesystem::remove_all(mPath, ignored);
}

std::string ScratchFolder::File(const std::string& name) const { return (mPath / name).string(); }

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(file.good()) << path;
}

// A file that cannot be opened gives an empty vector; ReadWav then fails, as the codec refuses
// empty input.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

AudioData ReadWav(const std::string& path) {
  // EXPECT, because ASSERT cannot be used in a function that returns a value.
  Result<AudioData> audio = DecodeWav(ReadBytes(path));
  EXPECT_TRUE(audio) << path << ": " << audio.Message();
  return audio ? *audio : AudioData{};
}

void WriteImpulse(const std::string& path, int sampleRate, double seconds) {
  AudioData impulse;
  impulse.sampleRate = sampleRate;
  // The frame count is cut to a whole number and must be at least 1 for the writes below.
  impulse.channels.assign(2, std::vector<double>(static_cast<std::size_t>(seconds * sampleRate)));
  impulse.channels[0][0] = 1.0;
  impulse.channels[1][0] = 1.0;
  WriteBytes(path, EncodeWav(impulse, SampleFormat::Float32));
}
