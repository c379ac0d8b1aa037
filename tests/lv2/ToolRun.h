#pragma once

// Running the command-line tools the LV2 tests use (Debian's LV2 tools, the project's own host)
// and reading what they print.
#include <string>

namespace lv2test {

struct ToolResult {
  int status;          ///< the exit status, or -1 when the command could not be run
  std::string output;  ///< standard output and standard error together
};

/// Runs a shell command line and collects its output.
ToolResult RunTool(const std::string& command);
/// True when a program of that name is on PATH.
bool ToolInstalled(const std::string& program);
/// A word quoted for the shell.
std::string ShellQuoted(const std::string& word);

}  // namespace lv2test
