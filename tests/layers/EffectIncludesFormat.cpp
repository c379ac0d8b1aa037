// Must not compile: the effect knows no plug-in format.
#include "effect/TavroDelay.h"
#include "vst/IPlugVST.h"
