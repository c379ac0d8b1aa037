#include "editor/x11/IX11PopupMenu.h"

#include <X11/keysym.h>

#include <algorithm>
#include <new>

#include "editor/x11/IX11Buttons.h"
#include "editor/x11/IX11PutImage.h"

namespace {

constexpr long kMenuEvents = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask;
constexpr unsigned kPointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

}  // namespace

std::unique_ptr<IX11PopupMenu> IX11PopupMenu::Open(IX11Connection& connection, IMenuPicture picture, int rootX,
                                                   int rootY, Visual* visual, Colormap colourMap) noexcept {
  std::unique_ptr<IX11PopupMenu> menu(new (std::nothrow) IX11PopupMenu(connection, std::move(picture)));
  if (!menu || !menu->Make(rootX, rootY, visual, colourMap)) return nullptr;
  return menu;
}

bool IX11PopupMenu::Make(int x, int y, Visual* visual, Colormap colourMap) noexcept {
  Display* display = mConnection.Handle();
  mImage = IMemoryBitmap::Create(mPicture.Width(), mPicture.Height());
  if (!mImage || mPicture.Width() <= 0 || mPicture.Height() <= 0) return false;
  mVisual = visual;
  const int screen = DefaultScreen(display);
  // On the screen as a whole: a menu near the bottom or right edge moves up or left.
  x = std::max(0, std::min(x, DisplayWidth(display, screen) - mPicture.Width()));
  y = std::max(0, std::min(y, DisplayHeight(display, screen) - mPicture.Height()));
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.save_under = True;
  attributes.background_pixmap = None;
  attributes.border_pixel = 0;
  attributes.colormap = colourMap;
  attributes.event_mask = kMenuEvents;
  mWindow = XCreateWindow(display, RootWindow(display, screen), x, y, static_cast<unsigned>(mPicture.Width()),
                          static_cast<unsigned>(mPicture.Height()), 0, kX11PictureDepth, InputOutput, visual,
                          CWOverrideRedirect | CWSaveUnder | CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask,
                          &attributes);
  mContext = XCreateGC(display, mWindow, 0, nullptr);
  XMapRaised(display, mWindow);
  if (!mConnection.SyncSucceeded()) return false;
  Draw();
  mOpened = std::chrono::steady_clock::now();
  TakeInput();
  return mConnection.SyncSucceeded();
}

// Every click, wherever it is, and every key come to the menu. The press that opened the menu
// holds the editor's grab, which this one replaces (same client). Another client may hold the
// pointer or the keyboard for a moment: the ticks try again, never a wait here.
void IX11PopupMenu::TakeInput() noexcept {
  Display* display = mConnection.Handle();
  if (!mPointerHeld) {
    mPointerHeld = XGrabPointer(display, mWindow, False, kPointerEvents, GrabModeAsync, GrabModeAsync, None, None,
                                CurrentTime) == GrabSuccess;
  }
  if (!mKeyboardHeld) {
    mKeyboardHeld = XGrabKeyboard(display, mWindow, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
  }
}

void IX11PopupMenu::Serve() noexcept {
  if (mClosed || (mPointerHeld && mKeyboardHeld)) return;
  if (std::chrono::steady_clock::now() - mOpened <= kGrabPatience) {
    TakeInput();
  } else if (!mPointerHeld) {
    // A menu that never got the pointer would wait for clicks that go elsewhere.
    mClosed = true;
  }
}

IX11PopupMenu::~IX11PopupMenu() {
  Display* display = mConnection.Handle();
  if (mKeyboardHeld) XUngrabKeyboard(display, CurrentTime);
  // Whether the menu took the pointer or not: then the press that opened it still holds it.
  XUngrabPointer(display, CurrentTime);
  if (mContext) XFreeGC(display, mContext);
  if (mWindow) XDestroyWindow(display, mWindow);
  XFlush(display);
}

bool IX11PopupMenu::HandleEvent(const XEvent& event) noexcept {
  if (event.xany.window != mWindow) return false;
  switch (event.type) {
    case Expose:
      if (event.xexpose.count == 0) Draw();
      break;
    case MotionNotify:
      Highlight(mPicture.SelectableItemAt(event.xmotion.x, event.xmotion.y));
      break;
    case ButtonPress: HandlePress(event.xbutton); break;
    case ButtonRelease: HandleRelease(event.xbutton); break;
    case KeyPress: HandleKey(event.xkey); break;
    default: break;
  }
  return true;
}

// The wheel turns nothing in a menu and does not close it.
void IX11PopupMenu::HandlePress(const XButtonEvent& press) noexcept {
  if (!x11buttons::IsPointerButton(press.button)) return;
  if (!Inside(press.x, press.y)) {
    mClosed = true;
    return;
  }
  Highlight(mPicture.SelectableItemAt(press.x, press.y));
}

void IX11PopupMenu::HandleRelease(const XButtonEvent& release) noexcept {
  if (!x11buttons::IsPointerButton(release.button)) return;
  const int item = mPicture.SelectableItemAt(release.x, release.y);
  if (item >= 0) Choose(item);
}

void IX11PopupMenu::HandleKey(XKeyEvent key) noexcept {
  switch (XLookupKeysym(&key, 0)) {
    case XK_Up: Highlight(mPicture.NextSelectable(mHighlighted, -1)); break;
    case XK_Down: Highlight(mPicture.NextSelectable(mHighlighted, +1)); break;
    case XK_Return:
    case XK_KP_Enter:
      // Enter with nothing highlighted closes the menu as Escape does.
      if (mHighlighted >= 0) {
        Choose(mHighlighted);
      } else {
        mClosed = true;
      }
      break;
    case XK_Escape: mClosed = true; break;
    default: break;
  }
}

bool IX11PopupMenu::Inside(int x, int y) const noexcept {
  return x >= 0 && y >= 0 && x < mPicture.Width() && y < mPicture.Height();
}

void IX11PopupMenu::Highlight(int item) noexcept {
  if (item == mHighlighted) return;
  mHighlighted = item;
  Draw();
}

void IX11PopupMenu::Choose(int item) noexcept {
  mChosen = item;
  mClosed = true;
}

void IX11PopupMenu::Draw() noexcept {
  mPicture.Draw(*mImage, mHighlighted);
  PutBitmap(mConnection.Handle(), mWindow, mContext, mVisual, *mImage, {0, 0, mImage->Width(), mImage->Height()});
  XFlush(mConnection.Handle());
}
