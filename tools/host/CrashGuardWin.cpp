#include <windows.h>

#include "CrashGuard.h"

namespace {

constexpr char kMessage[] = "\ntavro-host: the plug-in crashed; nothing was written\n";

LONG WINAPI ReportCrash(EXCEPTION_POINTERS*) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), kMessage, sizeof(kMessage) - 1, &written, nullptr);
  ExitProcess(kCrashExitStatus);
}

}  // namespace

void InstallCrashGuard() {
  // No system dialog offering to debug: the message above is the whole report.
  SetErrorMode(GetErrorMode() | SEM_NOGPFAULTERRORBOX | SEM_FAILCRITICALERRORS);
  SetUnhandledExceptionFilter(ReportCrash);
}
