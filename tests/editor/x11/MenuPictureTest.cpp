// The popup menu's look and geometry, apart from any window.

#include <gtest/gtest.h>

#include "editor/IContentScale.h"
#include "editor/x11/IMenuPicture.h"
#include "raster/IMemoryBitmap.h"

namespace {

// An atlas of the generator's layout in which every character advances 6 pixels and is a solid
// 4 x 8 block standing on the baseline, so that the text's pixels are easy to find; the atlas of a
// larger scale has the cells of its metrics, and advances and blocks that many times larger.
constexpr int kAdvance = 6;
constexpr int kBlockWidth = 4;
constexpr int kBlockHeight = 8;

std::unique_ptr<IMemoryBitmap> BlockAtlasImage(int scaleIndex = 0) {
  constexpr int kCells = IGlyphAtlas::kLast - IGlyphAtlas::kFirst + 1;
  constexpr int kRows = (kCells + IGlyphAtlas::kColumns - 1) / IGlyphAtlas::kColumns;
  const IGlyphMetrics& metrics = IGlyphAtlas::kScaleMetrics[scaleIndex];
  const double scale = kContentScales[scaleIndex];
  const int blockWidth = ScaledCoordinate(kBlockWidth, scale);
  const int blockHeight = ScaledCoordinate(kBlockHeight, scale);
  auto image = IMemoryBitmap::Create(IGlyphAtlas::kColumns * metrics.cell, kRows * metrics.cell + 1);
  for (int i = 0; i < kCells; ++i) {
    const int left = (i % IGlyphAtlas::kColumns) * metrics.cell + metrics.penX;
    const int baseline = (i / IGlyphAtlas::kColumns) * metrics.cell + metrics.penY;
    for (int y = baseline - blockHeight; y < baseline; ++y) {
      for (int x = left; x < left + blockWidth; ++x) image->Row(y)[x] = MakePixel(255, 255, 255, 255);
    }
    image->Row(kRows * metrics.cell)[i] = MakePixel(255, static_cast<uint32_t>(ScaledCoordinate(kAdvance, scale)), 0, 0);
  }
  return image;
}

IMenuItemPicture Line(const char* text, bool ticked = false, bool selectable = true) {
  return {text, ticked, selectable, false};
}

TEST(MenuPicture, ItemsStackFromTheTopInsideTheFrame) {
  const auto atlas = BlockAtlasImage();
  const IMenuPicture menu({Line("Static"), Line("Circular"), Line("Ping pong")}, IGlyphAtlas(atlas.get()));
  EXPECT_EQ(menu.Width(), 1 + 18 + 9 * kAdvance + IMenuPicture::kRightPadding + 1);
  EXPECT_EQ(menu.Height(), 1 + 3 * IMenuPicture::kItemHeight + 1);
  const IPixelRect second = menu.ItemArea(1);
  EXPECT_EQ(second.left, 1);
  EXPECT_EQ(second.top, 21);
  EXPECT_EQ(second.right, menu.Width() - 1);
  EXPECT_EQ(second.bottom, 41);
  EXPECT_EQ(menu.SelectableItemAt(40, 21), 1);
  EXPECT_EQ(menu.SelectableItemAt(40, 20), 0);
  EXPECT_EQ(menu.SelectableItemAt(0, 30), -1);  // the frame
  EXPECT_EQ(menu.SelectableItemAt(40, 61), -1);
}

// The 128 programs and the store item: columns of 32 items side by side, none taller than the
// column height, every item's row inside the menu.
TEST(MenuPicture, ALongMenuGoesOnInColumns) {
  const auto atlas = BlockAtlasImage();
  std::vector<IMenuItemPicture> items;
  for (int i = 0; i < 130; ++i) items.push_back(Line(i == 5 ? "a long name" : "abc"));
  const IMenuPicture menu(std::move(items), IGlyphAtlas(atlas.get()));
  EXPECT_EQ(menu.Height(), 1 + 32 * IMenuPicture::kItemHeight + 1);
  const int column = IMenuPicture::kTickColumn + IMenuPicture::kRightPadding;
  EXPECT_EQ(menu.Width(), 1 + (column + 11 * kAdvance) + 4 * (column + 3 * kAdvance) + 1);
  EXPECT_EQ(menu.ItemArea(32).top, 1);
  EXPECT_EQ(menu.ItemArea(32).left, menu.ItemArea(0).right);
  EXPECT_EQ(menu.SelectableItemAt(menu.ItemArea(129).left + 2, menu.ItemArea(129).top + 2), 129);
  EXPECT_LE(menu.ItemArea(129).right, menu.Width() - 1);
}

TEST(MenuPicture, ArrowKeysSkipWhatCannotBeChosenAndWrapAround) {
  const auto atlas = BlockAtlasImage();
  const IGlyphAtlas glyphs(atlas.get());
  const IMenuPicture menu({Line("a"), {"", false, false, true}, Line("b", false, false), Line("c")}, glyphs);
  EXPECT_EQ(menu.NextSelectable(-1, +1), 0);
  EXPECT_EQ(menu.NextSelectable(0, +1), 3);
  EXPECT_EQ(menu.NextSelectable(3, +1), 0);
  EXPECT_EQ(menu.NextSelectable(-1, -1), 3);
  EXPECT_EQ(menu.NextSelectable(0, -1), 3);
  EXPECT_EQ(menu.ItemArea(1).bottom - menu.ItemArea(1).top, IMenuPicture::kDividerHeight);
  EXPECT_EQ(menu.SelectableItemAt(40, menu.ItemArea(2).top), -1);
  const IMenuPicture nothing({Line("a", false, false)}, glyphs);
  EXPECT_EQ(nothing.NextSelectable(-1, +1), -1);
}

TEST(MenuPicture, WritesTheTextsAndDrawsTheTickAndTheHighlight) {
  const auto atlas = BlockAtlasImage();
  const IMenuPicture menu({Line("ab", true), Line("abc"), Line("a", false, false)}, IGlyphAtlas(atlas.get()));
  auto image = IMemoryBitmap::Create(menu.Width(), menu.Height());
  menu.Draw(*image, 1);
  const int textLeft = 1 + IMenuPicture::kTickColumn;
  for (int item = 0; item < 3; ++item) {
    SCOPED_TRACE(item);
    const IPixelRect area = menu.ItemArea(item);
    const IRectangle box{textLeft, area.top, area.right, area.bottom};
    const int baseline = IGlyphAtlas::CentredBaseline(box, IGlyphAtlas::kScaleMetrics[0]);
    const IPixel ground = item == 1 ? IMenuPicture::kHighlight : IMenuPicture::kBackground;
    // The first block of the text, and the gap after it.
    EXPECT_EQ(image->Row(baseline - 1)[textLeft + 1] == ground, false);
    EXPECT_EQ(image->Row(baseline - 1)[textLeft + 5], ground);
    EXPECT_EQ(image->Row(baseline - 1)[textLeft + 1] == IMenuPicture::kText, item != 2);
    int tickPixels = 0;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < textLeft; ++x) tickPixels += image->Row(y)[x] == IMenuPicture::kTick;
    }
    EXPECT_EQ(tickPixels > 0, item == 0);
    EXPECT_EQ(image->Row(area.top)[area.right - 1], ground);
  }
  EXPECT_EQ(image->Row(0)[0], IMenuPicture::kFrame);
}

