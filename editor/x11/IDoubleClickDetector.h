#pragma once

#include <cstdint>

/// Tells a press that completes a double click from a new press, as the Windows system does for a
/// window that asks for double clicks, since X11 reports every press alike: the second press of
/// the same button within kDoubleClickMilliseconds of the first, and within kDoubleClickSlop pixels
/// of it in each direction. A double click ends the series: the press after it starts a new one.
class IDoubleClickDetector final {
 public:
  /// The Windows system's default double-click time.
  static constexpr uint32_t kDoubleClickMilliseconds = 500;
  /// Half the Windows system's default double-click rectangle (4 x 4 pixels around the first press).
  static constexpr int kDoubleClickSlop = 2;

  /// Takes one press: `button` as X11 numbers it, `time` the server's time stamp of the event in
  /// milliseconds (it wraps around after 49 days), (x, y) in the window. True when it completes a
  /// double click.
  bool IsDoubleClick(unsigned button, uint32_t time, int x, int y) noexcept;

  /// Forgets the last press, so the next one starts a new series (the window closed in between).
  void Forget() noexcept { mPending = false; }

 private:
  bool mPending = false;
  unsigned mButton = 0;
  uint32_t mTime = 0;
  int mX = 0;
  int mY = 0;
};
