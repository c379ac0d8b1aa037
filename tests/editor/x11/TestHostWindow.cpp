#include "TestHostWindow.h"

#include <X11/Xutil.h>

namespace x11test {
namespace {

// Errors that a test provokes on purpose (looking at a window that is gone) are answers, not faults.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// Tests stop the server under a running editor on purpose: the host's own connection breaks with
// it, and the test goes on to look at what the plug-in did.
int QuietConnectionLoss(Display*) { return 0; }
void StayAlive(Display*, void*) {}

std::vector<Window> ChildrenOf(Display* display, Window window) {
  std::vector<Window> result;
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count)) {
    result.assign(children, children + count);
    if (children) XFree(children);
  }
  return result;
}

}  // namespace

TestHostWindow::TestHostWindow(const std::string& displayName, int width, int height, int x, int y)
    : mX(x), mY(y) {
  mDisplay = XOpenDisplay(displayName.c_str());
  if (!mDisplay) return;
  XSetIOErrorHandler(QuietConnectionLoss);
  XSetIOErrorExitHandler(mDisplay, StayAlive, nullptr);
  const int screen = DefaultScreen(mDisplay);
  const Window window = XCreateSimpleWindow(mDisplay, RootWindow(mDisplay, screen), x, y,
                                            static_cast<unsigned>(width), static_cast<unsigned>(height),
                                            0, BlackPixel(mDisplay, screen), BlackPixel(mDisplay, screen));
  XSelectInput(mDisplay, window, StructureNotifyMask | KeyPressMask | KeyReleaseMask);
  XMapWindow(mDisplay, window);
  // Without a window manager the map takes effect at once; wait for it all the same.
  XEvent event;
  do {
    XWindowEvent(mDisplay, window, StructureNotifyMask, &event);
  } while (event.type != MapNotify);
  mWindow = window;
}

TestHostWindow::~TestHostWindow() {
  if (!mDisplay) return;
  DestroyWindow();
  XCloseDisplay(mDisplay);
}

std::vector<Window> TestHostWindow::Children() const {
  return mWindow ? ChildrenOf(mDisplay, mWindow) : std::vector<Window>{};
}

std::vector<Window> TestHostWindow::TopLevelWindows() const {
  return mDisplay ? ChildrenOf(mDisplay, DefaultRootWindow(mDisplay)) : std::vector<Window>{};
}

std::optional<WindowGeometry> TestHostWindow::GeometryOf(Window window) const {
  XSync(mDisplay, False);
  XErrorHandler previous = XSetErrorHandler(IgnoreError);
  XWindowAttributes attributes{};
  const Status found = XGetWindowAttributes(mDisplay, window, &attributes);
  XSync(mDisplay, False);
  XSetErrorHandler(previous);
  if (!found) return std::nullopt;
  return WindowGeometry{attributes.x, attributes.y, attributes.width, attributes.height,
                        attributes.map_state == IsViewable};
}

int TestHostWindow::TakeKeyEvents() {
  if (!mWindow) return 0;
  XSync(mDisplay, False);
  int keys = 0;
  XEvent event;
  while (XCheckWindowEvent(mDisplay, mWindow, KeyPressMask | KeyReleaseMask, &event)) ++keys;
  return keys;
}

void TestHostWindow::DestroyWindow() {
  if (!mWindow) return;
  XDestroyWindow(mDisplay, mWindow);
  XSync(mDisplay, False);
  mWindow = 0;
}

}  // namespace x11test
