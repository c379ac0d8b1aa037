#include "XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#ifndef TAVRO_TEST_DISPLAYS
#error "the build names the display numbers the X11 tests may use (TAVRO_TEST_DISPLAYS)"
#endif

namespace x11test {
namespace {

using Clock = std::chrono::steady_clock;

// A loaded machine may take a while to start a server; one that never announces itself is given up.
constexpr auto kStartTimeout = std::chrono::seconds(20);
constexpr auto kStopTimeout = std::chrono::seconds(5);

bool ParseRange(const char* text, int* first, int* last) {
  return std::sscanf(text, "%d-%d", first, last) == 2 && *first >= 0 && *first <= *last;
}

// Waits for the child to exit by itself, up to `timeout`; true when it was reaped.
bool Reap(pid_t pid, Clock::duration timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    const pid_t done = waitpid(pid, nullptr, WNOHANG);
    if (done == pid || done < 0) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

bool XvfbServer::Start() {
  Stop();
  int first = 0;
  int last = 0;
  if (!ParseRange(TAVRO_TEST_DISPLAYS, &first, &last)) {
    mFailure = "TAVRO_TEST_DISPLAYS is not a range first-last";
    return false;
  }
  for (int number = first; number <= last; ++number) {
    if (StartOn(number)) return true;
  }
  mFailure = "no free display in " TAVRO_TEST_DISPLAYS;
  return false;
}

bool XvfbServer::StartOn(int number) {
  int ready[2];
  if (pipe2(ready, O_CLOEXEC) != 0) return false;
  // Everything the child needs is made before the fork: after it only async-signal-safe calls.
  std::string display = ":";
  display += std::to_string(number);
  const std::string readyFd = std::to_string(ready[1]);
  // -noreset: by default the server resets whenever its last client leaves, and a test that connects
  // during the reset (between two tests, sooner on a loaded machine) has its connection refused.
  const char* argv[] = {"Xvfb", display.c_str(), "-screen", "0", "1600x1200x24", "-nolisten", "tcp", "-noreset",
                        "-displayfd", readyFd.c_str(), nullptr};
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    // A test that crashes takes its server with it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    fcntl(ready[1], F_SETFD, 0);  // the one descriptor the server inherits
    execvp("Xvfb", const_cast<char* const*>(argv));
    _exit(127);
  }
  close(ready[1]);
  if (pid < 0) {
    close(ready[0]);
    return false;
  }

  // The server writes its display number once it accepts connections; end of file means it gave up
  // (most often: another server holds that number).
  std::string announced;
  const auto deadline = Clock::now() + kStartTimeout;
  while (announced.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd wait{ready[0], POLLIN, 0};
    if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0) break;
    char bytes[16];
    const ssize_t got = read(ready[0], bytes, sizeof bytes);
    if (got <= 0) break;
    announced.append(bytes, static_cast<size_t>(got));
  }
  close(ready[0]);
  if (announced != std::to_string(number) + "\n") {
    kill(pid, SIGKILL);
    Reap(pid, kStopTimeout);
    return false;
  }
  mPid = pid;
  mDisplayName = display;
  return true;
}

void XvfbServer::Pause() {
  if (mPid > 0) kill(mPid, SIGSTOP);
}

void XvfbServer::Resume() {
  if (mPid > 0) kill(mPid, SIGCONT);
}

void XvfbServer::Stop() {
  if (mPid <= 0) return;
  kill(mPid, SIGTERM);
  // A paused server takes the signal only once it goes on.
  kill(mPid, SIGCONT);
  if (!Reap(mPid, kStopTimeout)) {
    kill(mPid, SIGKILL);
    Reap(mPid, kStopTimeout);
  }
  mPid = -1;
  mDisplayName.clear();
}

DisplayEnvironment::DisplayEnvironment(const std::string& displayName) {
  if (const char* previous = std::getenv("DISPLAY")) {
    mHadDisplay = true;
    mPrevious = previous;
  }
  setenv("DISPLAY", displayName.c_str(), 1);
}

DisplayEnvironment::~DisplayEnvironment() {
  if (mHadDisplay) {
    setenv("DISPLAY", mPrevious.c_str(), 1);
  } else {
    unsetenv("DISPLAY");
  }
}

}  // namespace x11test
