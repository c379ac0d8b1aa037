// The host with the CLAP build: what `info` learns through the entry record and extensions, the
// files it refuses in one line, and the plug-in's state saved whole and given back.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "HostTestSupport.h"

namespace {

const char* const kClapPath = TAVRO_CLAP_PATH;

// The report from the parameters on, where the state shows.
std::string ParametersOf(const std::string& report) { return report.substr(report.find("\nparameters\n")); }

}  // namespace

TEST(HostClap, InfoReportsTheDescriptorPortsParametersAndPresets) {
  const HostRun run = RunHostWith({"info", kClapPath});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.rfind("Tavro Delay\n  id              com.veskaro.tavro-delay\n", 0), 0u) << run.out;
  for (const char* row :
       {"input port      Stereo in, 2 channels", "output port     Stereo out, 2 channels", "parameters      22\n",
        "presets         128, loaded by index\n", "Delay time", "clap.preset-load/2    yes\n"}) {
    EXPECT_NE(run.out.find(row), std::string::npos) << row << "\n" << run.out;
  }
}

TEST(HostClap, WhatTheHostCannotDoWithACLAPFileGetsOneLine) {
  ScratchFolder folder;
  // A VST 2 library under the CLAP name: the name chooses the format, the entry record is missing.
  const std::string notClap = folder.File("NotClap.clap");
  std::filesystem::copy_file(kPluginPath, notClap);
  const std::string junk = folder.File("junk.clapstate");
  WriteBytes(junk, {'T', 'D', 's', 't', 1, 2, 3});
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {"a library without the entry record",
       {"info", notClap},
       notClap + " is not a CLAP plug-in: it exports no clap_entry"},
      {"a program by name, which CLAP does not give",
       {"info", kClapPath, "--program", "Blue Skies"},
       "the plug-in has no program named 'Blue Skies'"},
      {"a VST 2 preset file", {"save", kClapPath, folder.File("out.fxp")}, "the file name must end in .clapstate"},
      {"a state that is not the plug-in's",
       {"info", kClapPath, "--preset", junk},
       "the plug-in did not take the state"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HostRun run = RunHostWith(c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
}

TEST(HostClap, ASavedStateGivesBackTheProgramAndTheSettings) {
  ScratchFolder folder;
  const std::string state = folder.File("mine.clapstate");
  const std::vector<std::string> settings = {"--program",       "3",     "--set",
                                             "Delay time=0.35", "--set", "Pan mode=Ping pong"};
  std::vector<std::string> save = {"save", kClapPath, state};
  save.insert(save.end(), settings.begin(), settings.end());
  const HostRun saved = RunHostWith(save);
  ASSERT_EQ(saved.status, 0) << saved.err;

  std::vector<std::string> asSet = {"info", kClapPath};
  asSet.insert(asSet.end(), settings.begin(), settings.end());
  const HostRun expected = RunHostWith(asSet);
  const HostRun loaded = RunHostWith({"info", kClapPath, "--preset", state});
  ASSERT_EQ(expected.status, 0) << expected.err;
  ASSERT_EQ(loaded.status, 0) << loaded.err;
  EXPECT_NE(ParametersOf(expected.out).find("Ping pong"), std::string::npos);
  // The programs' list names the current one only by the index this host loaded; the values agree.
  const std::string values = ParametersOf(expected.out).substr(0, ParametersOf(expected.out).find("\nprograms"));
  EXPECT_EQ(ParametersOf(loaded.out).substr(0, values.size()), values);
}
