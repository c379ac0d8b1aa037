#include "core/IPluginLock.h"

#include <windows.h>

namespace {

struct WaitingRoom {
  CRITICAL_SECTION section;
  CONDITION_VARIABLE wakeUp;
};

WaitingRoom& Room(unsigned char* storage) noexcept {
  return *reinterpret_cast<WaitingRoom*>(storage);
}

}  // namespace

// GetCurrentThreadId reads the thread's own environment block: no system call. Thread ids are
// never 0.
uintptr_t IPluginLock::CurrentThread() noexcept { return GetCurrentThreadId(); }

void IPluginLock::OpenWaitingRoom() noexcept {
  static_assert(sizeof(WaitingRoom) <= kStorageSize);
  static_assert(alignof(WaitingRoom) <= kStorageAlignment);
  WaitingRoom& room = Room(mStorage);
  InitializeCriticalSection(&room.section);
  InitializeConditionVariable(&room.wakeUp);
}

void IPluginLock::CloseWaitingRoom() noexcept { DeleteCriticalSection(&Room(mStorage).section); }

void IPluginLock::SleepUntilServed(uint32_t ticket) noexcept {
  WaitingRoom& room = Room(mStorage);
  EnterCriticalSection(&room.section);
  mSleepers.fetch_add(1, std::memory_order_seq_cst);
  while (mNowServing.load(std::memory_order_seq_cst) != ticket) {
    SleepConditionVariableCS(&room.wakeUp, &room.section, INFINITE);
  }
  mSleepers.fetch_sub(1, std::memory_order_relaxed);
  LeaveCriticalSection(&room.section);
}

void IPluginLock::WakeSleepers() noexcept {
  WaitingRoom& room = Room(mStorage);
  // Entering the room waits out a sleeper that has counted itself but not yet gone to sleep, so
  // the wake-up cannot pass it by.
  EnterCriticalSection(&room.section);
  LeaveCriticalSection(&room.section);
  WakeAllConditionVariable(&room.wakeUp);
}