// At each of the editor's scales the frame, the rows, the tick's column, the padding and the tick
// are the scale's multiples of scale 1's in whole pixels, and the texts are the scale's atlas's
// (its blocks, as wide and as tall as that atlas draws them, on its baseline).
TEST(MenuPicture, FollowsTheEditorsScale) {
  struct ScaleCase {
    int scaleIndex;
    int frame, row, tickColumn, padding, tickPixels;
  };
  // The tick at 1.5: the mark's columns and rows alternately 2 and 1 pixels wide.
  constexpr ScaleCase kCases[] = {{0, 1, 20, 18, 12, 18}, {1, 2, 30, 27, 18, 42}, {2, 2, 40, 36, 24, 72}};
  for (const ScaleCase& c : kCases) {
    const double scale = kContentScales[c.scaleIndex];
    SCOPED_TRACE(scale);
    const auto atlas = BlockAtlasImage(c.scaleIndex);
    const IGlyphAtlas glyphs(atlas.get(), c.scaleIndex);
    const IMenuPicture menu({Line("ab", true), Line("Static")}, glyphs, scale);
    const int advance = ScaledCoordinate(kAdvance, scale);
    EXPECT_EQ(menu.Height(), 2 * c.frame + 2 * c.row);
    EXPECT_EQ(menu.Width(), 2 * c.frame + c.tickColumn + 6 * advance + c.padding);
    const IPixelRect second = menu.ItemArea(1);
    EXPECT_EQ(second.top, c.frame + c.row);
    EXPECT_EQ(second.bottom - second.top, c.row);
    EXPECT_EQ(menu.SelectableItemAt(second.left, second.bottom - 1), 1);
    EXPECT_EQ(menu.SelectableItemAt(second.left, second.bottom), -1);

    auto image = IMemoryBitmap::Create(menu.Width(), menu.Height());
    menu.Draw(*image, -1);
    EXPECT_EQ(image->Row(c.frame - 1)[c.frame - 1], IMenuPicture::kFrame);
    EXPECT_EQ(image->Row(c.frame)[c.frame], IMenuPicture::kBackground);
    const int textLeft = c.frame + c.tickColumn;
    const int baseline = IGlyphAtlas::CentredBaseline({textLeft, second.top, second.right, second.bottom}, glyphs.Metrics());
    const int blockWidth = ScaledCoordinate(kBlockWidth, scale);
    const int blockTop = baseline - ScaledCoordinate(kBlockHeight, scale);
    EXPECT_EQ(image->Row(baseline - 1)[textLeft + blockWidth - 1], IMenuPicture::kText);
    EXPECT_EQ(image->Row(baseline - 1)[textLeft + blockWidth], IMenuPicture::kBackground);
    EXPECT_EQ(image->Row(blockTop)[textLeft], IMenuPicture::kText);
    EXPECT_EQ(image->Row(blockTop - 1)[textLeft], IMenuPicture::kBackground);
    EXPECT_EQ(image->Row(baseline - 1)[textLeft + 5 * advance], IMenuPicture::kText);

    const IPixelRect first = menu.ItemArea(0);
    int tickPixels = 0;
    for (int y = first.top; y < first.bottom; ++y) {
      for (int x = first.left; x < textLeft; ++x) tickPixels += image->Row(y)[x] == IMenuPicture::kTick;
    }
    EXPECT_EQ(tickPixels, c.tickPixels);
  }
}

}  // namespace
