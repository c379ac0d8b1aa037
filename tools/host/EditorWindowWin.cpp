/*
 * Shows the plug-in's editor in a top-level Win32 window and copies its pixels. The window
 * procedure only records a request to close, in the window's user data; Run polls that mark
 * between messages and idle calls. The window therefore outlives Run, which lets Capture read it
 * and the caller close the editor before the destructor destroys the frame. Messages are served
 * only inside Open and Run, on the calling thread.
 */
#include <windows.h>

#include <chrono>
#include <utility>

#include "EditorWindow.h"

namespace {

constexpr const char* kWindowClass = "TavroHostEditorFrame";
// There is no sizing border or maximise box, so the user cannot drag the client area away from the
// editor's size. WS_CLIPCHILDREN keeps the frame's background from being painted over the editor.
constexpr DWORD kFrameStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr auto kIdlePeriod = std::chrono::milliseconds(20);
// The window's user-data slot holds this once the user has asked to close the window.
constexpr LONG_PTR kCloseRequested = 1;

LRESULT CALLBACK FrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Closing is left to the command, which closes the editor inside first.
  if (message == WM_CLOSE) {
    SetWindowLongPtrA(window, GWLP_USERDATA, kCloseRequested);
    // Returning here matters: the default handling of WM_CLOSE destroys the window.
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterFrameClass() {
  WNDCLASSA frameClass{};
  frameClass.lpfnWndProc = FrameProcedure;
  frameClass.hInstance = GetModuleHandleA(nullptr);
  frameClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  frameClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  frameClass.lpszClassName = kWindowClass;
  // A class left by an earlier window in this process will do as well.
  return RegisterClassA(&frameClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

bool CloseRequested(HWND window) { return GetWindowLongPtrA(window, GWLP_USERDATA) == kCloseRequested; }

void ServeMessages() {
  MSG message;
  // The null window handle takes messages for every window of this thread, the plug-in's child
  // windows included.
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

}  // namespace

Result<EditorWindow> EditorWindow::Open(const std::string& title, int width, int height) {
  if (!RegisterFrameClass()) return Failure{"cannot make a window for the editor"};
  RECT frame{0, 0, width, height};
  // Grows the rectangle by caption and borders, which moves left and top below zero; the outer
  // size is therefore taken from differences.
  AdjustWindowRect(&frame, kFrameStyle, FALSE);
  HWND window = CreateWindowExA(0, kWindowClass, title.c_str(), kFrameStyle | WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  if (!window) return Failure{"cannot make a window for the editor"};
  ServeMessages();
  return EditorWindow(window, width, height);
}

// The source gives up its handle, so only one object destroys the window.
EditorWindow::EditorWindow(EditorWindow&& other) noexcept
    : mHandle(std::exchange(other.mHandle, nullptr)), mWidth(other.mWidth), mHeight(other.mHeight) {}

EditorWindow::~EditorWindow() {
  if (mHandle) DestroyWindow(static_cast<HWND>(mHandle));
}

void EditorWindow::Run(double seconds, const std::function<void()>& idle) {
  using Clock = std::chrono::steady_clock;
  const HWND window = static_cast<HWND>(mHandle);
  const Clock::time_point start = Clock::now();
  Clock::time_point nextIdle = start;
  // A destroyed window can no longer report a request to close, so its existence is tested
  // separately.
  while (!CloseRequested(window) && IsWindow(window)) {
    const Clock::time_point now = Clock::now();
    // With a limit of 0 this returns before the first idle call.
    if (seconds >= 0 && now - start >= std::chrono::duration<double>(seconds)) return;
    if (now >= nextIdle) {
      idle();
      // Counted from this round's start, so a slow idle call does not cause a burst of calls to
      // catch up.
      nextIdle = now + kIdlePeriod;
    }
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nextIdle - Clock::now()).count();
    // Sleeps until the next idle call is due or input arrives; an overdue call gives a negative
    // wait, which becomes 0.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, wait > 0 ? static_cast<DWORD>(wait) : 0, QS_ALLINPUT);
    ServeMessages();
  }
}

Result<Picture> EditorWindow::Capture() const {
  const HWND window = static_cast<HWND>(mHandle);
  // Whatever the editor has not painted yet (after --seconds 0, say) is painted now.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof(format.bmiHeader);
  format.bmiHeader.biWidth = mWidth;
  format.bmiHeader.biHeight = -mHeight;  // top-down, as the picture's rows run
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  HDC windowContext = GetDC(window);
  HDC memoryContext = windowContext ? CreateCompatibleDC(windowContext) : nullptr;
  void* bits = nullptr;
  HBITMAP copy = memoryContext ? CreateDIBSection(memoryContext, &format, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
  bool copied = false;
  Picture picture{mWidth, mHeight, {}};
  if (copy && bits) {
    HGDIOBJ previous = SelectObject(memoryContext, copy);
    copied = BitBlt(memoryContext, 0, 0, mWidth, mHeight, windowContext, 0, 0, SRCCOPY) != 0;
    // GDI may batch its drawing, so it must finish before the bitmap's memory is read directly.
    GdiFlush();
    // A bitmap cannot be deleted while it is selected into a context.
    SelectObject(memoryContext, previous);
    // The DIB's words are blue, green, red and an unused byte; the picture is opaque.
    const auto* source = static_cast<const std::uint8_t*>(bits);
    // Rows of 32-bit pixels need no padding, so one running index serves both buffers.
    picture.rgba.resize(static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight) * 4);
    for (std::size_t pixel = 0; pixel < picture.rgba.size(); pixel += 4) {
      picture.rgba[pixel] = source[pixel + 2];
      picture.rgba[pixel + 1] = source[pixel + 1];
      picture.rgba[pixel + 2] = source[pixel];
      picture.rgba[pixel + 3] = 255;
    }
  }
  // Reached on success and failure alike, releasing just what was obtained.
  if (copy) DeleteObject(copy);
  if (memoryContext) DeleteDC(memoryContext);
  if (windowContext) ReleaseDC(window, windowContext);
  if (!copied) return Failure{"cannot read the editor's window"};
  return picture;
}
