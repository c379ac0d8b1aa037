#include "PluginModule.h"

#include <cstdio>
#include <cstdlib>

#include "tests/vst/PluginModule.h"

namespace {

PluginEntryPoint Load() {
  // Never unloaded: instances may outlive any one test, and a module unloaded under a sanitizer
  // would turn its stack traces into bare addresses. Held in a static so that it stays reachable.
  static const vsttest::PluginModule* const module = new vsttest::PluginModule(PluginModulePath());
  if (!module->Loaded()) {
    std::fprintf(stderr, "cannot load the plug-in module %s\n", PluginModulePath());
    std::abort();
  }
  const PluginEntryPoint entry = module->Entry("VSTPluginMain");
  if (!entry) {
    std::fprintf(stderr, "%s exports no VSTPluginMain\n", PluginModulePath());
    std::abort();
  }
  return entry;
}

}  // namespace

const char* PluginModulePath() { return TAVRO_PLUGIN_MODULE; }

PluginEntryPoint LoadedEntryPoint() {
  static const PluginEntryPoint entry = Load();
  return entry;
}
