#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

/// The plugin lock: one per plugin object, recursive (a thread that holds it may take it again)
/// and fair: threads get it in the order they asked for it. It serialises the host's audio thread,
/// its user-interface thread and the editor. Fairness matters because the audio thread holds the
/// lock for whole processing calls and, when a host renders faster than real time, asks again at
/// once: a lock that goes to whoever grabs it first then hands it back to the audio thread again
/// and again, and the host's window freezes while its parameter calls wait.
///
/// Each thread that asks takes the next ticket and holds the lock when the ticket is served. While
/// nobody waits, taking and releasing it is a few atomic operations: no allocation and no system
/// call. A waiter spins for up to half a millisecond and then sleeps in the platform's waiting room,
/// which the releasing thread wakes only when somebody sleeps there. The platform parts live in
/// storage inside this object, so creating one never allocates.
class IPluginLock {
public:
  IPluginLock() noexcept;
  ~IPluginLock();
  IPluginLock(const IPluginLock&) = delete;
  IPluginLock& operator=(const IPluginLock&) = delete;

  /// Blocks until the calling thread holds the lock; re-entry on the same thread is allowed.
  void Enter() noexcept;
  /// Releases one Enter of the calling thread, which must hold the lock.
  void Leave() noexcept;

private:
  void AwaitTurn(uint32_t ticket) noexcept;

  // The platform parts (IPluginLockPosix.cpp, IPluginLockWin.cpp).
  /// A number that identifies the calling thread, never 0; read without a system call.
  static uintptr_t CurrentThread() noexcept;
  void OpenWaitingRoom() noexcept;
  void CloseWaitingRoom() noexcept;
  /// Sleeps until ticket is served. Counts itself in mSleepers while it may sleep.
  void SleepUntilServed(uint32_t ticket) noexcept;
  /// Wakes every sleeper, each of which checks whether its ticket is served.
  void WakeSleepers() noexcept;

  std::atomic<uint32_t> mNextTicket{0};
  std::atomic<uint32_t> mNowServing{0};
  std::atomic<uint32_t> mSleepers{0};
  std::atomic<uintptr_t> mOwner{0};  ///< CurrentThread() of the holder, 0 when free
  int mDepth = 0;                    ///< Enters of the holder not yet left; the holder's alone

  // Large and aligned enough for the platform's waiting room on every target (checked where it is
  // built). A fixed alignment, not std::max_align_t: with the cross compilers that one differs with
  // the order of includes, which would give this class two layouts in one program.
  static constexpr std::size_t kStorageSize = 128;
  static constexpr std::size_t kStorageAlignment = 8;
  alignas(kStorageAlignment) unsigned char mStorage[kStorageSize];
};

/// Holds the plugin lock for the lifetime of the guard.
class IPluginLockGuard {
public:
  explicit IPluginLockGuard(IPluginLock& lock) noexcept : mLock(lock) { mLock.Enter(); }
  ~IPluginLockGuard() { mLock.Leave(); }
  IPluginLockGuard(const IPluginLockGuard&) = delete;
  IPluginLockGuard& operator=(const IPluginLockGuard&) = delete;

private:
  IPluginLock& mLock;
};
