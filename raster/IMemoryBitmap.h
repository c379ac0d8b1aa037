#pragma once

#include <memory>
#include <vector>

#include "raster/IRasterBitmap.h"

/// A bitmap in ordinary memory: decoded images, the scratch bitmap, and the editor's back buffer
/// wherever the window layer needs no surface of its own. New pixels are transparent black (0).
class IMemoryBitmap final : public IRasterBitmap {
 public:
  /// A bitmap of width x height whose rows are padded to a multiple of rowAlignment pixels.
  /// Null when a size is negative, rowAlignment is not positive, or the memory cannot be had.
  /// 0 x 0 is a valid, empty bitmap.
  [[nodiscard]] static std::unique_ptr<IMemoryBitmap> Create(int width, int height,
                                                             int rowAlignment = 1) noexcept;

 private:
  IMemoryBitmap() = default;

  std::vector<IPixel> mStorage;
};
