/*
 * Ends a popup menu from a second thread with its own X connection, because the test's thread is
 * stuck inside the modal menu meanwhile. The thread polls for the menu window, waits until the
 * menu holds pointer and keyboard, captures its picture and then sends the input of the requested
 * ending. One deadline bounds all the waiting.
 */
#include "X11MenuDriver.h"

#include <X11/keysym.h>

#include <chrono>

#include "SyntheticInput.h"
#include "WindowCapture.h"

namespace x11test {
namespace {

using Clock = std::chrono::steady_clock;
// Shared by the waits for the window, for its grabs and for their release, not granted to each
// anew.
constexpr auto kMenuTimeout = std::chrono::seconds(5);

// Whether another client holds the pointer and the keyboard: our own grabs fail then.
bool MenuHoldsInput(Display* display) {
  // A grab that succeeds is undone at once, so that probing does not itself keep the menu from
  // taking the input.
  const Window root = DefaultRootWindow(display);
  const int pointer = XGrabPointer(display, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                                   CurrentTime);
  if (pointer == GrabSuccess) XUngrabPointer(display, CurrentTime);
  const int keyboard = XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
  if (keyboard == GrabSuccess) XUngrabKeyboard(display, CurrentTime);
  XSync(display, False);
  return pointer == AlreadyGrabbed && keyboard == AlreadyGrabbed;
}

}  // namespace

// Drive may run before the constructor returns, so the members it uses must be initialised before
// mThread. The thread gets its own copy of the display name.
X11MenuDriver::X11MenuDriver(const std::string& displayName, Ending ending, int choice, int outsideX, int outsideY)
    : mThread(&X11MenuDriver::Drive, this, displayName, ending, choice, outsideX, outsideY) {}

X11MenuDriver::~X11MenuDriver() { mThread.join(); }

// The viewable override-redirect window among the screen's top-level windows.
Window X11MenuDriver::FindMenu(Display* display) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  Window menu = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    // Children of the root have their position in screen coordinates. XQueryTree lists them from
    // bottom to top, so the topmost match wins.
    if (XGetWindowAttributes(display, children[i], &attributes) && attributes.override_redirect &&
        attributes.map_state == IsViewable) {
      menu = children[i];
      mX = attributes.x;
      mY = attributes.y;
    }
  }
  if (children) XFree(children);
  return menu;
}

void X11MenuDriver::Drive(std::string displayName, Ending ending, int choice, int outsideX, int outsideY) {
  Display* display = XOpenDisplay(displayName.c_str());
  if (!display) return;
  const Clock::time_point deadline = Clock::now() + kMenuTimeout;
  Window menu = 0;
  while (Clock::now() < deadline && !(menu = FindMenu(display))) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // A visible menu may not have its grabs yet, and keys sent too early would miss it.
  while (menu && Clock::now() < deadline && !MenuHoldsInput(display)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (menu && Clock::now() >= deadline) {
    // Never left open: the test's thread waits inside the modal menu until it closes. A press
    // outside it closes it with or without the keyboard.
    SyntheticInput input(display);
    input.MoveTo(1, 1);
    input.Click(kLeftButton);
  } else if (menu) {
    // Captured before any input is sent, and stored before mShown tells the other thread.
    mPicture = CaptureWindow(display, menu);
    mShown = true;
    SyntheticInput input(display);
    // True when the test's button is still down and should go up before the ending starts. The two
    // holding endings release it later; after a click it is already up.
    const bool held = ending != Ending::ChooseHolding && ending != Ending::DragToItem &&
                      ending != Ending::ChooseAfterClick;
    if (held) input.Release(kLeftButton);
    switch (ending) {
      case Ending::Choose:
      case Ending::ChooseHolding:
      case Ending::ChooseAfterClick:
        // Sends choice + 1 Downs, the first one landing on item 0: choice 1 takes two, and -1
        // takes none.
        for (int step = 0; step <= choice; ++step) {
          input.PressKey(XK_Down);
          input.ReleaseKey(XK_Down);
        }
        input.PressKey(XK_Return);
        input.ReleaseKey(XK_Return);
        if (ending == Ending::ChooseHolding) {
          // Once the menu has let the pointer go.
          while (Clock::now() < deadline && MenuHoldsInput(display)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
          }
          input.MoveTo(outsideX, outsideY);
          input.Release(kLeftButton);
        }
        break;
      // Choice 1 aims at mY + 49, in the row from mY + 33 to mY + 64; the release there makes the
      // choice.
      case Ending::DragToItem:
        // Into the middle of the item's row (one frame pixel, then 32 pixels a caption).
        input.MoveTo(mX + mPicture->Width() / 2, mY + 1 + 32 * choice + 16);
        input.Release(kLeftButton);
        break;
      case Ending::Escape:
        input.PressKey(XK_Escape);
        input.ReleaseKey(XK_Escape);
        break;
      case Ending::ClickOutside:
        input.MoveTo(outsideX, outsideY);
        input.Click(kLeftButton);
        break;
    }
    // Stays unset when no menu came or the deadline passed before its grabs were seen.
    mDone = true;
  }
  XCloseDisplay(display);
}

}  // namespace x11test
