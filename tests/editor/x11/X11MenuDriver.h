#pragma once
// Drives the popup menu the editor shows, from a display connection of its own, between the test's
// idle calls: the menu is served by those calls as the editor's window is, so the test's own thread
// finds it, pictures it and ends it, and idles to let the editor take each step.

#include <X11/Xlib.h>

#include <memory>
#include <string>

#include "SyntheticInput.h"
#include "raster/IMemoryBitmap.h"

namespace x11test {

class X11MenuDriver {
public:
  enum class Ending {
    Choose,            ///< the held button let go, arrow down to the item, then Enter
    ChooseHolding,     ///< arrow down and Enter with the button still held (ReleaseAt lets it go later)
    DragToItem,        ///< the button held down onto the item and released there
    ChooseAfterClick,  ///< arrow down and Enter; the test released the button before the menu opened
    Escape,            ///< the held button let go, then Escape
    ClickOutside,      ///< the held button let go, then a click on the screen away from the menu
  };

  explicit X11MenuDriver(const std::string& displayName);
  ~X11MenuDriver();
  X11MenuDriver(const X11MenuDriver&) = delete;
  X11MenuDriver& operator=(const X11MenuDriver&) = delete;

  /// True once a menu is on the screen and holds the pointer and the keyboard; each menu pictured
  /// the first time. Asks the server now: call it between idle calls.
  bool Shown();
  /// Whether a menu window is on the screen, holding the input or not.
  bool OnScreen();
  /// Ends the shown menu as asked: the item to choose, and where on the screen ClickOutside
  /// clicks. The input is sent, not waited for: the editor takes it on its next idle calls.
  void End(Ending ending, int choice, int outsideX = 0, int outsideY = 0);
  /// Moves the pointer to (x, y) of the screen and lets the held button go.
  void ReleaseAt(int x, int y);

  /// The menu window as it was shown (before anything was highlighted), its place on the screen;
  /// read them once Shown().
  const IMemoryBitmap* Picture() const { return mPicture.get(); }
  int X() const { return mX; }
  int Y() const { return mY; }

private:
  Window FindMenu();
  bool MenuHoldsInput();

  Display* mDisplay = nullptr;
  std::unique_ptr<SyntheticInput> mInput;
  std::unique_ptr<IMemoryBitmap> mPicture;
  Window mPictured = 0;
  int mX = -1;
  int mY = -1;
};

}  // namespace x11test
