#pragma once
// A CLAP plug-in file (.clap): a shared library that exports the entry record clap_entry. The
// entry is initialised with the file's path when the file is opened and ended before it is
// unloaded; each instance comes from the entry's plug-in factory.

#include <memory>
#include <optional>
#include <string>

#include "PluginLibrary.h"
#include "PluginModule.h"
#include "clap/ClapAbi.h"

class ClapModule final : public PluginModule {
 public:
  /// Loads the library, checks its entry record and initialises it.
  static Result<std::unique_ptr<PluginModule>> Open(const std::string& path);
  /// Ends the entry (deinit) before the library goes.
  ~ClapModule() override;

  /// The first plug-in the factory describes, initialised. The first call counts its presets on an
  /// instance of its own.
  Result<std::unique_ptr<PluginInstance>> CreateInstance(const HostSettings& settings) override;

 private:
  ClapModule(PluginLibrary library, const clap_plugin_entry* entry)
      : mLibrary(std::move(library)), mEntry(entry) {}

  PluginLibrary mLibrary;
  const clap_plugin_entry* mEntry;
  std::optional<int> mPresetCount;
};
