// The host tells a plug-in's format by the name of the file or bundle it is given: a VST 2 library
// by its ending in any letter case, a CLAP file by its ending, and any other kind of file with one
// line naming the formats it loads, before anything is loaded.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "HostTestSupport.h"

namespace {

std::string UpperCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

}  // namespace

TEST(HostFormat, AVst2LibraryIsKnownByItsEndingInAnyLetterCase) {
  ScratchFolder folder;
  const std::filesystem::path plugin = kPluginPath;
  const std::string copy = folder.File("TavroDelay" + UpperCase(plugin.extension().string()));
  std::filesystem::copy_file(plugin, copy);
  const HostRun run = RunHostWith({"info", copy});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.rfind("Tavro Delay\n", 0), 0u) << run.out;
}

TEST(HostFormat, AKindOfFileNoFormatLoadsGetsOneLineAndAFailureStatus) {
  ScratchFolder folder;
  std::filesystem::create_directories(folder.File("TavroDelay.lv2"));
  // The real library under another format's name: the name decides, the file is not tried.
  std::filesystem::copy_file(kPluginPath, folder.File("TavroDelay.ttl"));
  std::filesystem::copy_file(kPluginPath, folder.File("TavroDelay"));
  struct Case {
    const char* name;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"a bundle folder", {"info", folder.File("TavroDelay.lv2")}},
      {"a file of another format", {"render", folder.File("TavroDelay.ttl"), "@phrase", folder.File("out.wav")}},
      {"a file whose name has no ending", {"editor", folder.File("TavroDelay")}},
      {"a file to save the state of", {"save", folder.File("TavroDelay.ttl"), folder.File("out.fxp")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HostRun run = RunHostWith(c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("tavro-host: cannot load " + c.args[1] + ": no plug-in format this host knows", 0), 0u)
        << run.err;
    EXPECT_NE(run.err.find("it loads VST 2.4 plug-ins (.so on Linux, .dll on Windows)"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("CLAP plug-ins (.clap)\n"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_FALSE(std::filesystem::exists(folder.File("out.wav")));
    EXPECT_FALSE(std::filesystem::exists(folder.File("out.fxp")));
  }
}
