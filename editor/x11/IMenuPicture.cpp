/*
 * Lays a popup menu out once, in the constructor, and from then on only reads that layout. Each
 * item gets a top and a column number, and each column a left edge. ItemArea joins these into a
 * rectangle, which both hit testing and drawing use, so what is clicked is what is seen. Keyboard
 * steps go by item order alone and ignore the geometry.
 */
#include "editor/x11/IMenuPicture.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace {

// The check mark, row by row: '#' is drawn in the tick colour.
constexpr const char* kTickMark[] = {
    "........#",
    ".......##",
    "......##.",
    "#....##..",
    "##..##...",
    ".####....",
    "..##.....",
};
constexpr int kTickWidth = 9;
constexpr int kTickHeight = static_cast<int>(std::size(kTickMark));

}  // namespace

IMenuPicture::IMenuPicture(std::vector<IMenuItemPicture> items, const IGlyphAtlas& glyphs, double scale)
    : mItems(std::move(items)), mGlyphs(glyphs), mScale(scale) {
  // Items fill a column down to kColumnHeight, then the next column begins beside it, each column
  // as wide as its widest text.
  const int frame = Scaled(kFramePixels);
  // One width per column, starting with one column so that back() is valid even for a menu without
  // items.
  std::vector<int> widest{0};
  int top = frame;
  int tallest = top;
  for (const IMenuItemPicture& item : mItems) {
    // At scale 1 the 32nd item ends at 621 + 20 = 641, just within 1 + 640, and the 33rd opens a
    // new column. The test on top keeps an item taller than a column from leaving an empty one
    // behind it.
    if (top + PictureHeight(item) > frame + Scaled(kColumnHeight) && top > frame) {
      widest.push_back(0);
      top = frame;
    }
    mTops.push_back(top);
    mColumns.push_back(static_cast<int>(widest.size()) - 1);
    top += PictureHeight(item);
    tallest = std::max(tallest, top);
    if (!item.divider) widest.back() = std::max(widest.back(), mGlyphs.TextWidth(item.text));
  }
  int left = frame;
  for (int width : widest) {
    mColumnLefts.push_back(left);
    left += Scaled(kTickColumn) + width + Scaled(kRightPadding);
  }
  // One entry more than there are columns, so that ItemArea can read column + 1 for the last
  // column too.
  mColumnLefts.push_back(left);
  mWidth = left + frame;
  mHeight = tallest + frame;
}

// Halves round away from zero: 7 at scale 1.5 is 10.5 and gives 11. Sums must add lengths already
// rounded, as the layout does, or edges drift by a pixel.
int IMenuPicture::Scaled(int length) const noexcept { return static_cast<int>(std::lround(length * mScale)); }

int IMenuPicture::PictureHeight(const IMenuItemPicture& item) const noexcept {
  return Scaled(item.divider ? kDividerHeight : kItemHeight);
}

// Each pixel of the scale-1 mark becomes a block reaching to where the next one starts, so the
// mark keeps its shape at a scale that is no whole number.
void IMenuPicture::DrawTick(IRasterBitmap& target, int left, int top) const noexcept {
  for (int row = 0; row < kTickHeight; ++row) {
    for (int column = 0; column < kTickWidth; ++column) {
      if (kTickMark[row][column] == '#') {
        // At scale 1.5 the first three columns cover 0-2, 2-3 and 3-5, without gap or overlap.
        Fill(target, {left + Scaled(column), top + Scaled(row), left + Scaled(column + 1), top + Scaled(row + 1)}, kTick);
      }
    }
  }
}

IPixelRect IMenuPicture::ItemArea(int index) const noexcept {
  if (index < 0 || index >= ItemCount()) return {0, 0, 0, 0};
  const size_t i = static_cast<size_t>(index);
  const size_t column = static_cast<size_t>(mColumns[i]);
  return {mColumnLefts[column], mTops[i], mColumnLefts[column + 1], mTops[i] + PictureHeight(mItems[i])};
}

int IMenuPicture::SelectableItemAt(int x, int y) const noexcept {
  for (int index = 0; index < ItemCount(); ++index) {
    const IPixelRect area = ItemArea(index);
    const IMenuItemPicture& item = mItems[static_cast<size_t>(index)];
    if (x >= area.left && x < area.right && y >= area.top && y < area.bottom) {
      // Areas do not overlap, so the first hit settles the answer.
      return item.selectable && !item.divider ? index : -1;
    }
  }
  return -1;
}

int IMenuPicture::NextSelectable(int from, int step) const noexcept {
  const int count = ItemCount();
  if (count == 0) return -1;
  // Starts one step outside the list, so that the first step lands on item 0 or on count - 1.
  int index = from < 0 ? (step > 0 ? -1 : count) : from;
  for (int tried = 0; tried < count; ++tried) {
    // The remainder of a negative number is negative in C++: from 0 up in 5 items, -1 + 5 gives 4.
    index = ((index + step) % count + count) % count;
    const IMenuItemPicture& item = mItems[static_cast<size_t>(index)];
    if (item.selectable && !item.divider) return index;
  }
  return -1;
}

void IMenuPicture::Draw(IRasterBitmap& target, int highlighted) const noexcept {
  const int frame = Scaled(kFramePixels);
  Fill(target, {0, 0, mWidth, mHeight}, kFrame);
  Fill(target, {frame, frame, mWidth - frame, mHeight - frame}, kBackground);
  for (int index = 0; index < ItemCount(); ++index) {
    const IMenuItemPicture& item = mItems[static_cast<size_t>(index)];
    const IPixelRect area = ItemArea(index);
    if (item.divider) {
      const int middle = (area.top + area.bottom) / 2;
      Fill(target, {area.left + Scaled(2), middle, area.right - Scaled(2), middle + Scaled(1)}, kFrame);
      continue;
    }
    // Filled before the tick and the text, which would otherwise be covered.
    if (index == highlighted) Fill(target, area, kHighlight);
    if (item.ticked) {
      DrawTick(target, area.left + (Scaled(kTickColumn) - Scaled(kTickWidth)) / 2,
               (area.top + area.bottom - Scaled(kTickHeight)) / 2);
    }
    const IRectangle box{area.left + Scaled(kTickColumn), area.top, area.right, area.bottom};
    mGlyphs.Draw(target, box, box.left, IGlyphAtlas::CentredBaseline(box, mGlyphs.Metrics()), item.text,
                 item.selectable ? kText : kFadedText);
  }
}
