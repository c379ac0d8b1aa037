#include "editor/IBitmapCache.h"

#include <mutex>
#include <vector>

namespace {

struct IBitmapCacheEntry {
  int resourceId;
  std::unique_ptr<IRasterBitmap> image;
};

// One list for the process, destroyed (with every image) when the library is unloaded.
struct IBitmapCacheList {
  std::mutex lock;
  std::vector<IBitmapCacheEntry> entries;
};

IBitmapCacheList& List() {
  static IBitmapCacheList list;
  return list;
}

}  // namespace

namespace IBitmapCache {

const IRasterBitmap* Find(int resourceId, const std::function<std::unique_ptr<IRasterBitmap>()>& load) {
  IBitmapCacheList& list = List();
  {
    std::lock_guard<std::mutex> hold(list.lock);
    for (const IBitmapCacheEntry& entry : list.entries) {
      if (entry.resourceId == resourceId && entry.image) return entry.image.get();
    }
  }
  // Decoded outside the lock: two instances missing at once both decode, and both entries stay.
  std::unique_ptr<IRasterBitmap> image = load();
  const IRasterBitmap* found = image.get();
  std::lock_guard<std::mutex> hold(list.lock);
  list.entries.push_back({resourceId, std::move(image)});
  return found;
}

int EntryCount() {
  IBitmapCacheList& list = List();
  std::lock_guard<std::mutex> hold(list.lock);
  return static_cast<int>(list.entries.size());
}

}  // namespace IBitmapCache
