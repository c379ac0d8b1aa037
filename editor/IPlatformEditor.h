#pragma once

#include <memory>

class IGraphics;
class IPlugBase;

/// Makes the editor of this build's window layer (TAVRO_WINDOW_LAYER): each window layer library
/// defines this one function, and the program that links the effect links one layer. plugin: not
/// owned, outlives the editor; frameRate: redraw ticks per second. Null when the layer makes no
/// editor: the "none" layer of a build that opens no window. Plugin construction.
[[nodiscard]] std::unique_ptr<IGraphics> CreatePlatformEditor(IPlugBase& plugin, int width, int height,
                                                              int frameRate);
