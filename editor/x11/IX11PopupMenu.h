#pragma once

#include <X11/Xlib.h>

#include <memory>

#include "editor/x11/IMenuPicture.h"
#include "editor/x11/IX11Connection.h"
#include "raster/IMemoryBitmap.h"

/// A popup menu on the screen: an override-redirect window (the window manager leaves it alone, as
/// menus are) that holds the pointer and the keyboard while it is open, so that every click and key
/// comes to it. Items are chosen by a click (a release over an item, as after dragging from the
/// selector) or by the arrow keys and Enter; Escape or a press outside the menu closes it without a
/// choice. The owner runs the loop: it hands every event of the connection to HandleEvent until
/// Closed(). User-interface thread, inside a trap of the connection.
class IX11PopupMenu final {
 public:
  /// A pointer button that went up while the menu was open, where and with which state.
  struct Release {
    unsigned button = 0;  ///< 0: none went up
    int rootX = 0;
    int rootY = 0;
    unsigned state = 0;
  };

  /// Shows the menu with its top-left corner at (rootX, rootY) of the screen, moved up or left as
  /// far as needed to keep it on the screen, in `visual` of depth 24 with `colourMap`. Null when
  /// the window cannot be made.
  [[nodiscard]] static std::unique_ptr<IX11PopupMenu> Open(IX11Connection& connection, const IMenuPicture& picture,
                                                           int rootX, int rootY, Visual* visual,
                                                           Colormap colourMap) noexcept;
  ~IX11PopupMenu();
  IX11PopupMenu(const IX11PopupMenu&) = delete;
  IX11PopupMenu& operator=(const IX11PopupMenu&) = delete;

  Window Id() const noexcept { return mWindow; }
  /// Takes an event of the connection; false when it was not the menu's (the owner serves it).
  bool HandleEvent(const XEvent& event) noexcept;
  /// Closes the menu without a choice (the owner's window went away).
  void Cancel() noexcept { mClosed = true; }
  /// Hands the pointer, still held, to `window` (for `eventMask`) instead of letting it go when the
  /// menu closes; a release that reached the menu before the hand-over counts as its last release.
  void HandPointerTo(Window window, unsigned eventMask) noexcept;

  bool Closed() const noexcept { return mClosed; }
  /// The chosen item, -1 for none.
  int Chosen() const noexcept { return mChosen; }
  /// The last button release of the pointer while the menu was open.
  const Release& LastRelease() const noexcept { return mRelease; }
  /// The item drawn highlighted, -1 for none.
  int Highlighted() const noexcept { return mHighlighted; }

 private:
  IX11PopupMenu(IX11Connection& connection, const IMenuPicture& picture) noexcept
      : mConnection(connection), mPicture(picture) {}
  bool Make(int x, int y, Visual* visual, Colormap colourMap) noexcept;
  void Highlight(int item) noexcept;
  void Draw() noexcept;
  void Choose(int item) noexcept;
  bool Inside(int x, int y) const noexcept;
  void HandlePress(const XButtonEvent& press) noexcept;
  void HandleRelease(const XButtonEvent& release) noexcept;
  void HandleKey(XKeyEvent key) noexcept;

  IX11Connection& mConnection;
  const IMenuPicture& mPicture;
  std::unique_ptr<IMemoryBitmap> mImage;
  Visual* mVisual = nullptr;
  Window mWindow = 0;
  GC mContext = nullptr;
  bool mKeyboardHeld = false;
  bool mPointerHeld = false;
  int mHighlighted = -1;
  int mChosen = -1;
  bool mClosed = false;
  Release mRelease;
};
