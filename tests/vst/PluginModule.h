#pragma once

// The built plug-in library loaded as a host loads it: by path, its entry points looked up by name.
#include "vst/VstAbi.h"

namespace vsttest {

using EntryPoint = AEffect*(VSTCALLBACK*)(audioMasterCallback host);

class PluginModule {
public:
  /// path: the library file in the build tree (a host path on Linux; on Windows the same path as
  /// Wine sees it, made a drive path here).
  explicit PluginModule(const char* path);
  ~PluginModule();
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  bool Loaded() const { return mHandle != nullptr; }
  /// The exported function of that name, or null.
  EntryPoint Entry(const char* name) const;

private:
  void* mHandle = nullptr;
};

}  // namespace vsttest
