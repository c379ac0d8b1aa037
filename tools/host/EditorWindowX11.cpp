// The host's headers come before Xlib's, whose Status macro would take the host's Status.
#include "EditorWindow.h"
#include "X11WindowPicture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>
#include <cstdint>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kIdlePeriod = std::chrono::milliseconds(20);
// A window manager may take a moment to map the window; one that never does is not waited for.
constexpr auto kMapTimeout = std::chrono::seconds(5);

Display* ConnectionOf(void* connection) { return static_cast<Display*>(connection); }
Window WindowOf(void* handle) { return static_cast<Window>(reinterpret_cast<std::uintptr_t>(handle)); }

// Waits up to `timeout` for the connection to have something to read.
void WaitForEvents(Display* display, Clock::duration timeout) {
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(timeout).count();
  pollfd readable{ConnectionNumber(display), POLLIN, 0};
  poll(&readable, 1, milliseconds > 0 ? static_cast<int>(milliseconds) : 0);
}

// The window manager's close button arrives as this client message.
bool IsCloseRequest(Display* display, const XEvent& event) {
  return event.type == ClientMessage &&
         static_cast<Atom>(event.xclient.data.l[0]) == XInternAtom(display, "WM_DELETE_WINDOW", False);
}

// The window keeps the editor's size: a host window that the user could stretch would only show
// black beside a plug-in editor of fixed size.
void FixSize(Display* display, Window window, int width, int height) {
  XSizeHints* hints = XAllocSizeHints();
  if (!hints) return;
  hints->flags = PMinSize | PMaxSize;
  hints->min_width = hints->max_width = width;
  hints->min_height = hints->max_height = height;
  XSetWMNormalHints(display, window, hints);
  XFree(hints);
}

bool WaitUntilMapped(Display* display, Window window) {
  const Clock::time_point deadline = Clock::now() + kMapTimeout;
  XEvent event;
  while (Clock::now() < deadline) {
    if (XCheckTypedWindowEvent(display, window, MapNotify, &event)) return true;
    WaitForEvents(display, deadline - Clock::now());
  }
  return false;
}

}  // namespace

Result<EditorWindow> EditorWindow::Open(const std::string& title, int width, int height) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return Failure{"cannot open the X display (is DISPLAY set?)"};
  const int screen = DefaultScreen(display);
  const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width),
                                            static_cast<unsigned>(height), 0, BlackPixel(display, screen),
                                            BlackPixel(display, screen));
  XStoreName(display, window, title.c_str());
  Atom closeRequest = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &closeRequest, 1);
  FixSize(display, window, width, height);
  XSelectInput(display, window, StructureNotifyMask);
  XMapWindow(display, window);
  // The plug-in makes its window on a connection of its own: ours must exist on the server first.
  if (!WaitUntilMapped(display, window)) {
    XCloseDisplay(display);
    return Failure{"cannot show a window for the editor on the X display"};
  }
  return EditorWindow(reinterpret_cast<void*>(window), width, height, display);
}

EditorWindow::EditorWindow(EditorWindow&& other) noexcept
    : mHandle(std::exchange(other.mHandle, nullptr)),
      mWidth(other.mWidth),
      mHeight(other.mHeight),
      mConnection(std::exchange(other.mConnection, nullptr)) {}

EditorWindow::~EditorWindow() {
  Display* display = ConnectionOf(mConnection);
  if (!display) return;
  if (mHandle) XDestroyWindow(display, WindowOf(mHandle));
  XCloseDisplay(display);
}

void EditorWindow::Run(double seconds, const std::function<void()>& idle) {
  Display* display = ConnectionOf(mConnection);
  const Window window = WindowOf(mHandle);
  const Clock::time_point start = Clock::now();
  Clock::time_point nextIdle = start;
  for (;;) {
    XEvent event;
    while (XPending(display)) {
      XNextEvent(display, &event);
      if (IsCloseRequest(display, event)) return;
      if (event.type == DestroyNotify && event.xdestroywindow.window == window) {
        mHandle = nullptr;
        return;
      }
    }
    const Clock::time_point now = Clock::now();
    if (seconds >= 0 && now - start >= std::chrono::duration<double>(seconds)) return;
    if (now >= nextIdle) {
      idle();
      nextIdle = now + kIdlePeriod;
    }
    WaitForEvents(display, nextIdle - Clock::now());
  }
}

Result<Picture> EditorWindow::Capture() const {
  if (!mHandle) return Failure{"the editor's window has gone"};
  return PictureOfX11Window(ConnectionOf(mConnection), WindowOf(mHandle));
}
