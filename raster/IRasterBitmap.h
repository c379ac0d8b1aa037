#pragma once

#include <cstddef>
#include <cstdint>

/// One pixel of every raster surface: alpha in the highest byte, then red, green, and blue in the
/// lowest byte. Alpha is straight (colours are not premultiplied); 255 is opaque.
using IPixel = uint32_t;

/// Packs four 0..255 channel values into a pixel word.
constexpr IPixel MakePixel(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
  return (alpha << 24) | (red << 16) | (green << 8) | blue;
}

/// A rectangle of pixels that the raster operations read and write. Rows run from the top down;
/// a row may be followed by padding, so step from row to row with RowSpan, never with Width.
/// Derived types decide where the pixels live: ordinary memory here, or memory that a window layer's
/// own surface shares with the screen.
class IRasterBitmap {
 public:
  virtual ~IRasterBitmap() = default;
  IRasterBitmap(const IRasterBitmap&) = delete;
  IRasterBitmap& operator=(const IRasterBitmap&) = delete;

  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  /// Pixels from the start of one row to the start of the next; at least Width.
  int RowSpan() const { return mRowSpan; }

  /// The Width pixels of row y, 0 at the top; y must lie in 0..Height-1.
  IPixel* Row(int y) { return mPixels + static_cast<ptrdiff_t>(y) * mRowSpan; }
  const IPixel* Row(int y) const { return mPixels + static_cast<ptrdiff_t>(y) * mRowSpan; }

 protected:
  IRasterBitmap() = default;
  /// Publishes the pixel memory that the derived type owns; a 0 x 0 bitmap has no memory.
  void Attach(IPixel* pixels, int width, int height, int rowSpan) {
    mPixels = pixels;
    mWidth = width;
    mHeight = height;
    mRowSpan = rowSpan;
  }

 private:
  IPixel* mPixels = nullptr;
  int mWidth = 0;
  int mHeight = 0;
  int mRowSpan = 0;
};
