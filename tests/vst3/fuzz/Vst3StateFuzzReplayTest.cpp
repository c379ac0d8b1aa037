// Replays the VST 3 state fuzz target's corpus (seeds and mended findings) in the ordinary test
// suite, with the states this build writes itself cut at every length of their first bytes.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "Vst3StateFuzz.h"
#include "Vst3TestHost.h"

namespace {

std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(Vst3StateFuzzReplay, EveryCorpusInputHasADefinedResult) {
  int replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TAVRO_VST3_FUZZ_CORPUS)) {
    SCOPED_TRACE(entry.path().string());
    const std::vector<uint8_t> bytes = FileBytes(entry.path());
    FuzzVst3State(bytes.data(), bytes.size());
    ++replayed;
  }
  EXPECT_GT(replayed, 0);
}

TEST(Vst3StateFuzzReplay, AFreshStateCutShortAndSpoiledHasADefinedResult) {
  vst3test::Vst3Module module(TAVRO_VST3_PATH);
  vst3test::Instance instance(module.Factory());
  ASSERT_EQ(instance.component->initialize(nullptr), Vst3::kResultOk);
  vst3test::MemoryStream stream;
  ASSERT_EQ(instance.component->getState(&stream), Vst3::kResultOk);
  // Every cut inside the header and the first section's head, then cuts spread over the rest.
  for (uint8_t selector : {0, 0x31, 6}) {
    std::vector<uint8_t> input{selector};
    input.insert(input.end(), stream.Bytes().begin(), stream.Bytes().end());
    for (std::size_t length = 1; length <= input.size(); length += length < 24 ? 1 : input.size() / 12) {
      FuzzVst3State(input.data(), length);
    }
    FuzzVst3State(input.data(), input.size());
    input[20] ^= 0xFF;
    FuzzVst3State(input.data(), input.size());
  }
}

}  // namespace
