/*
 * Computes the padded size in 64-bit arithmetic before allocating, then lends the vector's memory
 * to the base class, whose row access depends on it.
 */
#include "raster/IMemoryBitmap.h"

#include <cstdint>
#include <exception>
#include <new>

std::unique_ptr<IMemoryBitmap> IMemoryBitmap::Create(int width, int height, int rowAlignment) noexcept {
  if (width < 0 || height < 0 || rowAlignment < 1) return nullptr;
  // Rounds width up to a multiple of rowAlignment: width 5 with alignment 4 gives (5 + 3) / 4 * 4
  // = 8.
  const int64_t rowSpan = (static_cast<int64_t>(width) + rowAlignment - 1) / rowAlignment * rowAlignment;
  if (rowSpan > INT32_MAX) return nullptr;
  const int64_t count = rowSpan * height;
  if (static_cast<uint64_t>(count) > SIZE_MAX / sizeof(IPixel)) return nullptr;

  std::unique_ptr<IMemoryBitmap> bitmap(new (std::nothrow) IMemoryBitmap);
  if (!bitmap) return nullptr;
  try {
    bitmap->mStorage.resize(static_cast<size_t>(count));
  } catch (const std::exception&) {  // bad_alloc or length_error: a failure, reported as null
    return nullptr;
  }
  bitmap->Attach(bitmap->mStorage.data(), width, height, static_cast<int>(rowSpan));
  return bitmap;
}
