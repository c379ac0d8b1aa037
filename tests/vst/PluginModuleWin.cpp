#include <windows.h>

#include <string>

#include "PluginModule.h"

namespace vsttest {

namespace {
// The build tree's path as a Windows program under Wine reaches it: drive Z: is the root.
std::string DrivePath(const char* path) {
  std::string windowsPath = path[0] == '/' ? std::string("Z:") + path : std::string(path);
  for (char& c : windowsPath) {
    if (c == '/') c = '\\';
  }
  return windowsPath;
}
}  // namespace

PluginModule::PluginModule(const char* path) : mHandle(LoadLibraryA(DrivePath(path).c_str())) {}

PluginModule::~PluginModule() {
  if (mHandle) FreeLibrary(static_cast<HMODULE>(mHandle));
}

EntryPoint PluginModule::Entry(const char* name) const {
  if (!mHandle) return nullptr;
  return reinterpret_cast<EntryPoint>(
      reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(mHandle), name)));
}

}  // namespace vsttest
