#pragma once
// A plug-in file or bundle of some format, loaded into the host: it makes the instances. Each
// format implements it (Vst2Module for VST 2); PluginFormat chooses which from the path.

#include <memory>

#include "HostSettings.h"
#include "PluginInstance.h"
#include "Result.h"

class PluginModule {
 public:
  PluginModule() = default;
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;
  /// Unloads the file: every instance made from it must be gone.
  virtual ~PluginModule() = default;

  /// A new instance, opened with these settings and ready for requests.
  virtual Result<std::unique_ptr<PluginInstance>> CreateInstance(const HostSettings& settings) = 0;
};
