#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <initializer_list>

#include "CrashGuard.h"

namespace {

constexpr char kMessage[] = "\ntavro-host: the plug-in crashed; nothing was written\n";

// Only async-signal-safe calls from here on.
void ReportCrash(int) {
  ssize_t ignored = write(STDERR_FILENO, kMessage, sizeof(kMessage) - 1);
  (void)ignored;
  _exit(kCrashExitStatus);
}

}  // namespace

void InstallCrashGuard() {
  // Its own stack, so that a plug-in that overflows the stack is caught as well.
  static char alternateStack[64 * 1024];
  stack_t stack{};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof(alternateStack);
  sigaltstack(&stack, nullptr);

  struct sigaction action;
  std::memset(&action, 0, sizeof(action));
  action.sa_handler = ReportCrash;
  action.sa_flags = SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) sigaction(signal, &action, nullptr);
}
