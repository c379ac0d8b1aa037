/*
 * Finds a popup by asking the X server for its top-level windows, then ends it with synthetic
 * mouse and key events. A successful Shown() leaves behind the position and picture that End()
 * aims with, so it has to come first. Polling and synthetic input share one display connection.
 */
#include "X11MenuDriver.h"

#include <X11/keysym.h>

#include "WindowCapture.h"
#include "editor/x11/IMenuPicture.h"

namespace x11test {
namespace {

// Tests stop the server under an open menu on purpose; the driver's connection breaks with it.
void StayAlive(Display*, void*) {}

}  // namespace

X11MenuDriver::X11MenuDriver(const std::string& displayName)
    : mDisplay(XOpenDisplay(displayName.c_str())), mInput(std::make_unique<SyntheticInput>(mDisplay)) {
  // Xlib's default after a lost connection is to exit the process; a handler that returns keeps
  // the test running.
  if (mDisplay) XSetIOErrorExitHandler(mDisplay, StayAlive, nullptr);
}

X11MenuDriver::~X11MenuDriver() {
  // The input object was built on this connection, so it goes before the connection closes.
  mInput.reset();
  if (mDisplay) XCloseDisplay(mDisplay);
}

// The viewable override-redirect window among the screen's top-level windows.
Window X11MenuDriver::FindMenu() {
  if (!mDisplay) return 0;
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  Window menu = 0;
  if (!XQueryTree(mDisplay, DefaultRootWindow(mDisplay), &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(mDisplay, children[i], &attributes) && attributes.override_redirect &&
        attributes.map_state == IsViewable) {
      // No break here: XQueryTree lists children bottom to top, so the topmost match wins.
      menu = children[i];
      mX = attributes.x;
      mY = attributes.y;
    }
  }
  if (children) XFree(children);
  return menu;
}

// Whether another client holds the pointer and the keyboard: our own grabs fail then.
bool X11MenuDriver::MenuHoldsInput() {
  const Window root = DefaultRootWindow(mDisplay);
  const int pointer = XGrabPointer(mDisplay, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                                   CurrentTime);
  if (pointer == GrabSuccess) XUngrabPointer(mDisplay, CurrentTime);
  const int keyboard = XGrabKeyboard(mDisplay, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
  if (keyboard == GrabSuccess) XUngrabKeyboard(mDisplay, CurrentTime);
  // Ungrab requests are buffered; the sync gets them to the server, so a probe grab does not
  // linger and block the menu's own.
  XSync(mDisplay, False);
  return pointer == AlreadyGrabbed && keyboard == AlreadyGrabbed;
}

bool X11MenuDriver::Shown() {
  const Window menu = FindMenu();
  // Without a display FindMenu gives 0, so the grab probe never sees a null connection.
  if (!menu || !MenuHoldsInput()) return false;
  if (menu != mPictured) {
    mPicture = CaptureWindow(mDisplay, menu);
    mPictured = menu;
  }
  return mPicture != nullptr;
}

// Also refreshes mX and mY, but grabs and captures nothing.
bool X11MenuDriver::OnScreen() { return FindMenu() != 0; }

void X11MenuDriver::End(Ending ending, int choice, int outsideX, int outsideY) {
  const bool releasedFirst = ending == Ending::Choose || ending == Ending::Escape || ending == Ending::ClickOutside;
  if (releasedFirst) mInput->Release(kLeftButton);
  switch (ending) {
    case Ending::Choose:
    case Ending::ChooseHolding:
    case Ending::ChooseAfterClick:
      // Counts from no highlighted item, so choice 0 takes one Down and choice 2 takes three.
      for (int step = 0; step <= choice; ++step) {
        mInput->PressKey(XK_Down);
        mInput->ReleaseKey(XK_Down);
      }
      mInput->PressKey(XK_Return);
      mInput->ReleaseKey(XK_Return);
      break;
    // Choice 2 lands two and a half rows below the frame.
    case Ending::DragToItem:
      // Into the middle of the item's row (one frame pixel, then the rows of the items).
      mInput->MoveTo(mX + mPicture->Width() / 2,
                     mY + IMenuPicture::kFramePixels + IMenuPicture::kItemHeight * choice + IMenuPicture::kItemHeight / 2);
      mInput->Release(kLeftButton);
      break;
    case Ending::Escape:
      mInput->PressKey(XK_Escape);
      mInput->ReleaseKey(XK_Escape);
      break;
    case Ending::ClickOutside:
      mInput->MoveTo(outsideX, outsideY);
      mInput->Click(kLeftButton);
      break;
  }
}

void X11MenuDriver::ReleaseAt(int x, int y) {
  mInput->MoveTo(x, y);
  mInput->Release(kLeftButton);
}

}  // namespace x11test
