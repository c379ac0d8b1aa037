#include "effect/DriftRandom.h"

#include <atomic>

namespace {

// Constant-initialised, so it exists before any code of the library runs.
std::atomic<uint64_t> gNumbersReserved{0};
static_assert(std::atomic<uint64_t>::is_always_lock_free,
              "the drift's reservation must never take a lock");

}  // namespace

void DriftRandom::Reserve(int count) noexcept {
  if (count <= 0) return;
  // Only the count is shared; the numbers themselves are computed from this instance's own state.
  const uint64_t first = gNumbersReserved.fetch_add(static_cast<uint64_t>(count),
                                                    std::memory_order_relaxed);
  mState = XorShiftAdvance(mState, first - mPosition);
  mPosition = first;
}

uint64_t DriftRandom::NumbersReserved() noexcept {
  return gNumbersReserved.load(std::memory_order_relaxed);
}
