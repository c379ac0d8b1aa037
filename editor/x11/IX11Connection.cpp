#include "editor/x11/IX11Connection.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace {

// Process-wide: Xlib's handlers are too. The editors' connections, so that a handler knows which
// errors are ours, and the handlers that the outermost trap replaced, to hand the others on to.
struct TrapState {
  std::mutex lock;
  std::vector<IX11Connection*> connections;
  int depth = 0;
  XErrorHandler previousError = nullptr;
  XIOErrorHandler previousConnectionLost = nullptr;
};

TrapState& State() {
  static TrapState state;
  return state;
}

}  // namespace

std::unique_ptr<IX11Connection> IX11Connection::Open() noexcept {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return nullptr;
  std::unique_ptr<IX11Connection> connection(new (std::nothrow) IX11Connection(display));
  if (!connection) {
    XCloseDisplay(display);
    return nullptr;
  }
  // Xlib ends the process when a connection breaks, unless the connection's exit handler returns.
  XSetIOErrorExitHandler(display, StayAlive, connection.get());
  TrapState& state = State();
  bool known = false;
  {
    std::lock_guard<std::mutex> hold(state.lock);
    try {
      state.connections.push_back(connection.get());
      known = true;
    } catch (const std::bad_alloc&) {
    }
  }
  // Not known, its errors would reach the host's handlers: closed again (by the destructor).
  return known ? std::move(connection) : nullptr;
}

IX11Connection::~IX11Connection() {
  {
    Trap trap(*this);
    // On a broken connection this only frees the client's side; nothing is sent.
    XCloseDisplay(mDisplay);
  }
  TrapState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  auto& list = state.connections;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool IX11Connection::SyncSucceeded() noexcept {
  XSync(mDisplay, False);
  const bool succeeded = !mFailed && !mBroken;
  mFailed = false;
  return succeeded;
}

IX11Connection::Trap::Trap(IX11Connection&) noexcept {
  TrapState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  if (state.depth++ == 0) {
    state.previousError = XSetErrorHandler(OnError);
    state.previousConnectionLost = XSetIOErrorHandler(OnConnectionLost);
  }
}

IX11Connection::Trap::~Trap() {
  TrapState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  if (--state.depth == 0) {
    XSetErrorHandler(state.previousError);
    XSetIOErrorHandler(state.previousConnectionLost);
  }
}

// Xlib calls the handlers while it reads from a connection, which happens only inside Xlib calls;
// the state lock is not held then (the traps take it only to install and restore).
int IX11Connection::OnError(Display* display, XErrorEvent* error) {
  TrapState& state = State();
  XErrorHandler passOn = nullptr;
  {
    std::lock_guard<std::mutex> hold(state.lock);
    for (IX11Connection* connection : state.connections) {
      if (connection->mDisplay == display) {
        connection->mFailed = true;
        return 0;
      }
    }
    passOn = state.previousError;
  }
  return passOn ? passOn(display, error) : 0;
}

int IX11Connection::OnConnectionLost(Display* display) {
  TrapState& state = State();
  XIOErrorHandler passOn = nullptr;
  {
    std::lock_guard<std::mutex> hold(state.lock);
    for (IX11Connection* connection : state.connections) {
      if (connection->mDisplay == display) {
        connection->mBroken = true;
        return 0;
      }
    }
    passOn = state.previousConnectionLost;
  }
  return passOn ? passOn(display) : 0;
}

void IX11Connection::StayAlive(Display*, void* connection) {
  static_cast<IX11Connection*>(connection)->mBroken = true;
}
