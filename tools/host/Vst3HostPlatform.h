#pragma once
// Where the host differs between Linux and Windows in hosting a VST 3 bundle: the folder of the
// bundle that holds this platform's binary, the module's entry and exit functions, the kind of
// window an editor is embedded in, and the readiness of a descriptor the plug-in watches.
// Vst3HostPlatformPosix.cpp and Vst3HostPlatformWin.cpp implement it.

#include <string>

#include "PluginLibrary.h"

/// The binary's path inside a bundle folder: Contents/<architecture>-<platform>/<bundle's stem> and
/// the platform's ending.
std::string Vst3BinaryInBundle(const std::string& bundle);

/// Calls the module's entry function (ModuleEntry on Linux, InitDll on Windows), which hosts call
/// before asking for the factory; false when the module refuses. A module without one is entered.
bool EnterVst3Module(const PluginLibrary& library);
/// Calls the module's exit function, after its factory and every object made from it are released.
void LeaveVst3Module(const PluginLibrary& library);

/// The platform type of the host's windows, as a view's attached() takes it.
const char* Vst3WindowType();

/// True when the descriptor has something to read, without waiting.
bool Vst3DescriptorReady(int descriptor);
