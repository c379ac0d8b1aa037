/*
 * Recognises double clicks by comparing each press with the one before.
 */
#include "editor/x11/IDoubleClickDetector.h"

#include <cstdlib>

bool IDoubleClickDetector::IsDoubleClick(unsigned button, uint32_t time, int x, int y) noexcept {
  // Unsigned subtraction measures across the time stamp's wrap-around.
  const bool completes = mPending && button == mButton && time - mTime <= kDoubleClickMilliseconds &&
                         std::abs(x - mX) <= kDoubleClickSlop && std::abs(y - mY) <= kDoubleClickSlop;
  // Three quick presses on one spot give false, true, false.
  mPending = !completes;
  mButton = button;
  mTime = time;
  mX = x;
  mY = y;
  return completes;
}
