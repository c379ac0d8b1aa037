#pragma once

#include <functional>
#include <memory>

#include "raster/IRasterBitmap.h"

/// The process-wide cache of decoded editor bitmaps, shared by every editor and plugin instance: a
/// list of (resource identifier, image) in insertion order, guarded by its own lock. Entries are
/// never removed while the library is loaded; at unload every image is deleted.
namespace IBitmapCache {

/// The image cached under resourceId: the first entry with that identifier whose image exists. On a
/// miss, load() decodes it outside the lock and its result is appended, image or not, so a failed
/// load is tried again next time (and adds another entry). The image lives until the library is
/// unloaded; null when the load failed. Any thread.
const IRasterBitmap* Find(int resourceId, const std::function<std::unique_ptr<IRasterBitmap>()>& load);

/// Entries so far, failed loads included (for tests of the cache's rules).
int EntryCount();

}  // namespace IBitmapCache
