// The fuzz target's seeds and saved reproducers replayed in the ordinary suite: a real state in
// pieces of every size, cut short, with bytes changed, and noise.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "ClapModule.h"
#include "ClapStateFuzz.h"

namespace claptest {
namespace {

// Setting parameter 0 to 0.7 before saving gives the seeds a state produced by the built module
// itself, not bytes laid out by hand.
std::vector<uint8_t> RealState() {
  ClapModule module(TAVRO_CLAP_PATH);
  ClapInstance instance(module);
  instance.Set(0, 0.7);
  return instance.Save();
}

TEST(ClapStateFuzzTest, SeedsReplayWithoutBreakingAPromise) {
  const std::vector<uint8_t> state = RealState();
  ASSERT_FALSE(state.empty());
  std::vector<std::vector<uint8_t>> inputs;
  // Every seed starts with the piece byte and the state follows it, so each offset below is one
  // more than the offset within the state.
  for (uint8_t piece : {0, 16, 255}) {
    std::vector<uint8_t> input{piece};
    input.insert(input.end(), state.begin(), state.end());
    inputs.push_back(input);
    inputs.emplace_back(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(input.size() / 3));
    // Offset 1 is the state's first byte and 13 its thirteenth. XOR with a nonzero constant
    // guarantees that the byte really differs.
    for (std::size_t at : {std::size_t{1}, std::size_t{5}, std::size_t{13}, input.size() - 1}) {
      std::vector<uint8_t> changed = input;
      changed[at] ^= 0x5A;
      inputs.push_back(changed);
    }
  }
  // The fixed seed makes the noise the same on every run, so a failure can be repeated.
  std::mt19937 random(11);
  std::vector<uint8_t> noise(4096);
  for (uint8_t& byte : noise) byte = static_cast<uint8_t>(random());
  inputs.push_back(noise);
  inputs.push_back({});
  for (const auto& file : std::filesystem::directory_iterator(TAVRO_CLAP_FUZZ_REGRESSIONS)) {
    std::ifstream stream(file.path(), std::ios::binary);
    inputs.emplace_back(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  }
  for (const auto& input : inputs) EXPECT_EQ(FuzzClapState(input.data(), input.size()), 0);
}

}  // namespace
}  // namespace claptest
