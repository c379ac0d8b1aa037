#pragma once
// The one place where the host differs between Linux and Windows in how it loads a plug-in:
// PluginLibraryPosix.cpp uses the dynamic loader, PluginLibraryWin.cpp the Windows loader.

#include <string>

#include "Result.h"

/// A plug-in library loaded into this process; it is unloaded when the object goes, so every
/// effect instance made from it must be closed first.
class PluginLibrary final {
 public:
  /// Loads the library at `path` (a file path, never searched for on a library path).
  static Result<PluginLibrary> Open(const std::string& path);

  PluginLibrary(PluginLibrary&& other) noexcept;
  PluginLibrary& operator=(PluginLibrary&& other) noexcept;
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;
  ~PluginLibrary();

  /// The address of an exported function, or null when the library has no such export.
  void* Symbol(const char* name) const;
  const std::string& Path() const { return mPath; }
  /// The loader's own handle of the library (a dlopen handle, an HMODULE), for formats whose entry
  /// function takes it.
  void* NativeHandle() const { return mHandle; }

 private:
  PluginLibrary(void* handle, std::string path) : mHandle(handle), mPath(std::move(path)) {}
  void Close();

  void* mHandle = nullptr;
  std::string mPath;
};
