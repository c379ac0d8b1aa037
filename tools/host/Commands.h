#pragma once
// The host's commands, which the table in HostCommand.cpp names. Each returns the process exit
// status: 0 on success, kFailureStatus after reporting one line on the error stream.

#include <ostream>
#include <string>

#include "CommandLine.h"

inline constexpr int kFailureStatus = 1;
inline constexpr int kUsageStatus = 2;

struct Console {
  std::ostream& out;
  std::ostream& err;
};

/// Prints "tavro-host: MESSAGE" on the error stream and returns kFailureStatus.
int ReportFailure(Console& console, const std::string& message);

int RunInfo(const HostOptions& options, Console& console);
int RunRender(const HostOptions& options, Console& console);
int RunSave(const HostOptions& options, Console& console);
int RunTour(const HostOptions& options, Console& console);
int RunCompare(const HostOptions& options, Console& console);
int RunEditor(const HostOptions& options, Console& console);
int RunHelp(const HostOptions& options, Console& console);
