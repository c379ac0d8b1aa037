#include "PluginModule.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

PluginEntryPoint Load() {
  // Never unloaded: instances may outlive any one test, and a module unloaded under a sanitizer
  // would turn its stack traces into bare addresses.
  void* module = dlopen(PluginModulePath(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    std::fprintf(stderr, "cannot load the plug-in module %s: %s\n", PluginModulePath(), dlerror());
    std::abort();
  }
  void* entry = dlsym(module, "VSTPluginMain");
  if (!entry) {
    std::fprintf(stderr, "%s exports no VSTPluginMain\n", PluginModulePath());
    std::abort();
  }
  return reinterpret_cast<PluginEntryPoint>(entry);
}

}  // namespace

const char* PluginModulePath() { return TAVRO_PLUGIN_MODULE; }

PluginEntryPoint LoadedEntryPoint() {
  static const PluginEntryPoint entry = Load();
  return entry;
}
