#pragma once
// Drives the next popup menu the editor shows, from a thread and a display connection of its own,
// while the test's thread is held inside effEditIdle by the modal menu: waits until the menu holds
// the pointer and the keyboard, pictures it, lets go of the button that opened it, and ends it as
// asked.

#include <X11/Xlib.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "raster/IMemoryBitmap.h"

namespace x11test {

class X11MenuDriver {
public:
  enum class Ending {
    Choose,        ///< arrow down to the item, then Enter
    ChooseHolding, ///< the same with the button still held, released after Enter at (outsideX, outsideY)
    DragToItem,    ///< the button held down onto the item and released there
    ChooseAfterClick,  ///< arrow down and Enter; the test released the button before the menu opened
    Escape,        ///< Escape
    ClickOutside,  ///< a click on the screen away from the menu
  };

  /// choice: the item to choose. outsideX, outsideY: where ClickOutside clicks and ChooseHolding
  /// lets the button go, on the screen.
  X11MenuDriver(const std::string& displayName, Ending ending, int choice, int outsideX = 0, int outsideY = 0);
  ~X11MenuDriver();
  X11MenuDriver(const X11MenuDriver&) = delete;
  X11MenuDriver& operator=(const X11MenuDriver&) = delete;

  /// True once the menu was found and pictured (it is still open then).
  bool Shown() const { return mShown; }
  /// True once the menu was found and ended as asked.
  bool Done() const { return mDone; }
  /// The menu window as it was shown (before anything was highlighted), its place on the screen;
  /// read them once Shown() or Done().
  const IMemoryBitmap* Picture() const { return mPicture.get(); }
  int X() const { return mX; }
  int Y() const { return mY; }

private:
  void Drive(std::string displayName, Ending ending, int choice, int outsideX, int outsideY);
  Window FindMenu(Display* display);

  std::unique_ptr<IMemoryBitmap> mPicture;
  int mX = -1;
  int mY = -1;
  std::atomic<bool> mShown{false};
  std::atomic<bool> mDone{false};
  std::thread mThread;
};

}  // namespace x11test
