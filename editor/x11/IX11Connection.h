#pragma once

#include <X11/Xlib.h>

#include <memory>

/// The editor's own connection to the X server that DISPLAY names. An editor inside a host shares
/// the process with the host's own connections and Xlib's process-wide error handlers, so every
/// use of the connection happens inside a Trap: while one exists, protocol errors and the loss of
/// the server on this connection are recorded here instead of being printed (or ending the
/// process, as Xlib does by default when the server goes away); other connections' errors go on to
/// the handlers that were in place. User-interface thread.
class IX11Connection final {
 public:
  /// Connects to the server that DISPLAY names; null without DISPLAY or when the server refuses.
  [[nodiscard]] static std::unique_ptr<IX11Connection> Open() noexcept;
  ~IX11Connection();
  IX11Connection(const IX11Connection&) = delete;
  IX11Connection& operator=(const IX11Connection&) = delete;

  Display* Handle() const noexcept { return mDisplay; }

  /// True once the server has gone (or the connection broke): nothing sent on it reaches anyone,
  /// and Xlib answers every call without waiting. The only thing left to do is to close it.
  bool Broken() const noexcept { return mBroken; }

  /// Waits until the server has handled every request sent so far, and tells whether any of them
  /// (since the last call) failed, or the connection broke. Must run inside a Trap.
  [[nodiscard]] bool SyncSucceeded() noexcept;

  /// Installs the recording error handlers for its lifetime (nested traps share the outermost
  /// one's). Make one before any Xlib call on the connection.
  class Trap final {
   public:
    explicit Trap(IX11Connection& connection) noexcept;
    ~Trap();
    Trap(const Trap&) = delete;
    Trap& operator=(const Trap&) = delete;
  };

 private:
  explicit IX11Connection(Display* display) noexcept : mDisplay(display) {}

  static int OnError(Display* display, XErrorEvent* error);
  static int OnConnectionLost(Display* display);
  static void StayAlive(Display* display, void* connection);

  Display* mDisplay;
  bool mFailed = false;
  bool mBroken = false;
};
