#pragma once

// Pointer and keyboard input made by the X server itself (the XTest extension), so that the editor
// gets its events exactly as from a real mouse: with the server's own time stamps, grabs and
// delivery to the window under the pointer.
#include <X11/Xlib.h>

namespace x11test {

enum PointerButton : unsigned {
  kLeftButton = 1,
  kMiddleButton = 2,
  kRightButton = 3,
  kWheelUp = 4,
  kWheelDown = 5,
};

class SyntheticInput {
public:
  /// Uses the test's own connection; false from Available() when the server lacks XTest.
  explicit SyntheticInput(Display* display);

  bool Available() const { return mAvailable; }

  /// Moves the pointer to (x, y) of the root window.
  void MoveTo(int x, int y);
  void Press(PointerButton button);
  void Release(PointerButton button);
  /// A press and release of the button, for the wheel's notches.
  void Click(PointerButton button);
  /// Presses or releases the key that gives `keysym` (XK_...).
  void PressKey(unsigned long keysym);
  void ReleaseKey(unsigned long keysym);

private:
  void Sync();

  Display* mDisplay;
  bool mAvailable = false;
};

}  // namespace x11test
