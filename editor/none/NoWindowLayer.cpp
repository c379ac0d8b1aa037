// The window layer of a build that opens no window (TAVRO_WINDOW_LAYER=none). It makes no editor:
// a host could show nothing of it, so the effect builds no controls and decodes no bitmaps, and its
// record announces no editor. The controls' behaviour is tested with a window layer of the tests.

#include "editor/IGraphics.h"
#include "editor/IPlatformEditor.h"

std::unique_ptr<IGraphics> CreatePlatformEditor(IPlugBase&, int, int, int) { return nullptr; }
