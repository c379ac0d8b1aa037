#pragma once
// What the window tests share: a host's top-level window that records the keys reaching it (with
// an optional container window between it and the editor, as some hosts have), a message pump
// bounded in time, the pixels a window shows, the process's GUI object counts, and a driver for a
// modal popup menu on another thread.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/// A key message that reached the host's window.
struct ForwardedKey {
  UINT message;  // WM_KEYDOWN or WM_KEYUP
  WPARAM key;
  LPARAM flags;
};

/// A top-level window of the test's own, standing for the host's frame. UI thread only.
class HostFrame {
 public:
  /// style: the frame's window style; the default has neither caption nor border.
  explicit HostFrame(DWORD style = WS_POPUP);
  ~HostFrame();
  HostFrame(const HostFrame&) = delete;
  HostFrame& operator=(const HostFrame&) = delete;

  HWND Window() const { return mWindow; }
  /// A child window at (x, y) of the frame's client area: the parent some hosts hand to the editor.
  HWND AddContainer(int x, int y, int width, int height);
  /// The key messages the frame received, in order.
  const std::vector<ForwardedKey>& Keys() const { return mKeys; }
  void ForgetKeys() { mKeys.clear(); }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND mWindow = nullptr;
  std::vector<ForwardedKey> mKeys;
};

/// Serves this thread's messages for the given time.
void PumpMessages(int milliseconds);
/// Serves messages until `done` holds or the time is up; whether it held.
bool PumpUntil(const std::function<bool()>& done, int timeoutMilliseconds);

/// Where a window lies in the client area of `parent` (left, top, right, bottom).
RECT PlaceIn(HWND window, HWND parent);
/// For failure messages: "left, top, right, bottom".
std::string Text(const RECT& place);

/// The pixels a window shows, row after row from the top, as 0x00RRGGBB words: what BitBlt copies
/// from the window's own device context.
std::vector<uint32_t> ReadWindowPixels(HWND window, int width, int height);

/// GDI objects and user objects (windows and menus) this process holds.
struct GuiObjects {
  int gdi;
  int user;
};
GuiObjects CountGuiObjects();

/// Answers the next dialog box (a message box, say) that `uiThread` shows, from a thread of its
/// own: records its title and owner, then presses the button `command` (IDOK, IDNO...).
/// Destroying the answerer waits for its thread.
class DialogAnswerer {
 public:
  DialogAnswerer(DWORD uiThread, int command);
  ~DialogAnswerer();
  DialogAnswerer(const DialogAnswerer&) = delete;
  DialogAnswerer& operator=(const DialogAnswerer&) = delete;

  /// Valid once the dialog has closed; empty and null when none was shown within ten seconds.
  std::string Title() const;
  HWND Owner() const;

 private:
  mutable std::mutex mMutex;
  std::string mTitle;
  HWND mOwner = nullptr;
  std::thread mThread;
};

/// One item of a popup menu as it was shown.
struct ShownMenuItem {
  std::string text;
  bool ticked;
};

/// Drives the next popup menu that `uiThread` shows, from a thread of its own: waits for the menu,
/// reads its items and position, then highlights item `choice` and presses Enter, or presses
/// Escape when `choice` is negative. Destroying the driver waits for its thread.
class MenuDriver {
 public:
  MenuDriver(DWORD uiThread, int choice);
  ~MenuDriver();
  MenuDriver(const MenuDriver&) = delete;
  MenuDriver& operator=(const MenuDriver&) = delete;

  /// Valid once the menu has closed (after the call that showed it returned); empty when no menu
  /// was shown within ten seconds.
  std::vector<ShownMenuItem> Items() const;
  /// The menu window's top-left corner on the screen.
  POINT Origin() const;

 private:
  void Drive(DWORD uiThread, int choice);

  mutable std::mutex mMutex;
  std::vector<ShownMenuItem> mItems;
  POINT mOrigin{-1, -1};
  std::thread mThread;
};
