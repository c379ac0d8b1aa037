#pragma once

// The host side of an editor test: a top-level window on a display connection of the test's own,
// handed to effEditOpen as the parent, as a Linux host hands its plug-in window. It also watches
// what reaches the host (keys that the editor leaves alone) and looks at the windows the editor
// made inside it.
#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

namespace x11test {

/// Where a window lies within its parent, and whether it is shown.
struct WindowGeometry {
  int x;
  int y;
  int width;
  int height;
  bool viewable;
};

class TestHostWindow {
public:
  /// Opens `displayName` and maps a window of width x height at (x, y) of the root window.
  TestHostWindow(const std::string& displayName, int width, int height, int x, int y);
  ~TestHostWindow();
  TestHostWindow(const TestHostWindow&) = delete;
  TestHostWindow& operator=(const TestHostWindow&) = delete;

  /// True once the window exists and is mapped.
  bool Ready() const { return mWindow != 0; }
  Display* Connection() const { return mDisplay; }
  Window Id() const { return mWindow; }
  /// The value a host passes in effEditOpen's pointer argument: the window id.
  void* ParentHandle() const { return reinterpret_cast<void*>(mWindow); }
  int X() const { return mX; }
  int Y() const { return mY; }

  /// The host window's children, bottom first.
  std::vector<Window> Children() const;
  /// The top-level windows of the screen (children of the root), bottom first.
  std::vector<Window> TopLevelWindows() const;
  /// A window's place in its parent and its size; none when the window does not exist.
  std::optional<WindowGeometry> GeometryOf(Window window) const;

  /// Key presses and releases that reached the host window since the last call (it reads them
  /// from its connection now).
  int TakeKeyEvents();

  /// Destroys the host window with everything in it, as a host closing its plug-in window does.
  void DestroyWindow();

private:
  Display* mDisplay = nullptr;
  Window mWindow = 0;
  int mX = 0;
  int mY = 0;
};

}  // namespace x11test
