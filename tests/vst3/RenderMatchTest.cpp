// Every factory program rendered through the VST 2 module and through the VST 3 bundle, fresh
// modules in one process, the same input, block size and tempo: the renders are equal to the
// sample.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "PluginModule.h"
#include "TestHost.h"
#include "Vst3TestHost.h"
#include "vst/VstAbi.h"

namespace vst3test {
namespace {

constexpr int kFrames = 44100 * 3 / 2;
constexpr int kBlock = 512;
constexpr int kFactoryPrograms = 7;

// Plucks over a sparse click pattern: transients for the echoes, tones for the filters.
std::vector<float> Phrase() {
  std::vector<float> phrase(static_cast<std::size_t>(kFrames) * 2, 0.f);
  for (int i = 0; i < kFrames; ++i) {
    const int sinceNote = i % 11025;
    const double pluck = std::exp(-sinceNote / 2000.0) * std::sin(2 * 3.14159265358979 * 220.0 * (1 + i / 11025) * i / 44100.0);
    phrase[i] = static_cast<float>(0.4 * pluck + (i % 7919 == 0 ? 0.8 : 0.0));
    phrase[kFrames + i] = static_cast<float>(0.3 * pluck + (i % 5003 == 0 ? -0.7 : 0.0));
  }
  return phrase;
}

VstIntPtr Dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                   float opt = 0.f) {
  return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

std::vector<float> RenderVst2(vsttest::PluginModule& module, int program, const std::vector<float>& input) {
  AEffect* effect = module.Entry("VSTPluginMain")(&TestHost::Callback);
  if (!effect) return {};
  Dispatch(effect, effOpen);
  Dispatch(effect, effSetSampleRate, 0, 0, nullptr, 44100.f);
  Dispatch(effect, effSetBlockSize, 0, kBlock);
  Dispatch(effect, effSetProgram, 0, program);
  Dispatch(effect, effMainsChanged, 0, 1);
  std::vector<float> in(input), out(input.size());
  for (int done = 0; done < kFrames; done += kBlock) {
    const int count = std::min(kBlock, kFrames - done);
    float* inputs[2] = {in.data() + done, in.data() + kFrames + done};
    float* outputs[2] = {out.data() + done, out.data() + kFrames + done};
    effect->processReplacing(effect, inputs, outputs, count);
  }
  Dispatch(effect, effMainsChanged, 0, 0);
  Dispatch(effect, effClose);
  return out;
}

std::vector<float> RenderVst3(Vst3Module& module, int program, const std::vector<float>& input) {
  Instance instance(module.Factory());
  if (!instance.Start(44100.0, kBlock)) return {};
  instance.controller->setParamNormalized(kProgramId, program / 127.0);
  return Render(*instance.processor, input, kFrames, kBlock);
}

TEST(RenderMatchTest, EveryFactoryProgramSoundsTheSameThroughBothFormats) {
  vsttest::PluginModule vst2(TAVRO_PLUGIN_PATH);
  Vst3Module vst3(TAVRO_VST3_PATH);
  ASSERT_TRUE(vst2.Loaded()) << TAVRO_PLUGIN_PATH;
  ASSERT_NE(vst3.Factory(), nullptr) << TAVRO_VST3_PATH;
  const std::vector<float> phrase = Phrase();
  // In the same order in both modules, so that each module's drift draws the same numbers.
  for (int program = 0; program < kFactoryPrograms; ++program) {
    SCOPED_TRACE(program);
    const std::vector<float> expected = RenderVst2(vst2, program, phrase);
    const std::vector<float> actual = RenderVst3(vst3, program, phrase);
    ASSERT_EQ(expected.size(), phrase.size());
    ASSERT_EQ(actual.size(), phrase.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) differing += expected[i] != actual[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u);
    EXPECT_NE(actual, phrase) << "the effect is heard";
  }
}

}  // namespace
}  // namespace vst3test
