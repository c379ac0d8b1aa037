#pragma once

#include <cstddef>

/// The plugin lock: one per plugin object, recursive (a thread that holds it may take it again).
/// It serialises the host's audio thread, its user-interface thread and the editor. The platform's
/// own lock lives in storage inside this object, so creating one never allocates.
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
  // Large and aligned enough for the platform's lock on every target (checked where it is built).
  // A fixed alignment, not std::max_align_t: with the cross compilers that one differs with the
  // order of includes, which would give this class two layouts in one program.
  static constexpr std::size_t kStorageSize = 64;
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
