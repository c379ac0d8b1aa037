#include "core/IPluginLock.h"

#include <windows.h>

namespace {
CRITICAL_SECTION* Section(unsigned char* storage) noexcept {
  return reinterpret_cast<CRITICAL_SECTION*>(storage);
}
}  // namespace

IPluginLock::IPluginLock() noexcept {
  static_assert(sizeof(CRITICAL_SECTION) <= kStorageSize);
  static_assert(alignof(CRITICAL_SECTION) <= kStorageAlignment);
  InitializeCriticalSection(Section(mStorage));
}

IPluginLock::~IPluginLock() { DeleteCriticalSection(Section(mStorage)); }

void IPluginLock::Enter() noexcept { EnterCriticalSection(Section(mStorage)); }

void IPluginLock::Leave() noexcept { LeaveCriticalSection(Section(mStorage)); }
