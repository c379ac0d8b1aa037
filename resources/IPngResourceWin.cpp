// The editor's images as "PNG" resources of the plug-in DLL (resources/TavroDelay.rc).

#include <windows.h>

#include "core/IModuleHandle.h"
#include "resources/IPngResource.h"

namespace {
constexpr DWORD kShortestPng = 8;
// Resource identifiers are 16-bit: a larger number would silently name another resource.
constexpr int kLargestResourceId = 0xffff;
}  // namespace

IPngResource FindPngResource(int resourceId) noexcept {
  // Without the library's own handle the search would look in the host's program instead.
  const auto module = static_cast<HMODULE>(ModuleHandle());
  if (!module || resourceId < 1 || resourceId > kLargestResourceId) return {nullptr, 0};
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(resourceId), "PNG");
  if (!found) return {nullptr, 0};
  const DWORD length = SizeofResource(module, found);
  if (length < kShortestPng) return {nullptr, 0};
  HGLOBAL loaded = LoadResource(module, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return {nullptr, 0};
  return {bytes, length};
}
