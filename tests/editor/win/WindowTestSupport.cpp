/*
 * Gives window tests a real host frame, message pumping, pixel and handle readings, and helpers
 * that answer modal menus and dialogs. The test's thread owns the windows and pumps their
 * messages, while MenuDriver and DialogAnswerer each work from a second thread, because a modal
 * menu or dialog keeps the first one busy. Those threads look for a visible window of the expected
 * class, record what it shows under a mutex, then post the input that closes it. Their destructors
 * join the thread, so a helper has to be created before the call that opens the menu or dialog.
 */
#include "WindowTestSupport.h"

#include <chrono>

namespace {

constexpr const char* kFrameClass = "TavroTestHostFrame";
constexpr const char* kContainerClass = "TavroTestContainer";
constexpr int kFrameWidth = 900;
constexpr int kFrameHeight = 700;

LRESULT CALLBACK ContainerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// Registering a name that the process already holds fails and leaves the first registration in
// place. The result is ignored for that reason, so each HostFrame can call this again.
void RegisterOnce(const char* name, WNDPROC procedure) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  windowClass.lpszClassName = name;
  RegisterClassA(&windowClass);
}

using Clock = std::chrono::steady_clock;

void ServeWaitingMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

struct WindowSearch {
  const char* className;
  HWND found;
};

// Returning FALSE ends the enumeration, so the first match is the one kept. The name buffer holds
// 15 characters, enough for the short system class names searched for here.
BOOL CALLBACK KeepVisibleOfClass(HWND window, LPARAM search) {
  auto* wanted = reinterpret_cast<WindowSearch*>(search);
  char name[16] = {};
  GetClassNameA(window, name, sizeof(name));
  if (std::string(name) != wanted->className || !IsWindowVisible(window)) return TRUE;
  wanted->found = window;
  return FALSE;
}

// The first visible window of a class that a thread owns, waiting up to ten seconds; null if none.
HWND WaitForWindowOf(DWORD thread, const char* className) {
  const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(10);
  WindowSearch search{className, nullptr};
  // EnumThreadWindows also returns FALSE when the callback stops it, so its result can't tell
  // success from failure; only the found field decides.
  while (EnumThreadWindows(thread, KeepVisibleOfClass, reinterpret_cast<LPARAM>(&search)), !search.found) {
    if (Clock::now() > giveUp) return nullptr;
    Sleep(10);
  }
  return search.found;
}

constexpr const char* kMenuClass = "#32768";
constexpr const char* kDialogClass = "#32770";

// Gives -1 when nothing is highlighted, and also for an invalid menu, whose count of -1 skips the
// loop.
int HighlightedItem(HMENU menu) {
  const int count = GetMenuItemCount(menu);
  for (int item = 0; item < count; ++item) {
    if (GetMenuState(menu, static_cast<UINT>(item), MF_BYPOSITION) & MF_HILITE) return item;
  }
  return -1;
}

}  // namespace

