#include "core/IPluginLock.h"

#include <immintrin.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// How long a waiter keeps looking at the served ticket before it goes to sleep. Long enough to
// outlast a processing call of a few hundred frames: while a host renders back to back, a parameter
// call then gets in as soon as the call under way ends, without the wake-up delay of a sleeper
// (tens of microseconds natively, more under Wine, and paid by the releasing audio thread too).
// Short enough that a waiter behind a long processing call sleeps instead of burning a core. The
// audio thread waiting behind a parameter call (about a microsecond) never gets near it.
constexpr auto kSpinTime = std::chrono::microseconds(500);
// Looks between two readings of the clock.
constexpr int kLooksPerClockReading = 64;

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
  const Clock::time_point giveUp = Clock::now() + kSpinTime;
  do {
    for (int look = 0; look < kLooksPerClockReading; ++look) {
      if (mNowServing.load(std::memory_order_acquire) == ticket) return;
      _mm_pause();
    }
  } while (Clock::now() < giveUp);
  SleepUntilServed(ticket);
}
