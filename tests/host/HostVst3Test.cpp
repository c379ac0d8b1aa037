// The host on the VST 3 bundle, in-process: what `info` learns through the factory and the
// controller, the state options reaching the plug-in, and the bundles and requests it refuses, each
// in one line.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "HostTestSupport.h"

namespace {

const char* const kBundlePath = TAVRO_VST3_BUNDLE_PATH;

// Counts newlines, so a message without its closing newline counts as 0 and fails a check for one
// line.
int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST(HostVst3, InfoTellsTheClassParametersWithDefaultsAndPrograms) {
  const HostRun run = RunHostWith({"info", kBundlePath});
  ASSERT_EQ(run.status, 0) << run.err;
  // A row may match anywhere in the report, so its spaces and newline do the pinning: without the
  // newline, 23 would also match 230. Bypass has index 22 because the 23 parameters count from 0.
  // The last row spans two lines, which makes Delay time the first default.
  for (const char* row : {"Tavro Delay\n", "  vendor          Veskaro\n",
                          "  class ID        10AEF71F-F34853F6-E8752DB3-92D5DE54\n", "  sub-categories  Fx|Delay\n",
                          "  inputs          2\n", "  outputs         2\n", "  parameters      23\n",
                          "  programs        128\n", "     22  Bypass", "      2  Hard Sell\n",
                          "defaults\n  Delay time            0.20\n"}) {
    EXPECT_NE(run.out.find(row), std::string::npos) << row << "\n" << run.out;
  }
  // The program-change parameter is not one of the parameters: the programs stand for it.
  EXPECT_EQ(run.out.find("  Program "), std::string::npos) << run.out;
}

TEST(HostVst3, TheJsonReportHasTheIdentityAndTheDefaults) {
  const HostRun run = RunHostWith({"info", kBundlePath, "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Without --program the current program must be 0. The brace before Delay time makes it the
  // first member of the defaults, whose values are JSON strings, not numbers.
  for (const char* member : {"\"classId\": \"10AEF71F-F34853F6-E8752DB3-92D5DE54\"", "\"currentProgram\": 0",
                             "\"defaults\": {\"Delay time\": \"0.20\"", "\"canProcess64\": true"}) {
    EXPECT_NE(run.out.find(member), std::string::npos) << member << "\n" << run.out;
  }
}

TEST(HostVst3, TheStateOptionsReachThePlugIn) {
  const HostRun run = RunHostWith({"info", kBundlePath, "--program", "Hard Sell", "--set", "Pan mode=Ping pong",
                                   "--set", "Delay time=0.35"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The name Hard Sell must have been resolved to index 2, the number the first test finds beside
  // it.
  for (const char* row : {"programs (current 2)\n", "Ping pong\n", "0.35\n"}) {
    EXPECT_NE(run.out.find(row), std::string::npos) << row << "\n" << run.out;
  }
}

TEST(HostVst3, WhatTheHostCannotDoIsOneLineAndAFailureStatus) {
  ScratchFolder folder;
  // Contents exists but stays empty, so the bundle itself is found and only its binary is missing;
  // Missing.vst3 below is never created.
  std::filesystem::create_directories(folder.File("Empty.vst3/Contents"));
  // A library that is no VST 3 module, as a lone binary of the format's name.
  std::filesystem::copy_file(kPluginPath, folder.File("Vst2.vst3"));
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* message;
  };
  // The first three cases fail on the file itself, the others ask the real bundle for something
  // refused. The preset to load is the VST 2 library, a file that exists, so the refusal is about
  // its kind.
  const Case cases[] = {
      {"a bundle without this platform's binary", {"info", folder.File("Empty.vst3")},
       "the bundle has no binary for this platform"},
      {"no bundle at all", {"info", folder.File("Missing.vst3")}, "there is no such bundle or file"},
      {"a binary without the factory", {"info", folder.File("Vst2.vst3")}, "exports no GetPluginFactory"},
      {"a preset file to save", {"save", kBundlePath, folder.File("out.fxp")}, "this host keeps no preset files of VST 3"},
      {"a preset file to load", {"info", kBundlePath, "--preset", kPluginPath}, "--preset takes VST 2's .fxp and .fxb"},
      {"a value beyond the range", {"render", kBundlePath, "@phrase", folder.File("out.wav"), "--set", "Delay time=9"},
       "9 lies outside the range of Delay time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HostRun run = RunHostWith(c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(Lines(run.err), 1) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    // Checked after each case, since a refused render or save must leave no output behind.
    EXPECT_FALSE(std::filesystem::exists(folder.File("out.wav")));
    EXPECT_FALSE(std::filesystem::exists(folder.File("out.fxp")));
  }
}

}  // namespace
