#pragma once

#include <xmmintrin.h>

/// Flushes subnormal numbers to zero while it lives, and gives the caller back its own
/// floating-point mode when it goes. A decaying feedback tail otherwise ends in subnormal numbers,
/// which cost some processors a hundredfold. Sets the flush-to-zero and denormals-are-zero bits of
/// the SSE control register (every target of this library computes with SSE); the x87 unit, which
/// only the 32-bit C library's transcendental functions use, is left alone.
/// Lives on the stack of one processing call; the control register belongs to the calling thread.
class DenormalGuard final {
public:
  DenormalGuard() noexcept : mCallerMode(_mm_getcsr()) {
    _mm_setcsr(mCallerMode | kFlushToZero | kDenormalsAreZero);
  }
  ~DenormalGuard() { _mm_setcsr(mCallerMode); }
  DenormalGuard(const DenormalGuard&) = delete;
  DenormalGuard& operator=(const DenormalGuard&) = delete;

  static constexpr unsigned kFlushToZero = 0x8000;
  static constexpr unsigned kDenormalsAreZero = 0x0040;

private:
  unsigned mCallerMode;
};
