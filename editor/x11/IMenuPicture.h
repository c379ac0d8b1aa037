#pragma once

#include <cstdint>
#include <vector>

#include "raster/IBlit.h"
#include "raster/IRasterBitmap.h"

/// One item of a popup menu as the X11 layer shows it: a picture (a rectangle of a bitmap, such as
/// a selector's caption frame) in place of a text, since the editor draws no text.
struct IMenuItemPicture {
  const IRasterBitmap* image;  ///< not owned; none draws an empty row
  IPixelRect source;           ///< the rectangle of `image` to show
  bool ticked;                 ///< a check mark beside the picture
  bool selectable;             ///< false: drawn faded, never highlighted or chosen
  bool divider;                ///< a separator line; the other fields are ignored
};

/// The look and the geometry of a popup menu, apart from any window: items from the top in the
/// given order, each as tall as its picture (a divider is kDividerHeight), inside a frame of
/// kFramePixels, with a column for the tick on the left. Portable; the X11 popup draws it.
class IMenuPicture final {
 public:
  static constexpr int kFramePixels = 1;
  static constexpr int kTickColumn = 18;
  static constexpr int kRightPadding = 4;
  static constexpr int kDividerHeight = 7;
  static constexpr IPixel kBackground = MakePixel(255, 35, 38, 45);
  static constexpr IPixel kHighlight = MakePixel(255, 70, 76, 90);
  static constexpr IPixel kFrame = MakePixel(255, 90, 96, 110);
  static constexpr IPixel kTick = MakePixel(255, 255, 164, 64);
  /// Opacity of the pictures of items that cannot be chosen.
  static constexpr float kFadedOpacity = 0.35f;

  explicit IMenuPicture(std::vector<IMenuItemPicture> items);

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
  std::vector<IMenuItemPicture> mItems;
  std::vector<int> mTops;
  int mWidth = 0;
  int mHeight = 0;
};
