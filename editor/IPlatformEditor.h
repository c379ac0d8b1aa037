#pragma once

#include <memory>

class IGraphics;
class IPlugBase;

/// Makes the editor of this build's window layer (TAVRO_WINDOW_LAYER): each window layer library
/// defines this one function. plugin: not owned, outlives the editor; frameRate: redraw ticks per
/// second. The "none" layer's editor opens no window (OpensWindows is false). Plugin construction.
[[nodiscard]] std::unique_ptr<IGraphics> CreatePlatformEditor(IPlugBase& plugin, int width, int height,
                                                              int frameRate);
