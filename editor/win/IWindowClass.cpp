/*
 * Counts the users of one shared window class, which is registered on demand and unregistered once
 * the count is zero.
 */
#include "editor/win/IWindowClass.h"

namespace {

int gUsers = 0;
bool gRegistered = false;

}  // namespace

void IWindowClass::Acquire(HINSTANCE module, WNDPROC procedure) noexcept {
  // The count rises even when the class is still registered from earlier, which is then reused.
  if (gUsers++ > 0 || gRegistered) return;
  WNDCLASSA windowClass{};
  windowClass.style = CS_DBLCLKS;  // double clicks are reported
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = module;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kName;  // no background brush: every pixel comes from the back buffer
  gRegistered = RegisterClassA(&windowClass) != 0;
}

void IWindowClass::Release(HINSTANCE module) noexcept {
  if (gUsers > 0) --gUsers;
  Settle(module);
}

void IWindowClass::Settle(HINSTANCE module) noexcept {
  // A refused unregistration leaves gRegistered true, so a later call tries again.
  if (gUsers == 0 && gRegistered && UnregisterClassA(kName, module)) gRegistered = false;
}

int IWindowClass::Users() noexcept { return gUsers; }
