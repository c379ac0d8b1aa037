#include "editor/x11/IGraphicsX11.h"

#include <cstdint>
#include <utility>

#include "editor/IPlatformEditor.h"
#include "editor/x11/IX11Buttons.h"

namespace {

using Clock = std::chrono::steady_clock;

Window WindowFrom(void* handle) { return static_cast<Window>(reinterpret_cast<std::uintptr_t>(handle)); }

unsigned MaskOf(unsigned button) {
  switch (button) {
    case x11buttons::kLeft: return Button1Mask;
    case x11buttons::kMiddle: return Button2Mask;
    case x11buttons::kRight: return Button3Mask;
    default: return 0;
  }
}

// The buttons and modifiers held, from an event's state (which X11 gives as it was before the
// event), as the Windows layer reads them from a message's key flags (as they are after it).
IMouseKeys KeysFrom(unsigned state) {
  IMouseKeys keys;
  keys.left = (state & Button1Mask) != 0;
  keys.right = (state & Button3Mask) != 0;
  keys.shift = (state & ShiftMask) != 0;
  keys.control = (state & ControlMask) != 0;
  keys.alt = (state & Mod1Mask) != 0;
  return keys;
}

IRectangle RectangleOf(const XExposeEvent& exposure) {
  return {exposure.x, exposure.y, exposure.x + exposure.width, exposure.y + exposure.height};
}

// Holds the tick's flag for one call, unless another call holds it.
class TickGuard final {
 public:
  explicit TickGuard(std::atomic_flag& flag) noexcept
      : mFlag(flag), mHeld(!flag.test_and_set(std::memory_order_acquire)) {}
  ~TickGuard() {
    if (mHeld) mFlag.clear(std::memory_order_release);
  }
  TickGuard(const TickGuard&) = delete;
  TickGuard& operator=(const TickGuard&) = delete;
  bool Held() const noexcept { return mHeld; }

 private:
  std::atomic_flag& mFlag;
  bool mHeld;
};

}  // namespace

std::unique_ptr<IGraphics> CreatePlatformEditor(IPlugBase& plugin, int width, int height, int frameRate) {
  return std::make_unique<IGraphicsX11>(plugin, width, height, frameRate);
}

IGraphicsX11::IGraphicsX11(IPlugBase& plugin, int width, int height, int frameRate)
    : IGraphics(plugin, width, height, frameRate) {}

IGraphicsX11::~IGraphicsX11() {
  DropPopupMenu();
  CloseEditorWindow();
}

// ---- Opening and closing ----

void* IGraphicsX11::OpenEditorWindow(void* parentWindow) {
  TakeRememberedScale();
  IX11WindowPlace place{0, 0, Width(), Height()};
  if (mWindow) {
    IX11Connection::Trap trap(*mConnection);
    IX11WindowPlace old{};
    if (mWindow->CurrentPlace(&old)) place = old;
  }
  CloseEditorWindow();
  const Window parent = WindowFrom(parentWindow);
  if (parent == 0) return nullptr;
  mConnection = IX11Connection::Open();
  if (!mConnection) return nullptr;
  {
    IX11Connection::Trap trap(*mConnection);
    mWindow = IX11ChildWindow::Create(*mConnection, parent, place);
  }
  if (!mWindow) {
    mConnection.reset();
    return nullptr;
  }
  for (int i = 0; i < ControlCount(); ++i) Control(i)->MarkChanged(false);
  mClicks.Forget();
  mCaptured = false;
  mExposed = IRectangle{};
  // Painted at once, and waited for, so that the editor shows before the host's first idle call
  // (and in a picture the host takes right away); later changes wait for the ticks.
  mLastTick = Clock::now();
  {
    IX11Connection::Trap trap(*mConnection);
    RepaintRegion(IRectangle{0, 0, Width(), Height()});
    XSync(mConnection->Handle(), False);
  }
  return NativeWindow();
}

void IGraphicsX11::CloseEditorWindow() {
  if (!mConnection) return;
  const bool menuWasOpen = mMenu != nullptr;
  {
    IX11Connection::Trap trap(*mConnection);
    EndTextEntry();
    mMenu.reset();
    mWindow.reset();
  }
  mConnection.reset();
  mCaptured = false;
  FreeSurfaces();
  // Last, when nothing of the window is left: the plugin and the host hear of it, and the host
  // may even open the editor again from there.
  if (menuWasOpen) ReportMenuClosed(-1);
}

void* IGraphicsX11::NativeWindow() {
  return mWindow ? reinterpret_cast<void*>(static_cast<std::uintptr_t>(mWindow->Id())) : nullptr;
}

// The server went away, or the host destroyed the window with its own: the editor closes without
// a word; opening it again starts afresh.
void IGraphicsX11::WindowLost() { CloseEditorWindow(); }

int IGraphicsX11::EditorConnectionDescriptor() const {
  return mConnection ? ConnectionNumber(mConnection->Handle()) : -1;
}

bool IGraphicsX11::WindowUsable() const { return mWindow && !mWindow->Destroyed() && !mConnection->Broken(); }

// ---- The tick ----

void IGraphicsX11::ServeEditorWindow() {
  const TickGuard tick(mServing);
  if (!tick.Held() || !mWindow) return;
  {
    IX11Connection::Trap trap(*mConnection);
    ServeEvents();
    if (mMenu && WindowUsable()) ServeMenu();
    if (WindowUsable()) {
      ServeRedraw(TickDue());
      XFlush(mConnection->Handle());
    }
  }
  if (mWindow && !WindowUsable()) WindowLost();
}

