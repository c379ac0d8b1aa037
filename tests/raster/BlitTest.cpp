/*
 * Checks bitmap blits, painting through a mask and the bitmaps themselves by drawing into small
 * bitmaps and comparing the resulting pixels with worked values. Pixels are 32-bit with alpha in
 * the top byte. Tables of cases cover blend modes, opacity steps and clipping, and one-pixel
 * bitmaps isolate the arithmetic from the geometry. Mask painting is also compared with an alpha
 * copy, which ties the two drawing paths to the same rounding.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "raster/IBlit.h"
#include "raster/IMemoryBitmap.h"

namespace {

// The result of Create is used unchecked, so callers must pass a size it accepts. Only the visible
// width of each row is filled, not any padding.
std::unique_ptr<IMemoryBitmap> Filled(int width, int height, IPixel pixel) {
  auto bitmap = IMemoryBitmap::Create(width, height);
  for (int y = 0; y < height; ++y) std::fill(bitmap->Row(y), bitmap->Row(y) + width, pixel);
  return bitmap;
}

// The rectangle is left, top, right, bottom with the last two exclusive, so {0, 0, 1, 1} is one
// pixel. The destination comes first here, while PixelCase lists the source first.
IPixel BlitOnePixel(IPixel dest, IPixel source, float opacity, int32_t mode) {
  auto to = Filled(1, 1, dest);
  auto from = Filled(1, 1, source);
  Blit(*to, *from, 0, 0, {0, 0, 1, 1}, opacity, mode);
  return to->Row(0)[0];
}

struct PixelCase {
  const char* name;
  int32_t mode;
  float opacity;
  IPixel source;
  IPixel dest;
  IPixel expected;
};

TEST(Blit, CombinesEachPixelByMode) {
  // Results round to the nearest step: half of ff is 127.5 and gives 80, a quarter is 63.75 and
  // gives 40. In the additive case 60 + 30 is 90, while 40 + e0 passes ff and stops there. In the
  // dodge case a source of 80 doubles red from 40 to 80, a source of ff drives green to ff, and
  // blue stays 00 because the destination is black there.
  const PixelCase cases[] = {
      {"copy replaces all four bytes", kBlitCopy, 1.0f, 0x80112233, 0xff445566, 0x80112233},
      {"copy ignores even a transparent source's alpha", kBlitCopy, 1.0f, 0x00abcdef, 0xff445566, 0x00abcdef},
      {"copy at half opacity mixes all four bytes", kBlitCopy, 0.5f, 0x00ffffff, 0xff000000, 0x80808080},
      {"alpha copy of an opaque pixel", kBlitCopy | kBlitSourceAlpha, 1.0f, 0xff102030, 0xff808080, 0xff102030},
      {"alpha copy of a transparent pixel leaves the destination", kBlitCopy | kBlitSourceAlpha, 1.0f, 0x00102030,
       0xff808080, 0xff808080},
      {"alpha copy of a half transparent pixel", kBlitCopy | kBlitSourceAlpha, 1.0f, 0x80ffffff, 0xff000000,
       0xff808080},
      {"alpha copy at a greyed control's quarter opacity", kBlitCopy | kBlitSourceAlpha, 0.25f, 0xffffffff,
       0xff000000, 0xff404040},
      {"alpha copy makes a transparent destination as opaque as the source", kBlitCopy | kBlitSourceAlpha, 1.0f,
       0x80000000, 0x00000000, 0x80000000},
      {"additive sums and saturates", kBlitAdd | kBlitSourceAlpha, 1.0f, 0xff604020, 0xff30e010, 0xff90ff30},
      {"additive by half the source's alpha", kBlitAdd | kBlitSourceAlpha, 1.0f, 0x80404040, 0xff202020,
       0xff404040},
      {"additive of a transparent pixel leaves the destination", kBlitAdd | kBlitSourceAlpha, 1.0f, 0x00ffffff,
       0xff202020, 0xff202020},
      {"dodge brightens, keeps black, saturates at a white source", kBlitDodge | kBlitSourceAlpha, 1.0f, 0xff80ff80,
       0xff408000, 0xff80ff00},
      {"dodge with a black source leaves the destination", kBlitDodge | kBlitSourceAlpha, 1.0f, 0xff000000,
       0xff123456, 0xff123456},
      {"an unknown combination copies", 0x7f | kBlitSourceAlpha, 1.0f, 0xff102030, 0xff808080, 0xff102030},
  };
  for (const PixelCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BlitOnePixel(c.dest, c.source, c.opacity, c.mode), c.expected);
  }
}

// Opacity times 256 is cut to a whole number and held within 0 to 256, with NaN counted as 0. The
// nextafter values sit directly beside a boundary: the float just under 1 gives 255, so full
// opacity needs 1 or more.
TEST(Blit, OpacityIsTruncatedToWholeStepsOf1Over256) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float opacity;
    int steps;
  } cases[] = {
      {0.0f, 0},
      {std::nextafter(1.0f / 256, 0.0f), 0},
      {1.0f / 256, 1},
      {0.5f, 128},
      {0.5f + 1.0f / 512, 128},
      {191.9f / 256, 191},
      {std::nextafter(1.0f, 0.0f), 255},
      {1.0f, 256},
      {3.0f, 256},
      {-0.5f, 0},
      {nan, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "opacity " << c.opacity);
    EXPECT_EQ(OpacitySteps(c.opacity), c.steps);
  }
}

// One step of white over black is 255 / 256, which rounds to 1 in each colour byte. On opaque
// black the three modes agree, so they share the expected values.
TEST(Blit, DrawsNothingBelowOneStepAndShowsOneStep) {
  const float justBelow = std::nextafter(1.0f / 256, 0.0f);
  for (int32_t mode : std::initializer_list<int32_t>{kBlitCopy, kBlitCopy | kBlitSourceAlpha, kBlitAdd | kBlitSourceAlpha}) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    EXPECT_EQ(BlitOnePixel(0xff000000, 0xffffffff, justBelow, mode), 0xff000000u);
    EXPECT_EQ(BlitOnePixel(0xff000000, 0xffffffff, 1.0f / 256, mode), 0xff010101u);
  }
  // Truncation, not rounding: 191.9 steps draw as 191.
  EXPECT_EQ(BlitOnePixel(0xff000000, 0xffffffff, 191.9f / 256, kBlitCopy), 0xffbebebeu);
  // 255 * 192 / 256 is 191.25, drawn as bf, while 191 steps make 190.25, drawn as be. The two
  // neighbouring values show which step was used.
  EXPECT_EQ(BlitOnePixel(0xff000000, 0xffffffff, 192.0f / 256, kBlitCopy), 0xffbfbfbfu);
}

TEST(Blit, CopyAtFullOpacityIsExact) {
  auto from = IMemoryBitmap::Create(37, 23);
  // A fixed seed gives the same pixels on each run. The generator fills all four bytes, alpha
  // included, and its unsigned arithmetic wraps by definition, so the copy is tried on widely
  // varied values that any rounding would disturb.
  uint32_t state = 12345;
  for (int y = 0; y < 23; ++y) {
    for (int x = 0; x < 37; ++x) from->Row(y)[x] = state = state * 1664525u + 1013904223u;
  }
  auto to = Filled(37, 23, 0xff000000);
  Blit(*to, *from, 0, 0, {0, 0, 37, 23}, 1.0f, kBlitCopy);
  for (int y = 0; y < 23; ++y) {
    ASSERT_EQ(std::vector<IPixel>(to->Row(y), to->Row(y) + 37), std::vector<IPixel>(from->Row(y), from->Row(y) + 37));
  }
}

// Source pixels carry their own coordinates, so the destination shows where each one went.
constexpr IPixel kUntouched = 0xff000000;
// The 1 added to x keeps the pixel at 0, 0 from equalling kUntouched; the pixel at 2, 1 is
// 0xff000103. Full alpha makes a plain copy and an alpha copy give the same result, so one
// expectation serves both modes.
IPixel SourcePixel(int x, int y) { return 0xff000000 | (static_cast<IPixel>(y) << 8) | static_cast<IPixel>(x + 1); }

struct ClipCase {
  const char* name;
  int destX, destY;
  IPixelRect rect;
  // What should land: the clipped area's source origin, destination origin and size.
  int sourceX, sourceY, toX, toY, width, height;
};

TEST(Blit, ClipsToBothBitmaps) {
  // What is cut from the left or top of the source also shifts the destination: {-1, -1, 2, 2} at
  // 0, 0 loses a row and a column, so source 0, 0 lands at 1, 1. Placing at -2, -1 instead starts
  // reading at source 2, 1. In the extreme rectangle source 0, 0 would land at 2147483648, which
  // an int cannot hold, so clipping must not overflow on the way to drawing nothing.
  const ClipCase cases[] = {
      {"inside both", 1, 0, {0, 0, 3, 3}, 0, 0, 1, 0, 3, 3},
      {"part of a frame", 0, 1, {1, 1, 3, 2}, 1, 1, 0, 1, 2, 1},
      {"source rectangle beginning above and left of the source", 0, 0, {-1, -1, 2, 2}, 0, 0, 1, 1, 2, 2},
      {"source rectangle reaching past the source", 0, 0, {1, 1, 10, 10}, 1, 1, 0, 0, 2, 2},
      {"placed above and left of the destination", -2, -1, {0, 0, 3, 3}, 2, 1, 0, 0, 1, 2},
      {"placed over the destination's right and bottom edges", 3, 2, {0, 0, 3, 3}, 0, 0, 3, 2, 1, 1},
      {"placed beyond the destination", 4, 0, {0, 0, 3, 3}, 0, 0, 0, 0, 0, 0},
      {"inverted rectangle", 0, 0, {2, 2, 1, 1}, 0, 0, 0, 0, 0, 0},
      {"empty rectangle", 0, 0, {1, 1, 1, 3}, 0, 0, 0, 0, 0, 0},
      {"extreme rectangle", 0, 0, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 0, 0, 0, 0, 0, 0},
      {"extreme placement", INT_MIN, INT_MAX, {0, 0, INT_MAX, INT_MAX}, 0, 0, 0, 0, 0, 0},
  };
  auto from = IMemoryBitmap::Create(3, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) from->Row(y)[x] = SourcePixel(x, y);
  }
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (int32_t mode : std::initializer_list<int32_t>{kBlitCopy, kBlitCopy | kBlitSourceAlpha}) {
      // A new destination for each mode, so pixels left by the first cannot hide a miss by the
      // second.
      auto to = Filled(4, 3, kUntouched);
      Blit(*to, *from, c.destX, c.destY, c.rect, 1.0f, mode);
      for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
          // A width or height of 0 makes this false everywhere, so those cases demand that the
          // whole destination stays untouched.
          const bool inside = x >= c.toX && x < c.toX + c.width && y >= c.toY && y < c.toY + c.height;
          const IPixel expected = inside ? SourcePixel(c.sourceX + x - c.toX, c.sourceY + y - c.toY) : kUntouched;
          ASSERT_EQ(to->Row(y)[x], expected) << "at " << x << ", " << y << ", mode " << mode;
        }
      }
    }
  }
}

// Text is a colour painted through a glyph's coverage: the result must be what an alpha copy of
// that colour at the combined alpha gives, so that text and bitmaps blend alike.
TEST(PaintThroughMask, BlendsTheColourByMaskAlphaTimesColourAlpha) {
  struct MaskCase {
    const char* name;
    IPixel mask, colour, dest, expected;
  };
  const MaskCase cases[] = {
      {"full coverage of an opaque colour replaces the colour", 0xff000000, 0xffa0b0c0, 0xff102030, 0xffa0b0c0},
      {"no coverage leaves the destination", 0x00ffffff, 0xffa0b0c0, 0xff102030, 0xff102030},
      {"half coverage mixes halfway", 0x80ffffff, 0xffffffff, 0xff000000, 0xff808080},
      {"the mask's colours are not read", 0xff123456, 0xff000000, 0xffffffff, 0xff000000},
      {"a half transparent colour at full coverage", 0xffffffff, 0x80ffffff, 0xff000000, 0xff808080},
      {"half coverage of a half transparent colour", 0x80ffffff, 0x80ffffff, 0xff000000, 0xff404040},
  };
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto to = Filled(1, 1, c.dest);
    auto mask = Filled(1, 1, c.mask);
    PaintThroughMask(*to, *mask, 0, 0, {0, 0, 1, 1}, c.colour);
    EXPECT_EQ(to->Row(0)[0], c.expected);
    // The product of the two alphas is rounded to the nearest 255th: for 80 and 80, (128 * 128 +
    // 127) / 255 is 64, or 40 in hex, which over black gives the expected 404040.
    const int alpha = (static_cast<int>(c.mask >> 24) * static_cast<int>(c.colour >> 24) + 127) / 255;
    // The mask lends only its alpha; the colour bytes come from the paint colour.
    const IPixel asSource = (c.colour & 0x00ffffffu) | static_cast<IPixel>(alpha) << 24;
    EXPECT_EQ(to->Row(0)[0], BlitOnePixel(c.dest, asSource, 1.0f, kBlitCopy | kBlitSourceAlpha));
  }
}

TEST(PaintThroughMask, ClipsToBothBitmaps) {
  auto to = Filled(3, 2, kUntouched);
  auto mask = Filled(2, 2, 0xff000000);
  // The 5 by 5 rectangle is first limited to the 2 by 2 mask. Its upper row falls above the
  // destination and its right column at x = 3, past the edge, which leaves the mask's pixel 0, 1
  // to land at 2, 0.
  PaintThroughMask(*to, *mask, 2, -1, {0, 0, 5, 5}, 0xff0000ff);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      const IPixel expected = (x == 2 && y == 0) ? 0xff0000ff : kUntouched;
      EXPECT_EQ(to->Row(y)[x], expected) << "at " << x << ", " << y;
    }
  }
}

TEST(MemoryBitmap, PadsRowsAndTakesBlitsAcrossThem) {
  // The third argument rounds the row length up to a multiple of 4, so 5 pixels take a span of 8.
  // Width still reports 5, and code walking from row to row must step by the span instead.
  auto backBuffer = IMemoryBitmap::Create(5, 2, 4);
  ASSERT_NE(backBuffer, nullptr);
  ASSERT_EQ(backBuffer->Width(), 5);
  ASSERT_EQ(backBuffer->Height(), 2);
  EXPECT_EQ(backBuffer->RowSpan(), 8);
  auto from = IMemoryBitmap::Create(5, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 5; ++x) from->Row(y)[x] = SourcePixel(x, y);
  }
  Blit(*backBuffer, *from, 0, 0, {0, 0, 5, 2}, 1.0f, kBlitCopy);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(backBuffer->Row(y)[x], SourcePixel(x, y)) << x << ", " << y;
  }
}

// A bitmap of no size is a valid object, not a null one, and a blit onto it is clipped to nothing.
TEST(MemoryBitmap, AnEmptyBitmapTakesNoPixels) {
  auto empty = IMemoryBitmap::Create(0, 0);
  ASSERT_NE(empty, nullptr);
  auto from = Filled(2, 2, 0xffffffff);
  Blit(*empty, *from, 0, 0, {0, 0, 2, 2}, 1.0f, kBlitCopy);
  EXPECT_EQ(empty->Width(), 0);
}

// A new bitmap has all bytes zero, alpha included. Zero sizes are accepted, but a negative side or
// one too large to allocate returns null, so callers with unchecked sizes must test the pointer.
TEST(MemoryBitmap, StartsTransparentAndRefusesImpossibleSizes) {
  auto bitmap = IMemoryBitmap::Create(3, 2);
  ASSERT_NE(bitmap, nullptr);
  for (int y = 0; y < 2; ++y) EXPECT_EQ(std::vector<IPixel>(bitmap->Row(y), bitmap->Row(y) + 3), std::vector<IPixel>(3, 0));
  EXPECT_NE(IMemoryBitmap::Create(0, 0), nullptr);
  EXPECT_EQ(IMemoryBitmap::Create(-1, 2), nullptr);
  EXPECT_EQ(IMemoryBitmap::Create(INT_MAX, INT_MAX), nullptr);
}

}  // namespace
