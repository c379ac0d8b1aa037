// The bundle's descriptions: written again from the effect and compared with what the build put
// in the bundle, the port symbols and the version numbers sessions and hosts keep, and what
// Debian's LV2 validation and lv2info make of the bundle.
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ToolRun.h"
#include "core/IEffectFactory.h"
#include "core/IPlugBase.h"
#include "lv2/ILV2Description.h"

namespace lv2test {
namespace {

// A file that cannot be opened gives an empty string, which then fails the comparison with the
// description. Binary mode keeps line ends untranslated, so texts are compared byte for byte.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Each test gets a fresh plug-in and description. The members are built first, in the order
// declared, because the description takes the plug-in; the effect is attached in the constructor's
// body, so the texts may be asked for only after that, as the tests do.
class DescriptionTest : public ::testing::Test {
protected:
  DescriptionTest() { mPlug.AttachEffect(CreateEffectModel(mPlug)); }
  IPlugBase mPlug{EffectIdentity()};
  ILV2Description mDescription{mPlug, TAVRO_LV2_WITH_UI != 0};
  // File names are appended directly, so this path has to end with a separator.
  const std::string mBundle = TAVRO_LV2_BUNDLE_PATH;
};

TEST_F(DescriptionTest, TheBundlesFilesAreWhatTheEffectDescribes) {
  EXPECT_EQ(ReadFile(mBundle + "manifest.ttl"), mDescription.Manifest());
  EXPECT_EQ(ReadFile(mBundle + "TavroDelay.ttl"), mDescription.Plugin());
  EXPECT_EQ(ReadFile(mBundle + "presets.ttl"), mDescription.Presets());
}

TEST_F(DescriptionTest, PortSymbolsAreTheOnesSessionsStore) {
  // Sessions and presets name control ports by these symbols: a change here breaks every saved
  // session, so it must be made on purpose.
  const std::vector<std::string> kSymbols = {
      "delay_time", "lfo_amount", "lfo_frequency", "drift_amount", "drift_speed", "tempo_sync_delay_time",
      "feedback_amount", "stereo_offset", "pan_mode", "panning", "ducking_amount", "ducking_attack",
      "ducking_release", "filter_mode", "low_pass_cutoff", "high_pass_cutoff", "drive_amount", "drive_mix",
      "drive_filter_cutoff", "drive_iterations", "dry_volume", "wet_volume"};
  // Stops the test on a different count, which keeps the loop's index inside kSymbols. A symbol's
  // place in the list is its parameter's index.
  ASSERT_EQ(mPlug.ParameterCount(), static_cast<int>(kSymbols.size()));
  for (int i = 0; i < mPlug.ParameterCount(); ++i) {
    EXPECT_EQ(ILV2Description::Symbol(*mPlug.Parameter(i)), kSymbols[static_cast<std::size_t>(i)]);
  }
}

TEST_F(DescriptionTest, VersionsMapToReleasesThatHostsShow) {
  struct Case {
    int packed, minor, micro;
  };
  // The rows follow major x 1000 + 2 x minor, with the last byte as the micro version: 0x10203 is
  // 1, 2, 3, so 1000 + 4 = 1004 and 3. Doubling the middle byte keeps the result even.
  const Case cases[] = {{0x10000, 1000, 0}, {0x10203, 1004, 3}, {0x20000, 2000, 0}, {0x10100, 1002, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.packed);
    EXPECT_EQ(ILV2Description::MinorVersion(c.packed), c.minor);
    EXPECT_EQ(ILV2Description::MicroVersion(c.packed), c.micro);
    EXPECT_EQ(ILV2Description::MinorVersion(c.packed) % 2, 0) << "odd minor versions are development releases";
  }
  // The plug-in's own version must come out as the first row does. The match includes the line
  // break and the indent between the two properties.
  EXPECT_NE(mDescription.Plugin().find("lv2:minorVersion 1000 ;\n  lv2:microVersion 0 ;"), std::string::npos);
}

TEST_F(DescriptionTest, FactoryPresetsAreTheSevenNamedSlots) {
  EXPECT_EQ(mDescription.FactoryPresetCount(), 7);
  const std::string presets = mDescription.Presets();
  for (int slot = 0; slot < 7; ++slot) {
    SCOPED_TRACE(slot);
    // The quotes on both sides demand the whole name, so a longer label that merely starts with it
    // does not count.
    EXPECT_NE(presets.find("rdfs:label \"" + std::string(mPlug.PresetName(slot)) + "\""), std::string::npos);
  }
}

TEST_F(DescriptionTest, ValidationFindsNoErrorAndNoWarning) {
  if (!ToolInstalled("lv2_validate") || !ToolInstalled("sord_validate")) {
    GTEST_SKIP() << "lv2_validate (lv2-dev) or sord_validate (sordi) is not installed";
  }
  // The pattern stays outside the quotes so that the shell expands it, while the folder's name may
  // hold spaces.
  const ToolResult result = RunTool("lv2_validate " + ShellQuoted(mBundle) + "*.ttl");
  // The exit status can be 0 with errors printed: the lines count.
  std::istringstream lines(result.output);
  std::string line;
  int problems = 0;
  // Without this flag, a validator that printed nothing at all would pass with no problems
  // counted.
  bool summary = false;
  while (std::getline(lines, line)) {
    // The summary line has to be skipped, as its word "errors" would match the search below and
    // count as a problem.
    if (line.rfind("Found 0 errors", 0) == 0) {
      summary = true;
      continue;
    }
    if (std::regex_search(line, std::regex("error|warning", std::regex::icase))) ++problems;
  }
  EXPECT_TRUE(summary) << result.output;
  EXPECT_EQ(problems, 0) << result.output;
}

TEST_F(DescriptionTest, Lv2infoShowsThePortsPresetsAndUserInterface) {
  if (!ToolInstalled("lv2info")) GTEST_SKIP() << "lv2info (lilv-utils) is not installed";
  // LV2_PATH lists folders that contain bundles, hence the bundle's parent; the system folder is
  // added for the bundles installed there.
  const std::string path = mBundle + "..:/usr/lib/lv2";
  const ToolResult result = RunTool("LV2_PATH=" + ShellQuoted(path) + " lv2info urn:veskaro:tavro-delay");
  ASSERT_EQ(result.status, 0) << result.output;
  const std::string& info = result.output;
  EXPECT_NE(info.find("Name:              Tavro Delay"), std::string::npos) << info;
  EXPECT_NE(info.find("Class:             Delay Plugin"), std::string::npos) << info;
  EXPECT_NE(info.find("Author:            Veskaro"), std::string::npos) << info;
  // A build without a window layer offers no UI.
  EXPECT_EQ(info.find("urn:veskaro:tavro-delay#ui") != std::string::npos, TAVRO_LV2_WITH_UI != 0) << info;
  EXPECT_EQ(info.find("ui#X11UI") != std::string::npos, TAVRO_LV2_WITH_UI != 0) << info;
  EXPECT_EQ(info.find("Required Features"), std::string::npos) << info;
  for (int slot = 0; slot < 7; ++slot) EXPECT_NE(info.find(mPlug.PresetName(slot)), std::string::npos);
  // The 22 parameters and 5 further ports give ports 0 to 26, so port 27 must not appear. The
  // colon keeps port 2 from being found in "Port 20:".
  for (int port = 0; port < mPlug.ParameterCount() + 5; ++port) {
    EXPECT_NE(info.find("Port " + std::to_string(port) + ":"), std::string::npos) << port;
  }
  EXPECT_EQ(info.find("Port 27:"), std::string::npos);
  EXPECT_NE(info.find("Symbol:      transport"), std::string::npos);
  EXPECT_NE(info.find("lv2core#connectionOptional"), std::string::npos);
}

}  // namespace
}  // namespace lv2test
