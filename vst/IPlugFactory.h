#pragma once

#include "vst/VstAbi.h"

class IPlugVST;

/// Builds the plug-in object of this library for the given host callback: the VST 2 adapter made
/// with the library's effect identity, carrying the effect (core/IEffectFactory.h). The entry point
/// calls it with the process-wide construction lock held. May throw std::bad_alloc when memory
/// runs out (the entry point catches it).
IPlugVST* CreatePlugin(audioMasterCallback host);
