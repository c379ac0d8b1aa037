#include "core/IPluginLock.h"

#include <immintrin.h>

namespace {

// How often a waiter looks at the served ticket before it goes to sleep: some tens of
// microseconds. A parameter call holds the lock for about a microsecond, so the audio thread that
// waits behind one gets in without the cost of sleeping and being woken; a processing call holds
// it longer, and the waiter then sleeps instead of burning a core.
constexpr int kSpinsBeforeSleeping = 2000;

}  // namespace

IPluginLock::IPluginLock() noexcept { OpenWaitingRoom(); }

IPluginLock::~IPluginLock() { CloseWaitingRoom(); }

void IPluginLock::Enter() noexcept {
  const uintptr_t self = CurrentThread();
  // Only this thread ever stores its own number, so a relaxed read that finds it is exact.
  if (mOwner.load(std::memory_order_relaxed) == self) {
    ++mDepth;
    return;
  }
  const uint32_t ticket = mNextTicket.fetch_add(1, std::memory_order_relaxed);
  if (mNowServing.load(std::memory_order_acquire) != ticket) AwaitTurn(ticket);
  mOwner.store(self, std::memory_order_relaxed);
  mDepth = 1;
}

void IPluginLock::Leave() noexcept {
  if (--mDepth > 0) return;
  mOwner.store(0, std::memory_order_relaxed);
  // Sequentially consistent with the sleeper's count: either a sleeper sees the new ticket before
  // it sleeps, or this thread sees the sleeper and wakes it.
  mNowServing.fetch_add(1, std::memory_order_seq_cst);
  if (mSleepers.load(std::memory_order_seq_cst) != 0) WakeSleepers();
}

void IPluginLock::AwaitTurn(uint32_t ticket) noexcept {
  for (int spin = 0; spin < kSpinsBeforeSleeping; ++spin) {
    if (mNowServing.load(std::memory_order_acquire) == ticket) return;
    _mm_pause();
  }
  SleepUntilServed(ticket);
}
