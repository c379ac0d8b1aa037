#pragma once

#include <X11/Xlib.h>

#include "raster/IBlit.h"
#include "raster/IRasterBitmap.h"

/// The depth of the windows the X11 layer draws in; their visual's pixels are the raster layer's
/// words (red, green and blue in the low three bytes).
constexpr int kX11PictureDepth = 24;

/// The screen's true-colour visual of kX11PictureDepth whose channel masks match the pixel word;
/// null when it has none.
Visual* MatchingX11Visual(Display* display, int screen) noexcept;

/// Copies `area` of the bitmap to the same place in `window` (of a matching visual), clipped to the
/// bitmap; without conversion. Sent, not waited for.
void PutBitmap(Display* display, Window window, GC context, Visual* visual, const IRasterBitmap& bitmap,
               IPixelRect area) noexcept;
