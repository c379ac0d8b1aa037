#pragma once

// Reading back what a window shows: its pixels as the X server holds them, in the raster layer's
// pixel word, so that they compare directly with the editor's back buffer, and written to PNG.
#include <X11/Xlib.h>

#include <memory>
#include <string>

#include "raster/IMemoryBitmap.h"

namespace x11test {

/// The pixels of `window` (its whole area) as opaque pixel words; null when the window does not
/// exist or is not viewable, or its visual is not true colour.
std::unique_ptr<IMemoryBitmap> CaptureWindow(Display* display, Window window);

/// Writes the bitmap as an 8-bit RGBA PNG file; false when it cannot be written.
bool WritePngFile(const IRasterBitmap& bitmap, const std::string& path);

}  // namespace x11test
