#pragma once
// A plug-in that crashes inside the host takes the process with it. The guard turns that into one
// clear line on the error stream (ending any progress line first) and a distinct exit status,
// instead of a half-drawn line or a debugger prompt. CrashGuardPosix.cpp and CrashGuardWin.cpp
// hold the two ways of catching the crash.

/// The exit status after a crash inside the plug-in.
inline constexpr int kCrashExitStatus = 3;

/// Installs the guard for the rest of the process. Calling it again is harmless.
void InstallCrashGuard();
