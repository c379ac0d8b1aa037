#include <gtest/gtest.h>
#include <windows.h>

#include "editor/win/IDibSectionBitmap.h"

namespace {

// The window copies the back buffer with GDI from its device context: GDI must see the very
// pixels the raster layer wrote, top row first, in the same colour order.
TEST(DibSectionBitmap, GdiReadsThePixelsThroughTheDeviceContext) {
  auto backBuffer = IDibSectionBitmap::Create(5, 3);
  ASSERT_NE(backBuffer, nullptr);
  ASSERT_EQ(backBuffer->Width(), 5);
  EXPECT_EQ(backBuffer->RowSpan(), 8);
  const HDC dc = backBuffer->DeviceContext();
  ASSERT_NE(dc, nullptr);
  backBuffer->Row(0)[1] = 0xff102030;
  backBuffer->Row(2)[4] = 0xffa0b0c0;
  GdiFlush();
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0x10, 0x20, 0x30));
  EXPECT_EQ(GetPixel(dc, 4, 2), RGB(0xa0, 0xb0, 0xc0));
  EXPECT_EQ(GetPixel(dc, 1, 2), RGB(0, 0, 0));
}

TEST(DibSectionBitmap, RefusesSizesThatAreNotPositive) {
  EXPECT_EQ(IDibSectionBitmap::Create(0, 512), nullptr);
  EXPECT_EQ(IDibSectionBitmap::Create(736, -1), nullptr);
}

}  // namespace
