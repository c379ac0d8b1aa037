// Must not compile: the effect and the editor core know no window layer.
#include "effect/TavroDelay.h"
#include "editor/win/IGraphicsWin.h"
