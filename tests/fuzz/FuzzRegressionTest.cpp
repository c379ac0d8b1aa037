// Replays, in the ordinary test suite, every input a fuzzer once broke the plug-in with (saved
// under regressions/<target>/) and the whole seed corpus. A broken rule or a crash ends the test
// program, so ctest reports the failure with the rule and the file that caused it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "SeedCorpus.h"

namespace {

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

int Replay(const FuzzTargetEntry& target, const std::vector<uint8_t>& bytes) {
  static const uint8_t kEmpty = 0;
  return target.run(bytes.empty() ? &kEmpty : bytes.data(), bytes.size());
}

TEST(FuzzRegressions, SavedReproducersNoLongerBreakAnyRule) {
  for (const FuzzTargetEntry& target : kFuzzTargets) {
    const std::filesystem::path folder = std::filesystem::path(TAVRO_FUZZ_REGRESSIONS) / target.name;
    if (!std::filesystem::is_directory(folder)) continue;
    std::vector<std::filesystem::path> inputs;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    for (const std::filesystem::path& input : inputs) {
      SCOPED_TRACE(input.string());
      std::fprintf(stderr, "replaying %s\n", input.c_str());
      EXPECT_EQ(Replay(target, ReadFile(input)), 0);
    }
  }
}

TEST(FuzzRegressions, EverySeedKeepsEveryRule) {
  const std::vector<SeedInput> seeds = BuildSeedCorpus();
  ASSERT_FALSE(seeds.empty());
  for (const FuzzTargetEntry& target : kFuzzTargets) {
    const auto count = std::count_if(seeds.begin(), seeds.end(),
                                     [&](const SeedInput& seed) { return seed.target == target.name; });
    EXPECT_GT(count, 0) << "no seeds for " << target.name;
  }
  for (const SeedInput& seed : seeds) {
    const auto* target = std::find_if(std::begin(kFuzzTargets), std::end(kFuzzTargets),
                                      [&](const FuzzTargetEntry& entry) { return seed.target == entry.name; });
    ASSERT_NE(target, std::end(kFuzzTargets)) << seed.target;
    SCOPED_TRACE(seed.target + "/" + seed.name);
    std::fprintf(stderr, "replaying seed %s/%s\n", seed.target.c_str(), seed.name.c_str());
    EXPECT_EQ(Replay(*target, seed.bytes), 0);
  }
}

}  // namespace
