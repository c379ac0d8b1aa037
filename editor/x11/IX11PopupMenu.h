#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <memory>
#include <utility>

#include "editor/x11/IMenuPicture.h"
#include "editor/x11/IX11Connection.h"
#include "raster/IMemoryBitmap.h"

/// A popup menu on the screen: an override-redirect window (the window manager leaves it alone, as
/// menus are) that holds the pointer and the keyboard while it is open, so that every click and key
/// comes to it. Items are chosen by a click (a release over an item, as after dragging from the
/// selector) or by the arrow keys and Enter; Escape or a press outside the menu closes it without a
/// choice. It never waits: the owner hands it every event of the connection (HandleEvent) and
/// serves it on every tick (Serve) until Closed(), from the same ticks that serve its own window.
/// User-interface thread, inside a trap of the connection.
class IX11PopupMenu final {
 public:
  /// How long the menu keeps trying, once a tick, for the pointer or the keyboard that another
  /// client holds for a moment; without the pointer by then it closes, without the keyboard it
  /// still works with the pointer.
  static constexpr std::chrono::milliseconds kGrabPatience{250};

  /// Shows the menu with its top-left corner at (rootX, rootY) of the screen, moved up or left as
  /// far as needed to keep it on the screen, in `visual` of depth 24 with `colourMap`, and tries
  /// once to take the pointer and the keyboard. Null when the window cannot be made.
  [[nodiscard]] static std::unique_ptr<IX11PopupMenu> Open(IX11Connection& connection, IMenuPicture picture,
                                                           int rootX, int rootY, Visual* visual,
                                                           Colormap colourMap) noexcept;
  /// Lets go of the pointer and the keyboard and destroys the window; sent, not waited for.
  ~IX11PopupMenu();
  IX11PopupMenu(const IX11PopupMenu&) = delete;
  IX11PopupMenu& operator=(const IX11PopupMenu&) = delete;

  Window Id() const noexcept { return mWindow; }
  /// Takes an event of the connection; false when it was not the menu's (the owner serves it).
  bool HandleEvent(const XEvent& event) noexcept;
  /// The tick: tries again for the pointer and the keyboard it does not hold yet, within
  /// kGrabPatience of the opening.
  void Serve() noexcept;
  /// Closes the menu without a choice (a click outside that reached the owner's window, or the
  /// owner's window going away).
  void Cancel() noexcept { mClosed = true; }

  bool Closed() const noexcept { return mClosed; }
  /// The chosen item, -1 for none.
  int Chosen() const noexcept { return mChosen; }
  /// The item drawn highlighted, -1 for none.
  int Highlighted() const noexcept { return mHighlighted; }
  /// Whether the menu holds the pointer and the keyboard.
  bool HoldsPointer() const noexcept { return mPointerHeld; }
  bool HoldsKeyboard() const noexcept { return mKeyboardHeld; }

 private:
  IX11PopupMenu(IX11Connection& connection, IMenuPicture picture) noexcept
      : mConnection(connection), mPicture(std::move(picture)) {}
  bool Make(int x, int y, Visual* visual, Colormap colourMap) noexcept;
  void TakeInput() noexcept;
  void Highlight(int item) noexcept;
  void Draw() noexcept;
  void Choose(int item) noexcept;
  bool Inside(int x, int y) const noexcept;
  void HandlePress(const XButtonEvent& press) noexcept;
  void HandleRelease(const XButtonEvent& release) noexcept;
  void HandleKey(XKeyEvent key) noexcept;

  IX11Connection& mConnection;
  const IMenuPicture mPicture;
  std::unique_ptr<IMemoryBitmap> mImage;
  Visual* mVisual = nullptr;
  Window mWindow = 0;
  GC mContext = nullptr;
  std::chrono::steady_clock::time_point mOpened;
  bool mKeyboardHeld = false;
  bool mPointerHeld = false;
  int mHighlighted = -1;
  int mChosen = -1;
  bool mClosed = false;
};
