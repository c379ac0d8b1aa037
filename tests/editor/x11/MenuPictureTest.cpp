// The popup menu's look and geometry, apart from any window.

#include <gtest/gtest.h>

#include "editor/x11/IMenuPicture.h"
#include "raster/IMemoryBitmap.h"

namespace {

// A strip of three 64 x 32 captions, each filled with its own opaque colour.
std::unique_ptr<IMemoryBitmap> Captions() {
  auto strip = IMemoryBitmap::Create(64, 96);
  for (int y = 0; y < 96; ++y) {
    // y / 32 is the frame's number, so the red values are 10, 110 and 210 for frames 0, 1 and 2,
    // and one pixel tells which caption was drawn.
    for (int x = 0; x < 64; ++x) strip->Row(y)[x] = MakePixel(255, 10 + 100 * (y / 32), 20, 30);
  }
  return strip;
}

// The source area is left, top, right, bottom with the last two exclusive: frame 2 covers rows 64
// to 95. The item keeps a pointer to the strip, so the strip must outlive the menu built from it.
IMenuItemPicture Caption(const IRasterBitmap& strip, int frame, bool ticked = false, bool selectable = true) {
  return {&strip, {0, 32 * frame, 64, 32 * frame + 32}, ticked, selectable, false};
}

TEST(MenuPicture, ItemsStackFromTheTopInsideTheFrame) {
  const auto strip = Captions();
  const IMenuPicture menu({Caption(*strip, 0), Caption(*strip, 2), Caption(*strip, 1)});
  // One pixel of frame on each side, the tick column of 18, the caption of 64 and a right margin
  // of 4 make 88.
  EXPECT_EQ(menu.Width(), 1 + 18 + 64 + 4 + 1);
  EXPECT_EQ(menu.Height(), 1 + 3 * 32 + 1);
  const IPixelRect second = menu.ItemArea(1);
  EXPECT_EQ(second.left, 1);
  EXPECT_EQ(second.top, 33);
  EXPECT_EQ(second.right, menu.Width() - 1);
  EXPECT_EQ(second.bottom, 65);
  // Item 0 fills rows 1 to 32, so row 33 is the first of item 1. Row 97, after three items of 32
  // rows and the top frame, is the bottom frame and belongs to no item.
  EXPECT_EQ(menu.SelectableItemAt(40, 33), 1);
  EXPECT_EQ(menu.SelectableItemAt(40, 32), 0);
  EXPECT_EQ(menu.SelectableItemAt(0, 40), -1);   // the frame
  EXPECT_EQ(menu.SelectableItemAt(40, 97), -1);
}

TEST(MenuPicture, ArrowKeysSkipWhatCannotBeChosenAndWrapAround) {
  const auto strip = Captions();
  // Item 1 is a divider and item 2 a caption that cannot be chosen, so just items 0 and 3 can take
  // the highlight.
  const IMenuPicture menu({Caption(*strip, 0), {nullptr, {0, 0, 0, 0}, false, false, true},
                           Caption(*strip, 1, false, false), Caption(*strip, 2)});
  // -1 means that nothing is highlighted yet: going down then starts at the first selectable item,
  // going up at the last.
  EXPECT_EQ(menu.NextSelectable(-1, +1), 0);
  EXPECT_EQ(menu.NextSelectable(0, +1), 3);
  EXPECT_EQ(menu.NextSelectable(3, +1), 0);
  EXPECT_EQ(menu.NextSelectable(-1, -1), 3);
  EXPECT_EQ(menu.NextSelectable(0, -1), 3);
  EXPECT_EQ(menu.ItemArea(1).bottom - menu.ItemArea(1).top, IMenuPicture::kDividerHeight);
  EXPECT_EQ(menu.SelectableItemAt(40, menu.ItemArea(2).top), -1);
  const IMenuPicture nothing({Caption(*strip, 0, false, false)});
  // With nothing to choose, the search has to end with -1 instead of going round for ever.
  EXPECT_EQ(nothing.NextSelectable(-1, +1), -1);
}

TEST(MenuPicture, DrawsTheCaptionsTheTickAndTheHighlight) {
  const auto strip = Captions();
  const IMenuPicture menu({Caption(*strip, 0, true), Caption(*strip, 2), Caption(*strip, 1)});
  auto image = IMemoryBitmap::Create(menu.Width(), menu.Height());
  menu.Draw(*image, 2);
  const int captionLeft = 1 + IMenuPicture::kTickColumn;
  for (int item = 0; item < 3; ++item) {
    SCOPED_TRACE(item);
    const IPixelRect area = menu.ItemArea(item);
    // The frame each item was given above: the order 0, 2, 1 differs from the strip's, so drawing
    // by item number instead of source area would fail.
    const int frame = item == 0 ? 0 : (item == 1 ? 2 : 1);
    EXPECT_EQ(image->Row(area.top + 5)[captionLeft + 10], MakePixel(255, 10 + 100 * frame, 20, 30));
    int tickPixels = 0;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < captionLeft; ++x) tickPixels += image->Row(y)[x] == IMenuPicture::kTick;
    }
    EXPECT_EQ(tickPixels > 0, item == 0);
    // The top right pixel of an item lies in the margin beside its caption, where the item's own
    // background shows.
    EXPECT_EQ(image->Row(area.top)[area.right - 1], item == 2 ? IMenuPicture::kHighlight : IMenuPicture::kBackground);
  }
  EXPECT_EQ(image->Row(0)[0], IMenuPicture::kFrame);
}

}  // namespace
