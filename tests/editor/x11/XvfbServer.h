#pragma once

// An X server of the test's own: a virtual framebuffer started on the first free display number
// of the range the build gives the tests, and stopped by its own process id. CI has no display,
// and two test programs running at once must not share one.
#include <sys/types.h>

#include <string>

namespace x11test {

class XvfbServer {
public:
  XvfbServer() = default;
  ~XvfbServer() { Stop(); }
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  /// Starts the server on the first display number of TAVRO_TEST_DISPLAYS ("first-last", set by
  /// the build on every X11 test) that no other server holds, with one screen of 1600 x 1200 (room for two editors, one above the other) at
  /// 24 bits, and waits until it accepts connections. False, with the reason in Failure(), when no
  /// number of the range could be had.
  bool Start();

  /// Stops the server (SIGTERM, then SIGKILL if it lingers) and reaps it. Nothing when not running.
  void Stop();

  /// Stops the server's process where it is (SIGSTOP to its process id) until Resume: it answers
  /// nothing meanwhile, so a client that waits for it waits until then. Nothing when not running.
  void Pause();
  /// Lets a paused server go on (SIGCONT).
  void Resume();

  bool Running() const { return mPid > 0; }
  /// ":N", the name to hand to XOpenDisplay or to put in DISPLAY.
  const std::string& DisplayName() const { return mDisplayName; }
  const std::string& Failure() const { return mFailure; }

private:
  /// One attempt on display `number`: true when the server announced itself ready.
  bool StartOn(int number);

  pid_t mPid = -1;
  std::string mDisplayName;
  std::string mFailure;
};

/// Points DISPLAY at a server for the lifetime of the object and puts back what was there.
class DisplayEnvironment {
public:
  explicit DisplayEnvironment(const std::string& displayName);
  ~DisplayEnvironment();
  DisplayEnvironment(const DisplayEnvironment&) = delete;
  DisplayEnvironment& operator=(const DisplayEnvironment&) = delete;

private:
  bool mHadDisplay = false;
  std::string mPrevious;
};

}  // namespace x11test
