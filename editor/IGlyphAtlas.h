#pragma once

#include <iterator>
#include <string_view>

#include "editor/IContentScale.h"
#include "editor/IRectangle.h"
#include "raster/IRasterBitmap.h"

/// Where resources/generate_images.py puts the glyphs in the atlas of one scale, and the face's
/// measures at that scale's size, in pixels.
struct IGlyphMetrics {
  int cell;        ///< the side of each glyph's square cell
  int penX, penY;  ///< where the pen stands in its cell
  int capHeight;   ///< the face's capital and digit height, what a line is centred on
  int lineHeight;  ///< from one baseline to the next
};

/// The one face the editor writes text in: the printable ASCII characters of DejaVu Sans at
/// 11 pixels times the scale (the nearest whole size: 11, 16 and 22), as
/// resources/generate_images.py renders them into glyphs.png of each scale (resource 108 at
/// scale 1, 100 more for each larger scale). The layout is the generator's: cells of the scale's
/// metrics' cell size in rows of kColumns, character kFirst first, the pen at (penX, penY) of its
/// cell, and below the cells one row whose pixel k carries character kFirst + k's advance in its
/// red channel. Every build draws the same pixels, since nothing but these integers and the raster
/// layer's integer blend decides them.
///
/// An atlas refers to its image and never owns it (the bitmap cache does). One whose image is
/// missing or not of the generator's size for its scale measures every text as 0 pixels and draws
/// nothing. Drawing: user-interface thread; measuring: any thread.
class IGlyphAtlas final {
public:
  static constexpr int kFirst = 32;
  static constexpr int kLast = 126;
  static constexpr int kColumns = 16;
  /// Each scale's metrics, by the scale's index in kContentScales.
  static constexpr IGlyphMetrics kScaleMetrics[] = {
      {16, 2, 12, 8, 14},
      {24, 3, 18, 12, 21},
      {32, 4, 24, 16, 28},
  };
  static_assert(std::size(kScaleMetrics) >= std::size(kContentScales), "every scale has an atlas");
  /// Scale 1's metrics under their own names.
  static constexpr int kCell = kScaleMetrics[0].cell;
  static constexpr int kPenX = kScaleMetrics[0].penX;
  static constexpr int kPenY = kScaleMetrics[0].penY;
  static constexpr int kCapHeight = kScaleMetrics[0].capHeight;
  static constexpr int kLineHeight = kScaleMetrics[0].lineHeight;

  IGlyphAtlas() = default;
  /// The atlas of the scale with this index in kContentScales (0 for scale 1) drawn in image.
  explicit IGlyphAtlas(const IRasterBitmap* image, int scaleIndex = 0) noexcept;

  bool Usable() const noexcept { return mImage != nullptr; }
  /// The metrics of the atlas's scale (scale 1's when the index was out of range).
  const IGlyphMetrics& Metrics() const noexcept { return mMetrics; }
  /// The pixels the pen moves across the text. Bytes outside kFirst..kLast (control characters,
  /// the bytes of a UTF-8 sequence) count as the glyph '?', as they are drawn.
  int TextWidth(std::string_view text) const noexcept;
  /// Paints the text in colour with the pen starting at (x, baseline), clipped to clip and to the
  /// destination.
  void Draw(IRasterBitmap& destination, const IRectangle& clip, int x, int baseline, std::string_view text,
            IPixel colour) const noexcept;
  /// The baseline that centres a line's capitals vertically in the box, for an atlas of these
  /// metrics (an atlas's own are Metrics()).
  static int CentredBaseline(const IRectangle& box, const IGlyphMetrics& metrics) noexcept;

private:
  static constexpr int kGlyphCount = kLast - kFirst + 1;
  static constexpr int kRows = (kGlyphCount + kColumns - 1) / kColumns;

  static int GlyphIndex(char c) noexcept;

  const IRasterBitmap* mImage = nullptr;
  IGlyphMetrics mMetrics = kScaleMetrics[0];
  int mAdvances[kGlyphCount] = {};
};
