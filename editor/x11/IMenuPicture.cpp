#include "editor/x11/IMenuPicture.h"

#include <algorithm>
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

void Fill(IRasterBitmap& target, IPixelRect area, IPixel colour) {
  const int left = std::max(area.left, 0);
  const int right = std::min(area.right, target.Width());
  for (int y = std::max(area.top, 0); y < std::min(area.bottom, target.Height()); ++y) {
    std::fill(target.Row(y) + left, target.Row(y) + std::max(left, right), colour);
  }
}

void DrawTick(IRasterBitmap& target, int left, int top) {
  for (int row = 0; row < kTickHeight; ++row) {
    for (int column = 0; column < kTickWidth; ++column) {
      if (kTickMark[row][column] == '#') {
        Fill(target, {left + column, top + row, left + column + 1, top + row + 1}, IMenuPicture::kTick);
      }
    }
  }
}

int PictureHeight(const IMenuItemPicture& item) {
  return item.divider ? IMenuPicture::kDividerHeight : IMenuPicture::kItemHeight;
}

}  // namespace

IMenuPicture::IMenuPicture(std::vector<IMenuItemPicture> items, const IGlyphAtlas& glyphs)
    : mItems(std::move(items)), mGlyphs(glyphs) {
  // Items fill a column down to kColumnHeight, then the next column begins beside it, each column
  // as wide as its widest text.
  std::vector<int> widest{0};
  int top = kFramePixels;
  int tallest = top;
  for (const IMenuItemPicture& item : mItems) {
    if (top + PictureHeight(item) > kFramePixels + kColumnHeight && top > kFramePixels) {
      widest.push_back(0);
      top = kFramePixels;
    }
    mTops.push_back(top);
    mColumns.push_back(static_cast<int>(widest.size()) - 1);
    top += PictureHeight(item);
    tallest = std::max(tallest, top);
    if (!item.divider) widest.back() = std::max(widest.back(), mGlyphs.TextWidth(item.text));
  }
  int left = kFramePixels;
  for (int width : widest) {
    mColumnLefts.push_back(left);
    left += kTickColumn + width + kRightPadding;
  }
  mColumnLefts.push_back(left);
  mWidth = left + kFramePixels;
  mHeight = tallest + kFramePixels;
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
      return item.selectable && !item.divider ? index : -1;
    }
  }
  return -1;
}

int IMenuPicture::NextSelectable(int from, int step) const noexcept {
  const int count = ItemCount();
  if (count == 0) return -1;
  int index = from < 0 ? (step > 0 ? -1 : count) : from;
  for (int tried = 0; tried < count; ++tried) {
    index = ((index + step) % count + count) % count;
    const IMenuItemPicture& item = mItems[static_cast<size_t>(index)];
    if (item.selectable && !item.divider) return index;
  }
  return -1;
}

void IMenuPicture::Draw(IRasterBitmap& target, int highlighted) const noexcept {
  Fill(target, {0, 0, mWidth, mHeight}, kFrame);
  Fill(target, {kFramePixels, kFramePixels, mWidth - kFramePixels, mHeight - kFramePixels}, kBackground);
  for (int index = 0; index < ItemCount(); ++index) {
    const IMenuItemPicture& item = mItems[static_cast<size_t>(index)];
    const IPixelRect area = ItemArea(index);
    if (item.divider) {
      const int middle = (area.top + area.bottom) / 2;
      Fill(target, {area.left + 2, middle, area.right - 2, middle + 1}, kFrame);
      continue;
    }
    if (index == highlighted) Fill(target, area, kHighlight);
    if (item.ticked) DrawTick(target, area.left + (kTickColumn - kTickWidth) / 2, (area.top + area.bottom - kTickHeight) / 2);
    const IRectangle box{area.left + kTickColumn, area.top, area.right, area.bottom};
    mGlyphs.Draw(target, box, box.left, IGlyphAtlas::CentredBaseline(box), item.text,
                 item.selectable ? kText : kFadedText);
  }
}