void IGraphicsX11::ServeEvents() {
  XEvent event;
  // Only the events already come: XPending reads what the server has sent without waiting for
  // more. Each event may run a control's code and the plugin's, which can end with the window.
  while (WindowUsable() && XPending(mConnection->Handle())) {
    XNextEvent(mConnection->Handle(), &event);
    if (mMenu) {
      ServeEventDuringMenu(event);
    } else {
      ServeEvent(event);
    }
  }
}

void IGraphicsX11::ServeEvent(const XEvent& event) {
  if (event.xany.window != mWindow->Id()) return;
  if (mEntry && ServeEventDuringEntry(event)) return;
  switch (event.type) {
    case Expose: NoteExposure(event.xexpose); break;
    case ButtonPress: PressButton(event.xbutton); break;
    case ButtonRelease: ReleaseButton(event.xbutton); break;
    case MotionNotify: MovePointer(event.xmotion); break;
    case LeaveNotify: PointerLeft(); break;
    case DestroyNotify: mWindow->MarkDestroyed(); break;
    default: break;
  }
}

bool IGraphicsX11::TickDue() {
  const Clock::time_point now = Clock::now();
  if (now - mLastTick < std::chrono::milliseconds(TickPeriodMilliseconds())) return false;
  mLastTick = now;
  return true;
}

// What was exposed is repainted on every idle call; what the controls marked, on a tick.
void IGraphicsX11::ServeRedraw(bool tick) {
  IRectangle area = mExposed;
  IRectangle dirty;
  if (tick && GatherDirtyArea(dirty)) area = Union(area, dirty);
  mExposed = IRectangle{};
  if (!area.Empty()) RepaintRegion(area);
}

void IGraphicsX11::NoteExposure(const XExposeEvent& exposure) { mExposed = Union(mExposed, RectangleOf(exposure)); }

bool IGraphicsX11::PresentRegion(const IRectangle& region) {
  if (!mWindow || !BackBuffer()) return false;
  mWindow->Present(*BackBuffer(), IPixelRect{region.left, region.top, region.right, region.bottom});
  return true;
}

// ---- Pointer ----

void IGraphicsX11::PressButton(const XButtonEvent& press) {
  const IMouseKeys held = KeysFrom(press.state);
  if (x11buttons::IsWheel(press.button)) {
    WheelTurned(press.x, press.y, held, press.button == x11buttons::kWheelUp ? 1 : -1);
    return;
  }
  if (!x11buttons::IsPointerButton(press.button)) return;
  const IMouseKeys keys = KeysFrom(press.state | MaskOf(press.button));
  if (mClicks.IsDoubleClick(press.button, static_cast<uint32_t>(press.time), press.x, press.y)) {
    // As on Windows, only the left button's double click means anything; a quick second press of
    // the others is passed by, and only its release arrives.
    if (press.button == x11buttons::kLeft) PointerDoubleClicked(press.x, press.y, keys);
    return;
  }
  // The editor holds the pointer until the release, so a drag goes on outside the window.
  XGrabPointer(mConnection->Handle(), mWindow->Id(), False, kPressGrabEvents, GrabModeAsync, GrabModeAsync, None,
               None, press.time);
  mCaptured = true;
  PointerPressed(press.x, press.y, keys);
  // A menu the press opened holds the pointer now, and the core has taken the press from the control.
  if (mMenu) mCaptured = false;
}

void IGraphicsX11::ReleaseButton(const XButtonEvent& release) {
  if (!x11buttons::IsPointerButton(release.button)) return;
  if (std::exchange(mPressTakenByEntry, false)) return;
  // An open menu holds the pointer: this release came before it took it, and leaves it the menu's.
  if (!mMenu) XUngrabPointer(mConnection->Handle(), release.time);
  mCaptured = false;
  PointerReleased(release.x, release.y, KeysFrom(release.state & ~MaskOf(release.button)));
}

void IGraphicsX11::MovePointer(const XMotionEvent& motion) {
  if (mCaptured) {
    PointerDragged(motion.x, motion.y, KeysFrom(motion.state));
  } else {
    PointerMoved(motion.x, motion.y);
  }
}

bool IGraphicsX11::RootOrigin(int* x, int* y) const {
  Display* display = mConnection->Handle();
  Window child = 0;
  return XTranslateCoordinates(display, mWindow->Id(), DefaultRootWindow(display), 0, 0, x, y, &child);
}

// ---- Resizing ----

void IGraphicsX11::ChangeSize(int width, int height) {
  if (mMenu) {
    IX11Connection::Trap trap(*mConnection);
    mMenu->Cancel();
    EndMenu();
  }
  IGraphics::ChangeSize(width, height);
  if (!mWindow || width <= 0 || height <= 0) return;
  IX11Connection::Trap trap(*mConnection);
  XResizeWindow(mConnection->Handle(), mWindow->Id(), static_cast<unsigned>(width), static_cast<unsigned>(height));
  mExposed = IRectangle{0, 0, width, height};
  XFlush(mConnection->Handle());
}

void IGraphicsX11::RepaintWindow() {
  if (!mWindow || !WindowUsable()) return;
  IX11Connection::Trap trap(*mConnection);
  mExposed = IRectangle{};
  RepaintRegion(IRectangle{0, 0, Width(), Height()});
  XSync(mConnection->Handle(), False);
}
