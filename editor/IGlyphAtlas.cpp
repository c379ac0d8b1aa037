/*
 * Turns text into pixels from one image of glyph cells. The constructor accepts only an image of
 * the exact size and copies the advances out of its bottom row. TextWidth and Draw step by those
 * same advances, so measured and drawn widths agree.
 */
#include "editor/IGlyphAtlas.h"

#include "raster/IBlit.h"

IGlyphAtlas::IGlyphAtlas(const IRasterBitmap* image, int scaleIndex) noexcept {
  if (scaleIndex < 0 || scaleIndex >= static_cast<int>(std::size(kScaleMetrics))) return;
  const IGlyphMetrics& metrics = kScaleMetrics[scaleIndex];
  if (!image || image->Width() != kColumns * metrics.cell || image->Height() != kRows * metrics.cell + 1) return;
  // At scale 1 the six glyph rows fill pixel rows 0 to 95, so the advances lie in row 96.
  const IPixel* advances = image->Row(kRows * metrics.cell);
  for (int i = 0; i < kGlyphCount; ++i) mAdvances[i] = static_cast<int>((advances[i] >> 16) & 0xff);
  mMetrics = metrics;
  mImage = image;
}

int IGlyphAtlas::GlyphIndex(char c) noexcept {
  const int code = static_cast<unsigned char>(c);
  // The result stays within 0..94, so callers index mAdvances unchecked; '?' itself gives 31.
  return (code >= kFirst && code <= kLast ? code : '?') - kFirst;
}

int IGlyphAtlas::TextWidth(std::string_view text) const noexcept {
  if (!mImage) return 0;
  int width = 0;
  for (char c : text) width += mAdvances[GlyphIndex(c)];
  return width;
}

void IGlyphAtlas::Draw(IRasterBitmap& destination, const IRectangle& clip, int x, int baseline,
                       std::string_view text, IPixel colour) const noexcept {
  if (!mImage) return;
  const int cellSize = mMetrics.cell;
  for (char c : text) {
    const int glyph = GlyphIndex(c);
    const IRectangle cell{x - mMetrics.penX, baseline - mMetrics.penY, x - mMetrics.penX + cellSize,
                          baseline - mMetrics.penY + cellSize};
    const IRectangle shown = Intersection(cell, clip);
    if (shown.Width() > 0 && shown.Height() > 0) {
      // 'A' is glyph 33, column 1 of row 2: at cell size 16 its source starts at (16, 32), or (19,
      // 32) when the clip cuts 3 pixels off the left.
      const int sourceX = (glyph % kColumns) * cellSize + shown.left - cell.left;
      const int sourceY = (glyph / kColumns) * cellSize + shown.top - cell.top;
      PaintThroughMask(destination, *mImage, shown.left, shown.top,
                       IPixelRect{sourceX, sourceY, sourceX + shown.Width(), sourceY + shown.Height()}, colour);
    }
    // Clipped glyphs advance the pen too, keeping later ones in place.
    x += mAdvances[glyph];
  }
}

int IGlyphAtlas::CentredBaseline(const IRectangle& box, const IGlyphMetrics& metrics) noexcept {
  // Top 10, height 20 and capitals of 8 give 24, leaving 6 pixels above and below.
  return box.top + (box.Height() + metrics.capHeight) / 2;
}
