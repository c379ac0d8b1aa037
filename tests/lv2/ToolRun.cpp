/*
 * Runs command lines through the shell with popen, gathers what they print, and uses the same
 * route to ask the shell whether a program exists.
 */
#include "ToolRun.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace lv2test {

ToolResult RunTool(const std::string& command) {
  ToolResult result{-1, {}};
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer{};
  std::size_t read = 0;
  while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), read);
  const int status = pclose(pipe);
  // A status of -1 also covers a shell ended by a signal, which has no exit code.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

bool ToolInstalled(const std::string& program) {
  return RunTool("command -v " + ShellQuoted(program)).status == 0;
}

std::string ShellQuoted(const std::string& word) {
  std::string quoted = "'";
  // The word it's becomes 'it'\''s': close, escaped quote, reopen.
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace lv2test
