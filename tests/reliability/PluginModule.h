#pragma once
// The built plug-in module, loaded the way a host loads it: by file path, through its exported
// entry point. The reliability tests, the fuzz targets and the soak program reach the effect only
// through this entry point and the effect record it returns.

#include "vst/VstAbi.h"

using PluginEntryPoint = AEffect*(VSTCALLBACK*)(audioMasterCallback host);

/// The module's VSTPluginMain. The module is loaded on the first call (any thread; later calls
/// return at once) and stays loaded until the process ends. A module that cannot be loaded ends
/// the process with a message: nothing can be tested without it.
PluginEntryPoint LoadedEntryPoint();

/// The path of the module the build made, for messages.
const char* PluginModulePath();
