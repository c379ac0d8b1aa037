#pragma once
// What every command that talks to a plug-in starts with: load the plug-in file in its format,
// make an instance and bring it into the state the options ask for.

#include <memory>
#include <string>

#include "CommandLine.h"
#include "PluginInstance.h"
#include "PluginModule.h"
#include "Result.h"

/// A loaded plug-in file and one open instance of it. The instance is closed before the file is
/// unloaded (member order).
struct PluginSession {
  std::unique_ptr<PluginModule> module;
  std::unique_ptr<PluginInstance> plugin;
};

/// Loads the plug-in file or bundle at `path` in the format its name tells, and makes an instance.
Result<PluginSession> OpenPlugin(const std::string& path, const HostSettings& settings);

/// Opens the command's plug-in (its first argument) and applies the state options: the preset
/// file, then the program, then the parameter settings.
Result<PluginSession> OpenPluginAsAsked(const HostOptions& options, const HostSettings& settings);
