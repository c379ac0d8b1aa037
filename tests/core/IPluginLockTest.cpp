#include "core/IPluginLock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

TEST(IPluginLock, ReentersOnOneThreadAndExcludesOthersUntilTheLastLeave) {
  IPluginLock lock;
  // Each thread takes the lock three times over, gives two of them back and goes on holding it
  // once for a few yields, in which another thread would get in if the lock were free; it counts
  // itself inside from its first Enter to its last Leave. With exclusion, no thread ever finds
  // another one inside, and a plain counter kept under the lock loses no increment.
  constexpr int kThreads = 4;
  constexpr int kRounds = 5000;
  std::atomic<int> inside{0};
  std::atomic<int> intrusions{0};
  long rounds = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int round = 0; round < kRounds; ++round) {
        lock.Enter();
        if (inside.fetch_add(1) != 0) ++intrusions;
        lock.Enter();  // re-entry must not deadlock
        lock.Enter();
        lock.Leave();
        lock.Leave();
        ++rounds;
        for (int i = 0; i < 3; ++i) std::this_thread::yield();
        if (inside.load() != 1) ++intrusions;
        inside.fetch_sub(1);
        lock.Leave();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(intrusions, 0);
  EXPECT_EQ(rounds, long{kThreads} * kRounds);

  // Free after the last Leave: another thread takes it, and then this one.
  std::atomic<bool> taken{false};
  std::thread other([&] {
    IPluginLockGuard hold(lock);
    taken = true;
  });
  other.join();
  EXPECT_TRUE(taken);
  IPluginLockGuard again(lock);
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
