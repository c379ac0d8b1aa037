#include "editor/x11/IX11ChildWindow.h"

#include <new>

#include "editor/x11/IX11PutImage.h"

namespace {

// The screen whose root window is `root`.
int ScreenOfRoot(Display* display, Window root) {
  for (int screen = 0; screen < ScreenCount(display); ++screen) {
    if (RootWindow(display, screen) == root) return screen;
  }
  return DefaultScreen(display);
}

// A window's place in its parent and the root window of its screen; false when the server does not
// know the window.
bool AskGeometry(Display* display, Window window, Window* root, IX11WindowPlace* place) {
  int x = 0;
  int y = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned border = 0;
  unsigned depth = 0;
  if (!XGetGeometry(display, window, root, &x, &y, &width, &height, &border, &depth)) return false;
  *place = IX11WindowPlace{x, y, static_cast<int>(width), static_cast<int>(height)};
  return true;
}

}  // namespace

std::unique_ptr<IX11ChildWindow> IX11ChildWindow::Create(IX11Connection& connection, Window parent,
                                                         IX11WindowPlace place) noexcept {
  if (parent == 0 || place.width <= 0 || place.height <= 0) return nullptr;
  std::unique_ptr<IX11ChildWindow> window(new (std::nothrow) IX11ChildWindow(connection, parent));
  if (!window || !window->Make(place)) return nullptr;
  return window;
}

bool IX11ChildWindow::Make(IX11WindowPlace place) noexcept {
  Display* display = mConnection.Handle();
  // Asking about the parent first tells a window id that does not exist (or a broken connection)
  // before anything is made.
  Window root = 0;
  IX11WindowPlace parentPlace{};
  if (!AskGeometry(display, mParent, &root, &parentPlace) || !mConnection.SyncSucceeded()) return false;
  mVisual = MatchingX11Visual(display, ScreenOfRoot(display, root));
  if (!mVisual) return false;
  // A visual other than the parent's needs a colour map and border of its own.
  mColourMap = XCreateColormap(display, root, mVisual, AllocNone);
  XSetWindowAttributes attributes{};
  attributes.background_pixmap = None;
  attributes.border_pixel = 0;
  attributes.colormap = mColourMap;
  attributes.event_mask = kEventMask;
  attributes.bit_gravity = NorthWestGravity;
  mWindow = XCreateWindow(display, mParent, place.x, place.y, static_cast<unsigned>(place.width),
                          static_cast<unsigned>(place.height), 0, kX11PictureDepth, InputOutput, mVisual,
                          CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask | CWBitGravity, &attributes);
  mContext = XCreateGC(display, mWindow, 0, nullptr);
  XMapWindow(display, mWindow);
  // The parent can vanish between the question and the creation: the answer comes with the sync.
  return mConnection.SyncSucceeded();
}

IX11ChildWindow::~IX11ChildWindow() {
  Display* display = mConnection.Handle();
  if (mContext) XFreeGC(display, mContext);
  if (mWindow && !mDestroyed) XDestroyWindow(display, mWindow);
  if (mColourMap) XFreeColormap(display, mColourMap);
  // Errors of these requests (a window the server had already destroyed) are recorded and dropped.
  (void)mConnection.SyncSucceeded();
}

bool IX11ChildWindow::CurrentPlace(IX11WindowPlace* place) const noexcept {
  Window root = 0;
  return !mDestroyed && AskGeometry(mConnection.Handle(), mWindow, &root, place);
}

void IX11ChildWindow::Present(const IRasterBitmap& backBuffer, IPixelRect area) const noexcept {
  if (!mDestroyed) PutBitmap(mConnection.Handle(), mWindow, mContext, mVisual, backBuffer, area);
}
