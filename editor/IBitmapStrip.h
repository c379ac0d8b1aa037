#pragma once

#include <cstdint>

#include "editor/IRectangle.h"
#include "raster/IRasterBitmap.h"

/// A bitmap holding one or more frames of equal size: stacked from top to bottom, or side by side
/// from left to right. The strip does not own its image: images belong to the process-wide bitmap
/// cache and outlive every editor. A strip whose bitmap is missing has no image and size 0 x 0.
struct IBitmapStrip {
  const IRasterBitmap* image = nullptr;
  int32_t width = 0;   ///< pixels of the whole image
  int32_t height = 0;  ///< pixels of the whole image
  int32_t frameCount = 1;  ///< at least 1
  bool framesSideBySide = false;

  /// Pixels of one frame: the strip's size, divided by the frame count along the stacking direction
  /// (integer division).
  int32_t FrameWidth() const noexcept { return framesSideBySide ? width / FrameDivisor() : width; }
  int32_t FrameHeight() const noexcept { return framesSideBySide ? height : height / FrameDivisor(); }
  /// The rectangle of one frame placed at (x, y): where a control showing this strip draws.
  IRectangle FrameAt(int x, int y) const noexcept { return {x, y, x + FrameWidth(), y + FrameHeight()}; }

private:
  int32_t FrameDivisor() const noexcept { return frameCount > 1 ? frameCount : 1; }
};
