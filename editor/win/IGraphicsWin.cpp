// The window's life: opening inside the host's window, closing, presenting the back buffer,
// resizing, pointer hiding and message boxes.

#include "editor/win/IGraphicsWin.h"

#include <utility>

#include "core/IModuleHandle.h"
#include "core/IPlugBase.h"
#include "editor/IPlatformEditor.h"
#include "editor/win/IDibSectionBitmap.h"
#include "editor/win/IWindowClass.h"

namespace {

RECT NativeRect(const IRectangle& rectangle) {
  return RECT{rectangle.left, rectangle.top, rectangle.right, rectangle.bottom};
}

SIZE OuterSize(HWND window) {
  RECT outer{};
  GetWindowRect(window, &outer);
  return SIZE{outer.right - outer.left, outer.bottom - outer.top};
}

// A child window that is not an MDI child: a frame that grows with the editor.
bool IsPlainChild(HWND window) {
  return window && (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) && !(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_MDICHILD);
}

void Grow(HWND window, SIZE outer, int dw, int dh) {
  SetWindowPos(window, nullptr, 0, 0, outer.cx + dw, outer.cy + dh, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

// The dots per inch of 100 %.
constexpr int kStandardDpi = 96;

// The dots per inch of the monitor the window is on: GetDpiForWindow where user32 has it (looked
// up at run time, since older systems lack it), else the window's device context's LOGPIXELSX,
// which is the system's. The standard DPI when neither answers.
int WindowDpi(HWND window) {
  using DpiForWindow = UINT(WINAPI*)(HWND);
  if (const HMODULE user32 = GetModuleHandleA("user32.dll")) {
    const auto dpiForWindow =
        reinterpret_cast<DpiForWindow>(reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")));
    const UINT dpi = dpiForWindow ? dpiForWindow(window) : 0;
    if (dpi > 0) return static_cast<int>(dpi);
  }
  HDC context = GetDC(window);
  const int dpi = context ? GetDeviceCaps(context, LOGPIXELSX) : 0;
  if (context) ReleaseDC(window, context);
  return dpi > 0 ? dpi : kStandardDpi;
}

}  // namespace

std::unique_ptr<IGraphics> CreatePlatformEditor(IPlugBase& plugin, int width, int height, int frameRate) {
  return std::make_unique<IGraphicsWin>(plugin, width, height, frameRate);
}

IGraphicsWin::IGraphicsWin(IPlugBase& plugin, int width, int height, int frameRate)
    : IGraphics(plugin, width, height, frameRate), mModuleHandle(static_cast<HINSTANCE>(ModuleHandle())) {
  // A program that links the editor itself rather than loading the DLL is its own module.
  if (!mModuleHandle) mModuleHandle = GetModuleHandleA(nullptr);
}

IGraphicsWin::~IGraphicsWin() {
  CloseEditorWindow();
  mCustomColours.reset();
  IWindowClass::Settle(mModuleHandle);
}

void* IGraphicsWin::OpenEditorWindow(void* parentWindow) {
  const HWND host = static_cast<HWND>(parentWindow);
  TakeRememberedScale();
  // A monitor at other than 100 % says the scale as a host would; at 100 % the user's choice holds.
  const int dpi = WindowDpi(host);
  if (dpi != kStandardDpi) SetContentScale(static_cast<double>(dpi) / kStandardDpi);
  POINT place{0, 0};
  SIZE size{Width(), Height()};
  mHostParentWindow = host;
  if (mEditorWindow) {
    // The old window's place in the host's client area: from screen coordinates, so that a host
    // window with a caption or border does not move the editor on every opening.
    RECT old{};
    GetWindowRect(mEditorWindow, &old);
    place = POINT{old.left, old.top};
    ScreenToClient(host, &place);
    size = SIZE{old.right - old.left, old.bottom - old.top};
    CloseEditorWindow();
  }
  IWindowClass::Acquire(mModuleHandle, EditorWindowProcedure);
  mEditorWindow = CreateWindowExA(0, IWindowClass::kName, "IPlug", WS_CHILD | WS_VISIBLE, place.x, place.y, size.cx,
                                  size.cy, host, nullptr, mModuleHandle, this);
  if (!mEditorWindow) {
    IWindowClass::Release(mModuleHandle);
    return nullptr;
  }
  for (int position = 0; position < ControlCount(); ++position) Control(position)->MarkChanged(false);
  return mEditorWindow;
}

void IGraphicsWin::CloseEditorWindow() {
  if (!mEditorWindow) return;
  if (mEntryWindow) EndTextEntry();
  const HWND window = std::exchange(mEditorWindow, nullptr);
  // Should the window outlive this call (a host closing from another thread than the window's),
  // its messages no longer reach this editor.
  SetWindowLongPtrA(window, GWLP_USERDATA, 0);
  DestroyWindow(window);
  IWindowClass::Release(mModuleHandle);
  FreeSurfaces();
}

void IGraphicsWin::WindowLost() {
  // The host destroyed its own window, and ours with it: the edit box has already gone.
  if (mEntryWindow) ForgetTextEntry();
  SetWindowLongPtrA(std::exchange(mEditorWindow, nullptr), GWLP_USERDATA, 0);
  IWindowClass::Release(mModuleHandle);
  FreeSurfaces();
}

LRESULT IGraphicsWin::Created(HWND window, LPARAM lParam) {
  const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
  const auto* editor = static_cast<const IGraphicsWin*>(creation->lpCreateParams);
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  SetTimer(window, kRedrawTimer, static_cast<UINT>(editor->TickPeriodMilliseconds()), nullptr);
  SetFocus(window);
  return 0;
}

bool IGraphicsWin::PresentRegion(const IRectangle& region) {
  const HWND window = static_cast<HWND>(NativeWindow());
  if (!window) return false;
  PAINTSTRUCT paint;
  HDC screen = BeginPaint(window, &paint);
  const auto* surface = dynamic_cast<const IDibSectionBitmap*>(BackBuffer());
  if (screen && surface) {
    BitBlt(screen, region.left, region.top, region.Width(), region.Height(), surface->DeviceContext(), region.left,
           region.top, SRCCOPY);
  }
  EndPaint(window, &paint);
  return true;
}

std::unique_ptr<IRasterBitmap> IGraphicsWin::CreateBackBuffer(int width, int height) {
  return IDibSectionBitmap::Create(width, height);
}

void IGraphicsWin::ChangeSize(int width, int height) {
  if (width == Width() && height == Height()) return;
  // The control typed for goes with the old size.
  if (mEntryWindow) EndTextEntry();
  const int dw = width - Width();
  const int dh = height - Height();
  IGraphics::ChangeSize(width, height);
  if (!mEditorWindow) return;
  const SIZE editorSize = OuterSize(mEditorWindow);
  HWND parent = nullptr;
  HWND grandparent = nullptr;
  SIZE parentSize{};
  SIZE grandparentSize{};
  if (IsPlainChild(mEditorWindow)) {
    parent = GetParent(mEditorWindow);
    parentSize = OuterSize(parent);
    if (IsPlainChild(parent)) {
      grandparent = GetParent(parent);
      grandparentSize = OuterSize(grandparent);
    }
  }
  Grow(mEditorWindow, editorSize, dw, dh);
  const int kind = Plugin().InterfaceKind();
  if (kind != 1 && kind != 3) {
    if (parent) Grow(parent, parentSize, dw, dh);
    if (grandparent) Grow(grandparent, grandparentSize, dw, dh);
  }
  const RECT whole = NativeRect(IRectangle{0, 0, Width(), Height()});
  InvalidateRect(mEditorWindow, &whole, FALSE);
}

void IGraphicsWin::RepaintWindow() {
  if (!mEditorWindow) return;
  const RECT whole = NativeRect(IRectangle{0, 0, Width(), Height()});
  InvalidateRect(mEditorWindow, &whole, FALSE);
  UpdateWindow(mEditorWindow);
}

void IGraphicsWin::HidePointer() {
  if (mPointerHidden) return;
  POINT place{};
  GetCursorPos(&place);
  mHiddenPointerX = place.x;
  mHiddenPointerY = place.y;
  ShowCursor(FALSE);
  mPointerHidden = true;
}

void IGraphicsWin::RestorePointer() {
  if (!mPointerHidden) return;
  SetCursorPos(mHiddenPointerX, mHiddenPointerY);
  ShowCursor(TRUE);
  mPointerHidden = false;
}

int IGraphicsWin::ShowAlert(const char* text, const char* caption, int kind) {
  if (!mHostTopWindow && mHostParentWindow) {
    HWND top = mHostParentWindow;
    while (HWND parent = GetParent(top)) top = parent;
    mHostTopWindow = top;
  }
  return MessageBoxA(mHostTopWindow, text, caption, static_cast<UINT>(kind));
}
