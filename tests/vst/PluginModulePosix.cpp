/*
 * Opens the shared library, looks up entry points by name and closes it again; without a handle,
 * lookups give null.
 */
#include <dlfcn.h>

#include "PluginModule.h"

namespace vsttest {

// RTLD_NOW makes an unresolved function fail the load instead of a later call.
PluginModule::PluginModule(const char* path) : mHandle(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {}

PluginModule::~PluginModule() {
  if (mHandle) dlclose(mHandle);
}

EntryPoint PluginModule::Entry(const char* name) const {
  return mHandle ? reinterpret_cast<EntryPoint>(dlsym(mHandle, name)) : nullptr;
}

}  // namespace vsttest
