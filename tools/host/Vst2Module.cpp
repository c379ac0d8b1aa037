/*
 * Loads a shared library once and keeps it in the module, whose instances run on that library, so
 * the module must outlive them.
 */
#include "Vst2Module.h"

#include "Vst2Instance.h"

Result<std::unique_ptr<PluginModule>> Vst2Module::Open(const std::string& path) {
  Result<PluginLibrary> library = PluginLibrary::Open(path);
  if (!library) return library.TakeFailure();
  return std::unique_ptr<PluginModule>(new Vst2Module(std::move(*library)));
}

Result<std::unique_ptr<PluginInstance>> Vst2Module::CreateInstance(const HostSettings& settings) {
  return Vst2Instance::Create(mLibrary, settings);
}
