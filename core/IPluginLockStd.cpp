#include "core/IPluginLock.h"

#include <mutex>
#include <new>

namespace {
std::recursive_mutex& Mutex(unsigned char* storage) noexcept {
  return *std::launder(reinterpret_cast<std::recursive_mutex*>(storage));
}
}  // namespace

IPluginLock::IPluginLock() noexcept {
  static_assert(sizeof(std::recursive_mutex) <= kStorageSize);
  static_assert(alignof(std::recursive_mutex) <= kStorageAlignment);
  new (mStorage) std::recursive_mutex();
}

IPluginLock::~IPluginLock() { Mutex(mStorage).~recursive_mutex(); }

// A recursive mutex fails to lock only when the process is already broken (a recursion count
// overflow or a dead owner); there is nothing better to do than carry on.
void IPluginLock::Enter() noexcept { Mutex(mStorage).lock(); }

void IPluginLock::Leave() noexcept { Mutex(mStorage).unlock(); }
