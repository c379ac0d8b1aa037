// Renders through the bundle with Debian's lv2apply, the factory presets' values set as control
// values, equal sample for sample to the VST 2 build's renders of the same plain values as LV2
// carries them (rounded to floats, set through the command-line host), each render in a process
// of its own (the drift's random sequence is process-wide).
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "ToolRun.h"
#include "core/IEffectFactory.h"
#include "core/IPlugBase.h"
#include "lv2/ILV2Description.h"

namespace lv2test {
namespace {

// A float value as a decimal that reads back as exactly that float's double.
std::string ExactDecimal(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", static_cast<double>(value));
  return text;
}

class RenderTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!ToolInstalled("lv2apply")) GTEST_SKIP() << "lv2apply (lilv-utils) is not installed";
    mPlug.AttachEffect(CreateEffectModel(mPlug));
    std::filesystem::remove_all(mWork);
    std::filesystem::create_directories(mWork);
    // The host's own phrase with silence after it for the echoes, as the input of every render.
    const ToolResult input = RunTool(Host() + " render " + ShellQuoted(TAVRO_VST_PATH) + " @phrase " +
                                     ShellQuoted(mWork + "/in.wav") + " --set 'Wet volume=0' --tail 3 --bits float");
    ASSERT_EQ(input.status, 0) << input.output;
  }
  void TearDown() override { std::filesystem::remove_all(mWork); }

  static std::string Host() { return ShellQuoted(TAVRO_HOST_PATH); }

  // The -c arguments of lv2apply and the --set arguments of the host for the current values.
  void ValueArguments(std::string* lv2, std::string* vst) const {
    for (int i = 0; i < mPlug.ParameterCount(); ++i) {
      const IParameter& parameter = *mPlug.Parameter(i);
      const auto value = static_cast<float>(parameter.Value());
      *lv2 += " -c " + ILV2Description::Symbol(parameter) + " " + ExactDecimal(value);
      const bool named = parameter.ValueTextCount() > 0 && parameter.TextForValue(static_cast<int>(value))[0];
      const std::string shown = named ? parameter.TextForValue(static_cast<int>(value)) : ExactDecimal(value);
      *vst += " --set " + ShellQuoted(std::string(parameter.Name()) + "=" + shown);
    }
  }

  IPlugBase mPlug{EffectIdentity()};
  const std::string mWork = std::filesystem::temp_directory_path().string() + "/tavro-lv2-render-" +
                            std::to_string(::getpid());
};

TEST_F(RenderTest, Lv2applyRendersEqualTheVst2BuildsForEveryFactoryPreset) {
  const std::string path = std::string(TAVRO_LV2_BUNDLE_PATH) + "..:/usr/lib/lv2";
  const int presets = ILV2Description(mPlug, true).FactoryPresetCount();
  ASSERT_EQ(presets, 7);
  for (int slot = 0; slot < presets; ++slot) {
    SCOPED_TRACE(mPlug.PresetName(slot));
    ASSERT_TRUE(mPlug.LoadPreset(slot));
    std::string lv2, vst;
    ValueArguments(&lv2, &vst);
    const std::string in = ShellQuoted(mWork + "/in.wav");
    const std::string lv2Out = ShellQuoted(mWork + "/lv2-" + std::to_string(slot) + ".wav");
    const std::string vstOut = ShellQuoted(mWork + "/vst-" + std::to_string(slot) + ".wav");
    const ToolResult applied =
        RunTool("LV2_PATH=" + ShellQuoted(path) + " lv2apply -i " + in + " -o " + lv2Out + lv2 + " urn:veskaro:tavro-delay");
    ASSERT_EQ(applied.status, 0) << applied.output;
    const ToolResult rendered =
        RunTool(Host() + " render " + ShellQuoted(TAVRO_VST_PATH) + " " + in + " " + vstOut + vst + " --bits float");
    ASSERT_EQ(rendered.status, 0) << rendered.output;
    const ToolResult compared = RunTool(Host() + " compare " + lv2Out + " " + vstOut + " --tolerance 0");
    EXPECT_EQ(compared.status, 0) << compared.output;
  }
}

}  // namespace
}  // namespace lv2test
