// The editor's text: the glyph atlas the generator renders, as the editor reads and draws it.

#include <gtest/gtest.h>

#include "HostedEditor.h"
#include "editor/IGlyphAtlas.h"
#include "raster/IMemoryBitmap.h"

namespace editortest {
namespace {

constexpr IPixel kGround = 0xff000000;

std::unique_ptr<IMemoryBitmap> Ground(int width, int height) {
  auto bitmap = IMemoryBitmap::Create(width, height);
  for (int y = 0; y < height; ++y) std::fill(bitmap->Row(y), bitmap->Row(y) + width, kGround);
  return bitmap;
}

// The box around every pixel the drawing changed; empty when none.
IRectangle InkBox(const IRasterBitmap& bitmap) {
  IRectangle box;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      if (bitmap.Row(y)[x] != kGround) box = Union(box, IRectangle{x, y, x + 1, y + 1});
    }
  }
  return box;
}

TEST(GlyphAtlas, MeasuresWithTheFacesOwnAdvances) {
  HostedEditor editor(false);
  const IGlyphAtlas& glyphs = editor.Ui().Glyphs();
  ASSERT_TRUE(glyphs.Usable());
  const struct {
    const char* text;
    int width;
  } cases[] = {
      {"", 0},
      {"0", 7},
      {"0123456789", 70},  // the face's digits share one advance, so readouts do not jitter
      {"0.375", 32},
      {"\x01", 6},              // a control character counts as '?'
      {"\xc3\xa9", 12},         // so does each byte of a UTF-8 sequence
      {"?", 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(glyphs.TextWidth(c.text), c.width);
  }
}

TEST(GlyphAtlas, AnImageOfAnotherSizeIsNoAtlas) {
  auto image = Ground(16, 16);
  const IGlyphAtlas glyphs(image.get());
  EXPECT_FALSE(glyphs.Usable());
  EXPECT_EQ(glyphs.TextWidth("0.375"), 0);
  EXPECT_FALSE(IGlyphAtlas(nullptr).Usable());
}

// The ink of a line stays between the pen's start and end and around the baseline, and a clip
// keeps every pixel outside it as it was.
TEST(GlyphAtlas, DrawsAroundThePenAndWithinTheClip) {
  HostedEditor editor(false);
  const IGlyphAtlas& glyphs = editor.Ui().Glyphs();
  ASSERT_TRUE(glyphs.Usable());
  auto bitmap = Ground(80, 24);
  glyphs.Draw(*bitmap, IRectangle{0, 0, 80, 24}, 10, 16, "Hz 0.375", 0xffffffff);
  const IRectangle ink = InkBox(*bitmap);
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 10 + glyphs.TextWidth("Hz 0.375"));
  EXPECT_EQ(ink.bottom, 16);  // the ink sits on the rows above the baseline; nothing here descends
  EXPECT_EQ(ink.top, 16 - IGlyphAtlas::kCapHeight);

  auto clipped = Ground(80, 24);
  glyphs.Draw(*clipped, IRectangle{20, 0, 30, 24}, 10, 16, "Hz 0.375", 0xffffffff);
  const IRectangle clippedInk = InkBox(*clipped);
  EXPECT_GE(clippedInk.left, 20);
  EXPECT_LE(clippedInk.right, 30);
  for (int y = 0; y < 24; ++y) {
    for (int x = 20; x < 30; ++x) ASSERT_EQ(clipped->Row(y)[x], bitmap->Row(y)[x]) << x << ", " << y;
  }
}

}  // namespace
}  // namespace editortest
