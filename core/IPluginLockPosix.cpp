#include "core/IPluginLock.h"

#include <pthread.h>

#include <condition_variable>
#include <mutex>
#include <new>

namespace {

struct WaitingRoom {
  std::mutex mutex;
  std::condition_variable wakeUp;
};

WaitingRoom& Room(unsigned char* storage) noexcept {
  return *std::launder(reinterpret_cast<WaitingRoom*>(storage));
}

}  // namespace

// pthread_self reads the thread's own control block; a thread_local's address would not do in a
// library loaded at run time, whose thread storage the C library allocates on first use.
uintptr_t IPluginLock::CurrentThread() noexcept {
  return reinterpret_cast<uintptr_t>(reinterpret_cast<void*>(pthread_self()));
}

void IPluginLock::OpenWaitingRoom() noexcept {
  static_assert(sizeof(WaitingRoom) <= kStorageSize);
  static_assert(alignof(WaitingRoom) <= kStorageAlignment);
  new (mStorage) WaitingRoom();
}

void IPluginLock::CloseWaitingRoom() noexcept { Room(mStorage).~WaitingRoom(); }

// Locking or waiting on a standard mutex fails only when the process is already broken; there is
// nothing better to do than carry on, hence the noexcept.
void IPluginLock::SleepUntilServed(uint32_t ticket) noexcept {
  WaitingRoom& room = Room(mStorage);
  std::unique_lock<std::mutex> inside(room.mutex);
  mSleepers.fetch_add(1, std::memory_order_seq_cst);
  while (mNowServing.load(std::memory_order_seq_cst) != ticket) room.wakeUp.wait(inside);
  mSleepers.fetch_sub(1, std::memory_order_relaxed);
}

void IPluginLock::WakeSleepers() noexcept {
  WaitingRoom& room = Room(mStorage);
  // Taking the room's mutex waits out a sleeper that has counted itself but not yet gone to sleep,
  // so the wake-up cannot pass it by.
  { std::lock_guard<std::mutex> entered(room.mutex); }
  room.wakeUp.notify_all();
}
