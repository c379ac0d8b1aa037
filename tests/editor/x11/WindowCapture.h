#pragma once

// Reading back what a window shows, with the host's own picture taking, as the raster layer's
// pixel words, so that it compares directly with the editor's back buffer; and PNG files of it.
#include <memory>
#include <string>

#include "raster/IMemoryBitmap.h"

struct _XDisplay;  // Xlib's Display

namespace x11test {

/// The pixels of `window` (its whole area) as opaque pixel words; null when the window does not
/// exist or is not viewable, or its visual is not true colour.
std::unique_ptr<IMemoryBitmap> CaptureWindow(_XDisplay* display, unsigned long window);

/// Writes the bitmap as an 8-bit RGBA PNG file; false when it cannot be written.
bool WritePngFile(const IRasterBitmap& bitmap, const std::string& path);

}  // namespace x11test