HostFrame::HostFrame(DWORD style) {
  RegisterOnce(kFrameClass, Procedure);
  RegisterOnce(kContainerClass, ContainerProcedure);
  mWindow = CreateWindowExA(0, kFrameClass, "Test host", style | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, kFrameWidth,
                            kFrameHeight, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  // Messages sent during creation arrive before this pointer is set; Procedure then sees null and
  // leaves them to the default handling.
  SetWindowLongPtrA(mWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  PumpMessages(20);
}

HostFrame::~HostFrame() {
  // A test may already have destroyed the frame, so the handle is checked first.
  if (IsWindow(mWindow)) DestroyWindow(mWindow);
  PumpMessages(10);
}

HWND HostFrame::AddContainer(int x, int y, int width, int height) {
  return CreateWindowExA(0, kContainerClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, x, y, width, height,
                         mWindow, nullptr, GetModuleHandleA(nullptr), nullptr);
}

LRESULT CALLBACK HostFrame::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* frame = reinterpret_cast<HostFrame*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  // Key messages that reach the frame are recorded and go no further, which lets a test see which
  // keys were passed up to the host.
  if (frame && (message == WM_KEYDOWN || message == WM_KEYUP)) {
    frame->mKeys.push_back({message, wParam, lParam});
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void PumpMessages(int milliseconds) {
  // The condition is never true, so messages are served for the whole time.
  PumpUntil([] { return false; }, milliseconds);
}

// Messages are served before the condition is tested, and both happen at least once, even with a
// timeout of zero.
bool PumpUntil(const std::function<bool()>& done, int timeoutMilliseconds) {
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
  for (;;) {
    ServeWaitingMessages();
    if (done()) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) return false;
    // Waits in slices of at most 5 ms, so a condition that changes without any message is still
    // noticed soon. With 12 ms left it waits up to 5; with 3 left, up to 3.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left < 5 ? left : 5), QS_ALLINPUT);
  }
}

RECT PlaceIn(HWND window, HWND parent) {
  RECT place{};
  GetWindowRect(window, &place);
  // A null source window means screen coordinates, and the count of 2 converts both corners of the
  // rectangle.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
  return place;
}

std::string Text(const RECT& place) {
  return std::to_string(place.left) + ", " + std::to_string(place.top) + ", " + std::to_string(place.right) + ", " +
         std::to_string(place.bottom);
}

std::vector<uint32_t> ReadWindowPixels(HWND window, int width, int height) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof(format.bmiHeader);
  format.bmiHeader.biWidth = width;
  // A negative height stores the top row first, so pixel (x, y) is at y * width + x. Rows of
  // 32-bit pixels need no padding, which allows the flat copy below.
  format.bmiHeader.biHeight = -height;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  HDC windowContext = GetDC(window);
  HDC memory = CreateCompatibleDC(windowContext);
  void* bits = nullptr;
  HBITMAP copy = CreateDIBSection(memory, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ previous = SelectObject(memory, copy);
  BitBlt(memory, 0, 0, width, height, windowContext, 0, 0, SRCCOPY);
  // GDI may batch its drawing, so it is flushed before the bitmap's memory is read directly.
  GdiFlush();
  const auto* words = static_cast<const uint32_t*>(bits);
  // The top byte carries no colour in this format and is cleared so that comparisons see only the
  // colour.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = words[i] & 0x00ffffffu;
  // A bitmap can't be deleted while it is selected into a context, so the old one goes back first.
  SelectObject(memory, previous);
  DeleteObject(copy);
  DeleteDC(memory);
  ReleaseDC(window, windowContext);
  return pixels;
}

// Wine answers GetGuiResources with 0 (a stub), so the objects are counted by asking for every
// handle number: Wine takes a handle without its upper word as naming whatever object holds that
// slot. On Windows the system's own counts are used.
GuiObjects CountGuiObjects() {
  const HANDLE process = GetCurrentProcess();
  const GuiObjects system{static_cast<int>(GetGuiResources(process, GR_GDIOBJECTS)),
                          static_cast<int>(GetGuiResources(process, GR_USEROBJECTS))};
  if (system.gdi > 0 || system.user > 0) return system;
  GuiObjects counted{0, 0};
  const DWORD self = GetCurrentProcessId();
  for (UINT_PTR slot = 0x20; slot < 0x10000; ++slot) {
    if (GetObjectType(reinterpret_cast<HGDIOBJ>(slot))) ++counted.gdi;
  }
  for (UINT_PTR slot = 0x20; slot < 0x10000; slot += 2) {
    HWND window = reinterpret_cast<HWND>(slot);
    DWORD owner = 0;
    // Window handles are shared between processes, so a window counts only if this process owns
    // it.
    if (IsWindow(window) && GetWindowThreadProcessId(window, &owner) && owner == self) ++counted.user;
    else if (IsMenu(reinterpret_cast<HMENU>(slot))) ++counted.user;
  }
  return counted;
}

MenuDriver::MenuDriver(DWORD uiThread, int choice) : mThread([this, uiThread, choice] { Drive(uiThread, choice); }) {}

// Waits for the thread, which uses this object's members until it ends. If no menu appears, that
// takes about ten seconds.
MenuDriver::~MenuDriver() { mThread.join(); }

// Empty until the thread has read the menu; the lock is held for the whole reading, so a partial
// list is never returned.
std::vector<ShownMenuItem> MenuDriver::Items() const {
  std::lock_guard<std::mutex> hold(mMutex);
  return mItems;
}

POINT MenuDriver::Origin() const {
  std::lock_guard<std::mutex> hold(mMutex);
  return mOrigin;
}

void MenuDriver::Drive(DWORD uiThread, int choice) {
  const HWND menuWindow = WaitForWindowOf(uiThread, kMenuClass);
  if (!menuWindow) return;
  const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(10);
  Sleep(50);  // let the menu finish showing before it is read
  // The menu's own thread answers this while it runs the menu loop, and the call blocks until it
  // does.
  auto* menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
  {
    std::lock_guard<std::mutex> hold(mMutex);
    RECT place{};
    GetWindowRect(menuWindow, &place);
    mOrigin = {place.left, place.top};
    // Without a menu handle no items are recorded, and the branch below closes the window with
    // Escape.
    const int count = menu ? GetMenuItemCount(menu) : 0;
    for (int item = 0; item < count; ++item) {
      char text[64] = {};
      GetMenuStringA(menu, static_cast<UINT>(item), text, sizeof(text), MF_BYPOSITION);
      const bool ticked = (GetMenuState(menu, static_cast<UINT>(item), MF_BYPOSITION) & MF_CHECKED) != 0;
      mItems.push_back({text, ticked});
    }
  }
  // A negative choice dismisses the menu without choosing anything.
  if (choice >= 0 && menu) {
    // One key at a time, each time waiting for the highlight to settle before the next.
    while (HighlightedItem(menu) != choice && Clock::now() < giveUp) {
      const int before = HighlightedItem(menu);
      // With nothing highlighted (-1) and choice 2, three presses pass through 0 and 1 to 2 when
      // all three items can be highlighted. Return is then posted.
      PostMessageA(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
      while (HighlightedItem(menu) == before && Clock::now() < giveUp) Sleep(10);
      Sleep(20);
    }
    PostMessageA(menuWindow, WM_KEYDOWN, VK_RETURN, 0);
  } else {
    PostMessageA(menuWindow, WM_KEYDOWN, VK_ESCAPE, 0);
  }
  while (IsWindow(menuWindow) && IsWindowVisible(menuWindow) && Clock::now() < giveUp) Sleep(10);
}

// The command is the identifier of the button to press, such as IDOK. It is posted as WM_COMMAND,
// as if that button had been clicked.
DialogAnswerer::DialogAnswerer(DWORD uiThread, int command)
    : mThread([this, uiThread, command] {
        const HWND dialog = WaitForWindowOf(uiThread, kDialogClass);
        if (!dialog) return;
        {
          // Title and owner are read before the answer is posted, since the dialog may be gone
          // right after it.
          std::lock_guard<std::mutex> hold(mMutex);
          char title[128] = {};
          GetWindowTextA(dialog, title, sizeof(title));
          mTitle = title;
          mOwner = GetWindow(dialog, GW_OWNER);
        }
        PostMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(command), 0);
      }) {}

DialogAnswerer::~DialogAnswerer() { mThread.join(); }

// Stays empty if no dialog was found, or if the thread has not reached it yet.
std::string DialogAnswerer::Title() const {
  std::lock_guard<std::mutex> hold(mMutex);
  return mTitle;
}

HWND DialogAnswerer::Owner() const {
  std::lock_guard<std::mutex> hold(mMutex);
  return mOwner;
}
