#pragma once
// A VST 2 plug-in file: a shared library (.so, .dll) that exports VSTPluginMain or main. Each
// instance comes from one call of that entry point.

#include <memory>
#include <string>

#include "PluginLibrary.h"
#include "PluginModule.h"

class Vst2Module final : public PluginModule {
 public:
  /// Loads the library. Whether it is a VST 2 plug-in shows when an instance is made.
  static Result<std::unique_ptr<PluginModule>> Open(const std::string& path);

  Result<std::unique_ptr<PluginInstance>> CreateInstance(const HostSettings& settings) override;

 private:
  explicit Vst2Module(PluginLibrary library) : mLibrary(std::move(library)) {}

  PluginLibrary mLibrary;
};
