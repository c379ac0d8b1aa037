#pragma once

#include <memory>

#include "raster/IRasterBitmap.h"

/// Decodes the editor bitmap kept in the plug-in's own module under `resourceId`: a resource of type
/// "PNG" on Windows, one of the images compiled into the library elsewhere (identifiers 101 to 109).
/// `path` must have the extension "png" in any letter case (the text after its last "."); the rest of
/// the path plays no part and is never opened. Null for another extension, a missing resource, one
/// shorter than 8 bytes, or one that does not decode. Called by the window layer when the editor's
/// bitmap cache misses; any thread, touches no shared state. The caller owns the bitmap.
[[nodiscard]] std::unique_ptr<IRasterBitmap> LoadPlatformBitmap(int resourceId, const char* path) noexcept;
