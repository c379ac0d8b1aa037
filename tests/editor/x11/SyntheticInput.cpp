/*
 * Sends fake motion, button and key events over the test's connection, each followed by a round
 * trip, so that the server has handled one event before the next is made. The sending methods
 * don't look at mAvailable, so a caller asks Available() first.
 */
#include "SyntheticInput.h"

#include <X11/extensions/XTest.h>

namespace x11test {

SyntheticInput::SyntheticInput(Display* display) : mDisplay(display) {
  int eventBase = 0;
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  mAvailable = display && XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor);
}

void SyntheticInput::MoveTo(int x, int y) {
  XTestFakeMotionEvent(mDisplay, DefaultScreen(mDisplay), x, y, CurrentTime);
  Sync();
}

void SyntheticInput::Press(PointerButton button) {
  XTestFakeButtonEvent(mDisplay, button, True, CurrentTime);
  Sync();
}

void SyntheticInput::Release(PointerButton button) {
  XTestFakeButtonEvent(mDisplay, button, False, CurrentTime);
  Sync();
}

void SyntheticInput::Click(PointerButton button) {
  Press(button);
  Release(button);
}

void SyntheticInput::PressKey(unsigned long keysym) {
  // The server takes key codes, not keysyms, and no modifier is added: the keysym of a capital
  // letter presses the plain letter key.
  XTestFakeKeyEvent(mDisplay, XKeysymToKeycode(mDisplay, keysym), True, CurrentTime);
  Sync();
}

void SyntheticInput::ReleaseKey(unsigned long keysym) {
  XTestFakeKeyEvent(mDisplay, XKeysymToKeycode(mDisplay, keysym), False, CurrentTime);
  Sync();
}

// The server has handled the fake event once the round trip returns.
void SyntheticInput::Sync() { XSync(mDisplay, False); }

}  // namespace x11test
