#pragma once

#include <X11/Xlib.h>

#include <memory>

#include "editor/x11/IX11Connection.h"
#include "raster/IBlit.h"
#include "raster/IRasterBitmap.h"

/// Where a window lies in its parent, and its size, in pixels.
struct IX11WindowPlace {
  int x;
  int y;
  int width;
  int height;
};

/// The editor's window: a child of the host's window, made on the editor's own connection, in a
/// 24-bit true-colour visual whose pixels are the raster layer's words (red, green and blue in the
/// low three bytes), so the back buffer goes to the screen without conversion. It has no
/// background (the server never clears it: every pixel comes from the back buffer) and takes the
/// pointer's buttons, movements and leaving (a knob under the pointer shows its value), and the
/// exposures; keys are not taken, so they travel on to the host's window. User-interface thread, inside a trap of the connection.
class IX11ChildWindow final {
 public:
  /// Events the window asks for.
  static constexpr long kEventMask =
      ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | LeaveWindowMask |
      StructureNotifyMask;

  /// Makes and shows the window at `place` in `parent`. Null when the parent is 0 or does not exist
  /// on this server, the screen has no such visual, or the server refuses; nothing is left behind.
  [[nodiscard]] static std::unique_ptr<IX11ChildWindow> Create(IX11Connection& connection, Window parent,
                                                               IX11WindowPlace place) noexcept;
  /// Destroys the window unless the server has already (the host destroyed its own window first).
  ~IX11ChildWindow();
  IX11ChildWindow(const IX11ChildWindow&) = delete;
  IX11ChildWindow& operator=(const IX11ChildWindow&) = delete;

  Window Id() const noexcept { return mWindow; }
  Visual* PictureVisual() const noexcept { return mVisual; }
  Colormap ColourMap() const noexcept { return mColourMap; }
  Window Parent() const noexcept { return mParent; }

  /// The window's place in its parent now; false when the server cannot tell (the window is gone).
  bool CurrentPlace(IX11WindowPlace* place) const noexcept;

  /// Copies `area` of the back buffer to the same place in the window, clipped to both. Sent, not
  /// waited for: the caller flushes.
  void Present(const IRasterBitmap& backBuffer, IPixelRect area) const noexcept;

  /// Records that the server destroyed the window with its parent, so it is not destroyed again.
  void MarkDestroyed() noexcept { mDestroyed = true; }
  bool Destroyed() const noexcept { return mDestroyed; }

 private:
  IX11ChildWindow(IX11Connection& connection, Window parent) noexcept : mConnection(connection), mParent(parent) {}
  bool Make(IX11WindowPlace place) noexcept;

  IX11Connection& mConnection;
  Window mParent;
  Window mWindow = 0;
  Visual* mVisual = nullptr;
  Colormap mColourMap = 0;
  GC mContext = nullptr;
  bool mDestroyed = false;
};
