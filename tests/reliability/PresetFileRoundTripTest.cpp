// State is never lost through the command-line host's preset files either. The plug-in hands hosts
// no chunks (its state-chunks flag is off), so a host keeps it in .fxp and .fxb files of normalised
// values, as 32-bit floats, and program names, as the plug-in gives them (24 bytes at most).
// Thousands of random programs and names go through `tavro-host save` twice, the second time into a
// fresh instance from the file of the first: the files must be the same byte for byte, and every
// value and name must be the one first given (stepped parameters take their nearest step once, and
// subnormal values may read as 0).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "effect/TavroDelayParams.h"
#include "tools/host/HostMain.h"
#include "tools/host/PresetFile.h"

namespace {

constexpr int kProgramFiles = 300;
constexpr int kBankFiles = 100;
constexpr std::size_t kLongestName = 40;      // longer than any file or host buffer holds
constexpr std::size_t kProgramNameBytes = 24;  // what effGetProgramName gives, without the zero

// Parameters whose values snap to whole steps: a random value comes back as its step, once.
constexpr int kSteppedParameters[] = {kTempoSyncTime, kPanMode, kFilterMode, kDriveIterations};

bool IsStepped(std::size_t index) {
  return std::find(std::begin(kSteppedParameters), std::end(kSteppedParameters), static_cast<int>(index)) !=
         std::end(kSteppedParameters);
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Random programs as a host's files can hold them: values anywhere in 0..1 (the ends and their
// neighbours too), names of every length up to past the longest kept, of any byte but zero.
class RandomPrograms {
public:
  explicit RandomPrograms(uint64_t seed) : mRandom(seed) {}

  PresetProgram Program(int parameterCount) {
    PresetProgram program;
    program.name = std::string(static_cast<std::size_t>(Pick(kLongestName + 1)), ' ');
    for (char& c : program.name) c = static_cast<char>(1 + Pick(255));
    for (int i = 0; i < parameterCount; ++i) program.values.push_back(Value());
    return program;
  }

private:
  float Value() {
    switch (Pick(8)) {
      case 0: return 0.0f;
      case 1: return 1.0f;
      case 2: return std::nextafter(0.0f, 1.0f);
      case 3: return std::nextafter(1.0f, 0.0f);
      default: return std::uniform_real_distribution<float>(0.0f, 1.0f)(mRandom);
    }
  }
  uint64_t Pick(uint64_t count) { return std::uniform_int_distribution<uint64_t>(0, count - 1)(mRandom); }

  std::mt19937_64 mRandom;
};

class PresetFileRoundTrip : public ::testing::Test {
protected:
  void SetUp() override {
    char folder[] = "/tmp/tavro-preset-files-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    mFolder = folder;
    // What the plug-in writes untouched: its identity and counts for the files made below.
    ASSERT_EQ(Save(File("fresh.fxb"), ""), 0);
    Result<PresetFile> fresh = DecodePresetFile(ReadFile(File("fresh.fxb")));
    ASSERT_TRUE(fresh) << fresh.Message();
    mFresh = *fresh;
    ASSERT_FALSE(mFresh.programs.empty());
  }
  void TearDown() override { std::filesystem::remove_all(mFolder); }

  std::filesystem::path File(const std::string& name) const { return mFolder / name; }
  int ParameterCount() const { return static_cast<int>(mFresh.programs[0].values.size()); }

  // `tavro-host save PLUGIN to [--preset from]` in this process; its exit status.
  int Save(const std::filesystem::path& to, const std::filesystem::path& from) {
    std::vector<std::string> args = {"save", TAVRO_PLUGIN_PATH, to.string()};
    if (!from.empty()) args.insert(args.end(), {"--preset", from.string()});
    std::ostringstream out, err;
    const int status = RunHost(args, out, err);
    if (status != 0) ADD_FAILURE() << err.str();
    return status;
  }

  // Saves from, then saves again from that file in a fresh instance: the two files must agree byte
  // for byte. The first is returned decoded.
  PresetFile SaveTwice(const std::string& extension, const std::vector<uint8_t>& given) {
    WriteFile(File("given" + extension), given);
    if (Save(File("first" + extension), File("given" + extension)) != 0) return {};
    if (Save(File("second" + extension), File("first" + extension)) != 0) return {};
    const std::vector<uint8_t> first = ReadFile(File("first" + extension));
    EXPECT_EQ(ReadFile(File("second" + extension)), first);
    Result<PresetFile> decoded = DecodePresetFile(first);
    EXPECT_TRUE(decoded) << decoded.Message();
    return decoded ? *decoded : PresetFile{};
  }

  // The program the plug-in saved is the one it was given: the name cut to what effGetProgramName
  // gives (an empty one keeps the slot's earlier name), every value bit for bit but stepped ones.
  static void ExpectKept(const PresetProgram& saved, const PresetProgram& given, const std::string& before) {
    EXPECT_EQ(saved.name, given.name.empty() ? before : given.name.substr(0, kProgramNameBytes));
    ASSERT_EQ(saved.values.size(), given.values.size());
    for (std::size_t i = 0; i < given.values.size(); ++i) {
      if (IsStepped(i)) continue;
      // A subnormal value may lie below what a parameter's own units hold next to a minimum that
      // is not 0; it then reads as 0.
      const bool same = std::memcmp(&saved.values[i], &given.values[i], sizeof(float)) == 0;
      const bool subnormalToZero = std::fpclassify(given.values[i]) == FP_SUBNORMAL && saved.values[i] == 0.0f;
      EXPECT_TRUE(same || subnormalToZero)
          << "parameter " << i << ": " << given.values[i] << " saved as " << saved.values[i];
    }
  }

  std::filesystem::path mFolder;
  PresetFile mFresh;
};

TEST_F(PresetFileRoundTrip, RandomProgramsComeBackFromFxpFilesByteForByte) {
  RandomPrograms random(0xF0F0F1E5ull);
  for (int set = 0; set < kProgramFiles; ++set) {
    SCOPED_TRACE(::testing::Message() << "program file " << set);
    PresetFile given = mFresh;
    given.kind = PresetKind::ProgramValues;
    given.programs.clear();
    given.program = random.Program(ParameterCount());
    const PresetFile saved = SaveTwice(".fxp", EncodePresetFile(given));
    ASSERT_EQ(saved.kind, PresetKind::ProgramValues);
    ExpectKept(saved.program, given.program, mFresh.programs[0].name);
    if (HasFailure()) return;
  }
  std::printf("programs round-tripped through .fxp files: %d\n", kProgramFiles);
}

TEST_F(PresetFileRoundTrip, RandomBanksComeBackFromFxbFilesByteForByte) {
  RandomPrograms random(0xF0F0BA4Cull);
  for (int bank = 0; bank < kBankFiles; ++bank) {
    SCOPED_TRACE(::testing::Message() << "bank file " << bank);
    PresetFile given = mFresh;
    for (PresetProgram& program : given.programs) program = random.Program(ParameterCount());
    const PresetFile saved = SaveTwice(".fxb", EncodePresetFile(given));
    ASSERT_EQ(saved.programs.size(), given.programs.size());
    for (std::size_t slot = 0; slot < given.programs.size(); ++slot) {
      SCOPED_TRACE(::testing::Message() << "program " << slot);
      ExpectKept(saved.programs[slot], given.programs[slot], mFresh.programs[slot].name);
    }
    if (HasFailure()) return;
  }
  std::printf("banks round-tripped through .fxb files: %d (%zu programs each)\n", kBankFiles,
              mFresh.programs.size());
}

}  // namespace
