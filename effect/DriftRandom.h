#pragma once

#include <cstdint>

#include "effect/XorShift.h"

/// One instance's access to the drift's random sequence, which is one sequence for the whole
/// process: every instance draws from it, each number goes to exactly one instance.
///
/// Instances may process on several audio threads at once. Each processing call reserves the
/// numbers it will use with one atomic addition on a process-wide count, then computes them from
/// its own copy of the generator, advanced past whatever other instances reserved meanwhile. No
/// lock is taken and no thread ever waits for another. A lone instance draws exactly the sequence
/// it would draw one number at a time; several instances share it out block by block.
class DriftRandom final {
public:
  /// Reserves the next count numbers of the sequence for this instance. Audio thread, plugin lock
  /// held; allocates nothing and never waits. count >= 0.
  void Reserve(int count) noexcept;

  /// The next reserved number. Each Reserve(count) is followed by at most count calls.
  uint32_t Next() noexcept {
    ++mPosition;
    return XorShiftStep(mState);
  }

  /// How many numbers the whole process has reserved so far.
  static uint64_t NumbersReserved() noexcept;

private:
  XorShiftState mState = kXorShiftSeed;  ///< the generator just before number mPosition
  uint64_t mPosition = 0;                ///< index in the sequence of the number Next gives
};
