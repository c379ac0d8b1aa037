// The editor window's procedure: painting, the redraw tick, and mouse and key messages turned into
// the editor core's input.

#include <utility>

#include "editor/win/IGraphicsWin.h"
#include "editor/win/IWinInput.h"

namespace {

constexpr int kWheelStep = WHEEL_DELTA;  // one notch

RECT NativeRect(const IRectangle& rectangle) {
  return RECT{rectangle.left, rectangle.top, rectangle.right, rectangle.bottom};
}

}  // namespace

LRESULT CALLBACK IGraphicsWin::EditorWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) return Created(window, lParam);
  auto* editor = reinterpret_cast<IGraphicsWin*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!editor || editor->mEditorWindow != window) return DefWindowProcA(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    editor->WindowLost();
    return DefWindowProcA(window, message, wParam, lParam);
  }
  // While the edit box holds a regained focus the editor neither repaints nor takes input; a press
  // outside the box discards the entry.
  if (editor->mEntryWindow && editor->mEntryState == TextEntryState::Typing) {
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) {
      editor->mEntryState = TextEntryState::Discard;
      editor->mPressTakenByEntry = true;
      return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }
  return editor->HandleMessage(message, wParam, lParam);
}

LRESULT IGraphicsWin::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return 0;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_CLOSE:
      CloseEditorWindow();
      return 0;
    case WM_KEYDOWN:
      return PressKey(message, wParam, lParam);
    case WM_KEYUP:
      return ForwardKey(message, wParam, lParam);
    case WM_TIMER:
      if (wParam == kRedrawTimer) ServeRedrawTick();
      return 0;
    case WM_CTLCOLOREDIT:
      return ColourEntryBox(reinterpret_cast<HDC>(wParam));
    case WM_MOUSEMOVE:
      MovePointer(lParam, wParam);
      return 0;
    case WM_MOUSELEAVE:
      PointerLeft();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      PressButton(lParam, wParam);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      ReleaseButton(lParam, wParam);
      return 0;
    case WM_LBUTTONDBLCLK: {
      const POINT at = PointerPosition(lParam);
      PointerDoubleClicked(at.x, at.y, MouseKeysFromMessage(wParam));
      return 0;
    }
    case WM_MOUSEWHEEL:
      TurnWheel(lParam, wParam);
      return 0;
    default:
      return DefWindowProcA(mEditorWindow, message, wParam, lParam);
  }
}

void IGraphicsWin::Paint() {
  RECT update{};
  if (!GetUpdateRect(mEditorWindow, &update, FALSE)) return;
  RepaintRegion(IRectangle{update.left, update.top, update.right, update.bottom});
  // An editor without controls presents nothing; the region is still answered, or Windows would
  // ask for it again at once, for ever.
  if (mEditorWindow) ValidateRect(mEditorWindow, &update);
}

void IGraphicsWin::PressButton(LPARAM lParam, WPARAM keyFlags) {
  if (mEntryWindow) {
    SetEntryState(TextEntryState::Close);  // applied at the next tick; the press goes nowhere else
    mPressTakenByEntry = true;
    return;
  }
  SetFocus(mEditorWindow);
  SetCapture(mEditorWindow);
  const POINT at = PointerPosition(lParam);
  PointerPressed(at.x, at.y, MouseKeysFromMessage(keyFlags));
}

void IGraphicsWin::ReleaseButton(LPARAM lParam, WPARAM keyFlags) {
  ReleaseCapture();
  if (std::exchange(mPressTakenByEntry, false)) return;
  const POINT at = PointerPosition(lParam);
  PointerReleased(at.x, at.y, MouseKeysFromMessage(keyFlags));
}

void IGraphicsWin::MovePointer(LPARAM lParam, WPARAM keyFlags) {
  if (mEntryWindow) return;
  const POINT at = PointerPosition(lParam);
  if (GetCapture() == mEditorWindow) {
    PointerDragged(at.x, at.y, MouseKeysFromMessage(keyFlags));
    return;
  }
  // Windows says when the pointer leaves only to a window that asks after each move.
  TRACKMOUSEEVENT leave{sizeof(TRACKMOUSEEVENT), TME_LEAVE, mEditorWindow, 0};
  TrackMouseEvent(&leave);
  PointerMoved(at.x, at.y);
}

void IGraphicsWin::TurnWheel(LPARAM lParam, WPARAM wParam) {
  if (mEntryWindow) {
    mEntryState = TextEntryState::Discard;
    return;
  }
  const int notches = static_cast<short>(HIWORD(wParam)) / kWheelStep;  // a partial notch gives 0
  // The wheel message carries screen coordinates.
  RECT screen{};
  GetWindowRect(mEditorWindow, &screen);
  const POINT at = PointerPosition(lParam);
  WheelTurned(at.x - screen.left, at.y - screen.top, MouseKeysFromMessage(LOWORD(wParam)), notches);
}

LRESULT IGraphicsWin::PressKey(UINT message, WPARAM wParam, LPARAM lParam) {
  IKeyCode key;
  if (EditorKeyFor(wParam, &key)) {
    POINT at{};
    GetCursorPos(&at);
    ScreenToClient(mEditorWindow, &at);
    if (KeyPressed(at.x, at.y, key)) return 0;
  }
  return ForwardKey(message, wParam, lParam);
}

// Keys no control uses go to the host's top window, so that its shortcuts work while the editor
// has the focus.
LRESULT IGraphicsWin::ForwardKey(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND window = mEditorWindow;
  const HWND root = GetAncestor(window, GA_ROOT);
  if (root && root != window) SendMessageA(root, message, wParam, lParam);
  return DefWindowProcA(window, message, wParam, lParam);
}

void IGraphicsWin::ServeRedrawTick() {
  if (mEntryWindow) {
    ServeTextEntry();
    return;
  }
  RepaintDirtyArea(nullptr);
}

bool IGraphicsWin::RepaintDirtyArea(const IRectangle* spared) {
  IRectangle dirty;
  if (!GatherDirtyArea(dirty)) return false;
  const RECT area = NativeRect(dirty);
  InvalidateRect(mEditorWindow, &area, FALSE);
  if (spared) {
    const RECT keep = NativeRect(*spared);
    ValidateRect(mEditorWindow, &keep);
  }
  UpdateWindow(mEditorWindow);  // arrives as WM_PAINT at once
  return true;
}
