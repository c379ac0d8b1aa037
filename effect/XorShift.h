#pragma once

#include <cstdint>

/// The drift's random generator: three unsigned 32-bit words stepped by xorshift with logical
/// shifts. The step is linear over single bits, so the state any number of steps ahead can be
/// computed without taking the steps (XorShiftAdvance).
struct XorShiftState {
  uint32_t x;
  uint32_t y;
  uint32_t z;
};

/// The words the one sequence of the process starts from.
inline constexpr XorShiftState kXorShiftSeed{123456789u, 362436069u, 521288629u};

/// One generator step; the result is the new z.
constexpr uint32_t XorShiftStep(XorShiftState& state) noexcept {
  uint32_t u = state.x ^ (state.x << 16);
  u ^= u >> 5;
  u ^= u << 1;
  state.x = state.y;
  state.y = state.z;
  state.z = u ^ state.x ^ state.y;
  return state.z;
}

/// The state after steps further steps, exactly as if they had been taken one by one; costs at most
/// one 96-by-96 bit matrix product per set bit of steps. Allocates nothing; any thread.
XorShiftState XorShiftAdvance(XorShiftState state, uint64_t steps) noexcept;
