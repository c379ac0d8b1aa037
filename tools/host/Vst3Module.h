#pragma once
// A VST 3 bundle (a folder TavroDelay.vst3 holding Contents/<architecture>-<platform>/ with the
// binary), or a binary file named .vst3 on its own: loaded, entered through its platform's entry
// function, its factory taken. Each instance is made by the factory from its first audio effect
// class.

#include <memory>
#include <string>

#include "PluginLibrary.h"
#include "PluginModule.h"
#include "vst3/Vst3Abi.h"

class Vst3Module final : public PluginModule {
 public:
  /// Loads the bundle's binary for this platform, enters it and takes its factory.
  static Result<std::unique_ptr<PluginModule>> Open(const std::string& path);
  /// Releases the factory and calls the module's exit function; every instance must be gone.
  ~Vst3Module() override;

  Result<std::unique_ptr<PluginInstance>> CreateInstance(const HostSettings& settings) override;

 private:
  Vst3Module(PluginLibrary library, Vst3::IPluginFactory* factory)
      : mLibrary(std::move(library)), mFactory(factory) {}

  PluginLibrary mLibrary;
  Vst3::IPluginFactory* mFactory;
};
