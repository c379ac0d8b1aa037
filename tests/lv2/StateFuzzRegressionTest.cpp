// The LV2 state restore fuzz target on inputs that matter, in the ordinary suite: a whole saved
// blob under each key and type, the blob cut short at every section, and bytes that are no blob.
#include <cstdint>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include <lv2/state/state.h>

#include "LV2StateFuzz.h"
#include "LV2TestHost.h"

namespace lv2test {
namespace {

LV2_State_Status Keep(LV2_State_Handle handle, uint32_t, const void* value, size_t size, uint32_t, uint32_t) {
  const auto* bytes = static_cast<const uint8_t*>(value);
  *static_cast<std::vector<uint8_t>*>(handle) = {bytes, bytes + size};
  return LV2_STATE_SUCCESS;
}

// A blob as the plug-in saves it at its defaults.
std::vector<uint8_t> SavedBlob() {
  vsttest::PluginModule module(TAVRO_LV2_DSP_PATH);
  const LV2_Descriptor* descriptor = PluginDescriptor(module, 0);
  UridMap map;
  Features features({map.Feature()});
  LV2_Handle plug = descriptor->instantiate(descriptor, 48000.0, TAVRO_LV2_BUNDLE_PATH, features.Array());
  const auto* state = static_cast<const LV2_State_Interface*>(descriptor->extension_data(LV2_STATE__interface));
  std::vector<uint8_t> blob;
  EXPECT_EQ(state->save(plug, Keep, &blob, 0, features.Array()), LV2_STATE_SUCCESS);
  descriptor->cleanup(plug);
  return blob;
}

TEST(LV2StateFuzzTarget, KeepsItsRulesOnSavedCutAndForeignStates) {
  const std::vector<uint8_t> blob = SavedBlob();
  ASSERT_GT(blob.size(), 16u);
  std::vector<std::vector<uint8_t>> inputs;
  for (uint8_t choice = 0; choice < 8; ++choice) {
    std::vector<uint8_t> input{choice};
    input.insert(input.end(), blob.begin(), blob.end());
    inputs.push_back(input);
  }
  for (std::size_t cut = 1; cut < blob.size(); cut += blob.size() / 23 + 1) {
    std::vector<uint8_t> input{0};
    input.insert(input.end(), blob.begin(), blob.begin() + static_cast<std::ptrdiff_t>(cut));
    inputs.push_back(input);
  }
  inputs.push_back({});
  inputs.push_back({0});
  inputs.push_back({0, 't', 's', 'D', 'T', 0xff, 0xff, 0xff, 0x7f, 0xff, 0xff, 0xff, 0xff});
  FuzzLv2StateRestore(nullptr, 0);
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.size());
    EXPECT_EQ(FuzzLv2StateRestore(input.data(), input.size()), 0);
  }
}

}  // namespace
}  // namespace lv2test
