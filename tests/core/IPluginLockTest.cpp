#include "core/IPluginLock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Whether another thread can take the lock within a while (it cannot while this thread holds it).
bool OtherThreadGetsIn(IPluginLock& lock) {
  std::atomic<bool> taken{false};
  std::thread other([&] {
    IPluginLockGuard hold(lock);
    taken = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const bool inTime = taken;
  lock.Leave();  // lets the other thread finish if this one held the lock
  other.join();
  lock.Enter();
  return inTime;
}

TEST(IPluginLock, ReentersOnOneThreadAndExcludesOthersUntilTheLastLeave) {
  IPluginLock lock;
  lock.Enter();
  lock.Enter();  // re-entry must not deadlock
  lock.Enter();
  lock.Leave();
  lock.Leave();
  EXPECT_FALSE(OtherThreadGetsIn(lock)) << "still held once";
  lock.Leave();

  std::atomic<bool> taken{false};
  std::thread other([&] {
    IPluginLockGuard hold(lock);
    taken = true;
  });
  other.join();
  EXPECT_TRUE(taken);
  IPluginLockGuard again(lock);  // and free again after the other thread's turn
}

// A thread that takes the lock back to back, as an audio thread rendering faster than real time
// does, and another that asks for it now and then, as a host's user-interface thread does. Each
// time the second thread waits, the first gets in at most once more: its next request queues
// behind the waiting one. Counted in turns, not timed, so a slow machine cannot fail it; a rare
// pre-emption of the waiter just before it asks is allowed for by looking at the 99th percentile.
TEST(IPluginLock, AWaiterGetsInBeforeAThreadThatTakesTheLockBackToBack) {
  IPluginLock lock;
  std::atomic<bool> stop{false};
  std::atomic<long> turns{0};
  std::thread busy([&] {
    while (!stop) {
      IPluginLockGuard hold(lock);
      turns.fetch_add(1, std::memory_order_relaxed);
      // A few microseconds of work inside, as a processing call has.
      const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(5);
      while (std::chrono::steady_clock::now() < until) {
      }
    }
  });
  while (turns == 0) std::this_thread::yield();

  constexpr int kRequests = 2000;
  std::vector<long> passedWhileWaiting;
  passedWhileWaiting.reserve(kRequests);
  for (int request = 0; request < kRequests; ++request) {
    const long before = turns.load();
    lock.Enter();
    passedWhileWaiting.push_back(turns.load() - before);
    lock.Leave();
  }
  stop = true;
  busy.join();

  std::sort(passedWhileWaiting.begin(), passedWhileWaiting.end());
  EXPECT_LE(passedWhileWaiting[kRequests * 99 / 100], 2)
      << "largest: " << passedWhileWaiting.back();
}

}  // namespace
