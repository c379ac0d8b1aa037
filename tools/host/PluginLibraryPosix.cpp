#include <dlfcn.h>

#include "PluginLibrary.h"

Result<PluginLibrary> PluginLibrary::Open(const std::string& path) {
  // A path without a slash would make the loader search its own paths instead of opening the file.
  const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* reason = dlerror();
    return Failure{"cannot load " + path + ": " + (reason ? reason : "unknown reason")};
  }
  return PluginLibrary(handle, path);
}

void* PluginLibrary::Symbol(const char* name) const { return dlsym(mHandle, name); }

void PluginLibrary::Close() {
  if (mHandle) dlclose(mHandle);
  mHandle = nullptr;
}
