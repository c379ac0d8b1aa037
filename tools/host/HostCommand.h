#pragma once
// The host's commands in one table (HostCommand.cpp): each command's name, its arguments, the
// options that apply to it, what runs it and what the usage text says of it. The command line is
// parsed, the command run and the usage text written from this table alone.

#include <cstddef>
#include <span>
#include <string>

struct Console;
struct HostOptions;

struct HostCommand {
  const char* name;
  /// The arguments' names as the usage text shows them, one word each ("PLUGIN INPUT OUTPUT").
  const char* arguments;
  /// The OptionGroup bits of the options that apply to it.
  unsigned optionGroups;
  /// Runs the command on parsed options; returns the process exit status.
  int (*run)(const HostOptions& options, Console& console);
  /// What it does, for the usage text; a '\n' continues it on another line.
  const char* summary;

  /// How many arguments it takes: the words of `arguments`.
  std::size_t ArgumentCount() const;
};

/// Every command, in the order the usage text lists them.
std::span<const HostCommand> HostCommands();
/// The command of that name, or null.
const HostCommand* FindCommand(const std::string& name);
