#pragma once

#include <windows.h>

/// The editor windows' class "IPlugWndClass" of this module, registered while at least one editor
/// window uses it: shared by every editor of the process, unregistered when the last one goes, so
/// that no class with a procedure inside this library outlives it. User-interface thread only.
class IWindowClass final {
 public:
  static constexpr const char* kName = "IPlugWndClass";

  /// One more window is about to use the class; registers it when it is the first.
  static void Acquire(HINSTANCE module, WNDPROC procedure) noexcept;
  /// A window no longer uses the class; unregisters it when it was the last. A window that is still
  /// being destroyed keeps the class alive: it is then unregistered by the next Release or Settle.
  static void Release(HINSTANCE module) noexcept;
  /// Unregisters the class if no window uses it but it is still registered (see Release).
  static void Settle(HINSTANCE module) noexcept;
  /// How many editor windows use the class now.
  static int Users() noexcept;
};
