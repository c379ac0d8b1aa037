#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/IGlyphAtlas.h"
#include "raster/IBlit.h"
#include "raster/IRasterBitmap.h"

/// One item of a popup menu as the X11 layer shows it: a line of text, written with the editor's
/// glyph atlas as a native menu writes its items.
struct IMenuItemPicture {
  std::string text;
  bool ticked;      ///< a check mark beside the text
  bool selectable;  ///< false: drawn faded, never highlighted or chosen
  bool divider;     ///< a separator line; the other fields are ignored
};

/// The look and the geometry of a popup menu, apart from any window: items from the top in the
/// given order, each kItemHeight tall (a divider is kDividerHeight), inside a frame of
/// kFramePixels, with room for the tick left of each text. A menu taller than kColumnHeight (the
/// 128 programs) goes on in further columns to the right, as a native menu does, so that it fits
/// a screen. The constants are the menu's at scale 1; at the editor's scale every one of them,
/// and the tick, is that many times larger, rounded to whole pixels, and the text is written with
/// the atlas of that scale, so that the menu reads like the editor around it. Portable; the X11
/// popup draws it.
class IMenuPicture final {
 public:
  static constexpr int kFramePixels = 1;
  static constexpr int kTickColumn = 18;
  static constexpr int kRightPadding = 12;
  static constexpr int kItemHeight = 20;
  static constexpr int kDividerHeight = 7;
  static constexpr int kColumnHeight = 640;
  static constexpr IPixel kBackground = MakePixel(255, 35, 38, 45);
  static constexpr IPixel kHighlight = MakePixel(255, 70, 76, 90);
  static constexpr IPixel kFrame = MakePixel(255, 90, 96, 110);
  static constexpr IPixel kTick = MakePixel(255, 255, 164, 64);
  static constexpr IPixel kText = MakePixel(255, 232, 234, 238);
  /// The text of items that cannot be chosen: kText at about a third of its opacity.
  static constexpr IPixel kFadedText = MakePixel(89, 232, 234, 238);

  /// glyphs: the atlas the texts are measured and written with (its image must outlive the menu),
  /// the one of `scale`, the editor's scale (one of kContentScales).
  IMenuPicture(std::vector<IMenuItemPicture> items, const IGlyphAtlas& glyphs, double scale = 1.0);

  int Width() const noexcept { return mWidth; }
  int Height() const noexcept { return mHeight; }
  int ItemCount() const noexcept { return static_cast<int>(mItems.size()); }

  /// The rectangle of item `index` in the menu, frame excluded.
  IPixelRect ItemArea(int index) const noexcept;
  /// The selectable item at (x, y) of the menu, or -1.
  int SelectableItemAt(int x, int y) const noexcept;
  /// The next selectable item from `from` going by `step` (+1 down, -1 up), wrapping around; from -1
  /// going down the first one, going up the last one. -1 when none is selectable.
  int NextSelectable(int from, int step) const noexcept;

  /// Draws the whole menu into `target` (at least Width() x Height()), item `highlighted` (or none
  /// for -1) on the highlight colour.
  void Draw(IRasterBitmap& target, int highlighted) const noexcept;

 private:
  /// A length of the scale-1 menu at the menu's scale, in whole pixels.
  int Scaled(int length) const noexcept;
  int PictureHeight(const IMenuItemPicture& item) const noexcept;
  void DrawTick(IRasterBitmap& target, int left, int top) const noexcept;

  std::vector<IMenuItemPicture> mItems;
  IGlyphAtlas mGlyphs;
  double mScale;
  std::vector<int> mTops;
  std::vector<int> mColumns;      ///< each item's column
  std::vector<int> mColumnLefts;  ///< each column's left edge, and the right edge of the last
  int mWidth = 0;
  int mHeight = 0;
};
