#pragma once
// What every command that talks to a plug-in starts with: load the library, make an instance and
// bring it into the state the options ask for.

#include <memory>
#include <string>

#include "CommandLine.h"
#include "PluginInstance.h"
#include "PluginLibrary.h"
#include "PresetFile.h"
#include "Result.h"

/// A loaded library and one open instance of its effect. The instance is closed before the library
/// is unloaded (member order).
struct PluginSession {
  PluginLibrary library;
  std::unique_ptr<PluginInstance> plugin;
};

Result<PluginSession> OpenPlugin(const std::string& path, const HostSettings& settings);

/// Reads and checks a .fxp or .fxb file. Messages name the file.
Result<PresetFile> ReadPresetFile(const std::string& path);

/// Applies the state options: the preset file, then the program, then the parameter settings.
Status ApplyStateOptions(PluginInstance& plugin, const HostOptions& options);
