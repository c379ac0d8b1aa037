#pragma once

#include <string_view>

#include "editor/IRectangle.h"
#include "raster/IRasterBitmap.h"

/// The one face the editor writes text in: the printable ASCII characters of DejaVu Sans at
/// 11 pixels, as resources/generate_images.py renders them into img/glyphs.png (resource 108).
/// The layout is the generator's: cells of kCell x kCell pixels in rows of kColumns, character
/// kFirst first, the pen at (kPenX, kPenY) of its cell, and below the cells one row whose pixel k
/// carries character kFirst + k's advance in its red channel. Every build draws the same pixels,
/// since nothing but these integers and the raster layer's integer blend decides them.
///
/// An atlas refers to its image and never owns it (the bitmap cache does). One whose image is
/// missing or not of the generator's size measures every text as 0 pixels and draws nothing.
/// Drawing: user-interface thread; measuring: any thread.
class IGlyphAtlas final {
public:
  static constexpr int kFirst = 32;
  static constexpr int kLast = 126;
  static constexpr int kCell = 16;
  static constexpr int kColumns = 16;
  static constexpr int kPenX = 2;
  static constexpr int kPenY = 12;
  /// The face's capital and digit height at this size, what a line is centred on.
  static constexpr int kCapHeight = 8;
  /// From one baseline to the next.
  static constexpr int kLineHeight = 14;

  IGlyphAtlas() = default;
  explicit IGlyphAtlas(const IRasterBitmap* image) noexcept;

  bool Usable() const noexcept { return mImage != nullptr; }
  /// The pixels the pen moves across the text. Bytes outside kFirst..kLast (control characters,
  /// the bytes of a UTF-8 sequence) count as the glyph '?', as they are drawn.
  int TextWidth(std::string_view text) const noexcept;
  /// Paints the text in colour with the pen starting at (x, baseline), clipped to clip and to the
  /// destination.
  void Draw(IRasterBitmap& destination, const IRectangle& clip, int x, int baseline, std::string_view text,
            IPixel colour) const noexcept;
  /// The baseline that centres a line's capitals vertically in the box.
  static int CentredBaseline(const IRectangle& box) noexcept;

private:
  static constexpr int kGlyphCount = kLast - kFirst + 1;
  static constexpr int kRows = (kGlyphCount + kColumns - 1) / kColumns;

  static int GlyphIndex(char c) noexcept;

  const IRasterBitmap* mImage = nullptr;
  int mAdvances[kGlyphCount] = {};
};
