// A plug-in whose entry point gives the host no effect record.
#include "vst/VstAbi.h"

extern "C" AEffect* VSTCALLBACK VSTPluginMain(audioMasterCallback) { return nullptr; }
