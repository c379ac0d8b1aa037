#include <windows.h>

#include "PluginLibrary.h"

namespace {

// The system's own text for the last error, on one line.
std::string LastErrorText() {
  const DWORD code = GetLastError();
  char text[512] = {};
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                      0, text, sizeof(text), nullptr);
  std::string message(text, length);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ')) {
    message.pop_back();
  }
  if (message.empty()) message = "error " + std::to_string(code);
  return message;
}

}  // namespace

Result<PluginLibrary> PluginLibrary::Open(const std::string& path) {
  // No message box when the file is not a library or a dependency is missing: we report it ourselves.
  const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  // The library's own folder is searched for its dependencies; that needs an absolute path.
  char fullPath[MAX_PATH] = {};
  const DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, fullPath, nullptr);
  HMODULE handle = length > 0 && length < MAX_PATH
                       ? LoadLibraryExA(fullPath, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)
                       : LoadLibraryA(path.c_str());
  const std::string reason = handle ? std::string() : LastErrorText();
  SetErrorMode(oldMode);
  if (!handle) return Failure{"cannot load " + path + ": " + reason};
  return PluginLibrary(handle, path);
}

void* PluginLibrary::Symbol(const char* name) const {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(mHandle), name));
}

void PluginLibrary::Close() {
  if (mHandle) FreeLibrary(static_cast<HMODULE>(mHandle));
  mHandle = nullptr;
}
