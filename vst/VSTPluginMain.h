#pragma once

#include "vst/VstAbi.h"

/// The library's entry point: builds one new plug-in object for the given host callback and returns
/// its effect record, or null when the object cannot be built (memory ran out). Any thread: objects
/// are built one at a time under a process-wide lock. Exported with C linkage and undecorated, also
/// under the legacy name `main`.
extern "C" AEffect* VSTCALLBACK VSTPluginMain(audioMasterCallback host) noexcept;
