// The window layer of the editor's test programs.

#include "RecordingGraphics.h"
#include "editor/IPlatformEditor.h"

std::unique_ptr<IGraphics> CreatePlatformEditor(IPlugBase& plugin, int width, int height, int frameRate) {
  return std::make_unique<RecordingGraphics>(plugin, width, height, frameRate);
}
