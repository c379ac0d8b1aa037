#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "EditorImages.h"
#include "editor/IGlyphAtlas.h"
#include "editor/IPlatformBitmap.h"
#include "raster/IMemoryBitmap.h"

namespace {

int Alpha(IPixel pixel) { return static_cast<int>(pixel >> 24); }

TEST(PlatformBitmap, LoadsEveryEditorImageAtItsSize) {
  ExpectEveryEditorImageLoads();
}

TEST(PlatformBitmap, OnlyTheExtensionOfThePathCounts) {
  const struct {
    const char* path;
    bool loads;
  } cases[] = {
      {"resources/img/knob left.png", true},
      {"KNOB LEFT.PNG", true},
      {"x.Png", true},
      {".png", true},
      {"some.folder/another name.png", true},
      {"resources/img/knob left.bmp", false},
      {"knob left.png.bak", false},
      {"folder.png/knob left", false},
      {"knob left.pn", false},
      {"knob left.pngx", false},
      {"png", false},
      {"", false},
      {nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path ? c.path : "(no path)");
    const auto bitmap = LoadPlatformBitmap(102, c.path);
    EXPECT_EQ(bitmap != nullptr, c.loads);
    if (bitmap) {
      EXPECT_EQ(bitmap->Height(), 5088);
    }
  }
}

TEST(PlatformBitmap, TheIdentifierAloneChoosesTheImage) {
  const auto bitmap = LoadPlatformBitmap(101, "resources/img/knob left.png");
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->Width(), 736);
  EXPECT_EQ(bitmap->Height(), 512);
}

TEST(PlatformBitmap, UnknownIdentifiersGiveNull) {
  // 65637 is 101 plus 65536: a resource identifier is 16-bit, and that must not reach image 101.
  for (int resourceId : {0, -1, 100, 110, 150, 200, 210, 300, 310, 401, 65637}) {
    SCOPED_TRACE(resourceId);
    EXPECT_EQ(LoadPlatformBitmap(resourceId, "bg.png"), nullptr);
  }
}

// The background is drawn with a plain copy, so it must cover the back buffer completely.
TEST(EditorImages, BackgroundIsOpaque) {
  const auto bitmap = LoadPlatformBitmap(101, "bg.png");
  ASSERT_NE(bitmap, nullptr);
  for (int y = 0; y < bitmap->Height(); ++y) {
    for (int x = 0; x < bitmap->Width(); ++x) ASSERT_EQ(Alpha(bitmap->Row(y)[x]), 255) << x << ", " << y;
  }
}

// Knobs and captions are alpha-blended over the background: the corners of every frame must let it
// show, and the middle must cover it.
TEST(EditorImages, StripFramesAreTransparentAtTheCornersAndOpaqueInside) {
  for (const EditorImage& image : kEditorImages) {
    if (image.frames == 1) continue;
    SCOPED_TRACE(image.path);
    const auto bitmap = LoadPlatformBitmap(image.resourceId, image.path);
    ASSERT_NE(bitmap, nullptr);
    const int frameHeight = image.height / image.frames;
    for (int frame = 0; frame < image.frames; ++frame) {
      const int top = frame * frameHeight, bottom = top + frameHeight - 1, right = image.width - 1;
      for (auto [x, y] : {std::pair{0, top}, {right, top}, {0, bottom}, {right, bottom}}) {
        EXPECT_EQ(Alpha(bitmap->Row(y)[x]), 0) << "frame " << frame + 1 << " at " << x << ", " << y;
      }
      EXPECT_EQ(Alpha(bitmap->Row(top + frameHeight / 2)[image.width / 2]), 255) << "frame " << frame + 1;
    }
  }
}

// Each scale's atlas is read at that scale's metrics: its digits share one advance, so that a
// readout keeps its width as its value changes, and an H starts its side bearing right of the pen
// and stands the metrics' capital height on its baseline, which is what lines are centred by. No
// other scale's metrics fit its image.
TEST(EditorImages, EachScalesGlyphAtlasReadsAtItsOwnMetrics) {
  const struct {
    int scaleIndex;
    int digitAdvance;
    int bearingOfH;
  } cases[] = {{0, 7, 1}, {1, 10, 1}, {2, 14, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scaleIndex);
    const auto image = LoadPlatformBitmap(108 + 100 * c.scaleIndex, "glyphs.png");
    ASSERT_NE(image, nullptr);
    const IGlyphAtlas glyphs(image.get(), c.scaleIndex);
    ASSERT_TRUE(glyphs.Usable());
    EXPECT_EQ(glyphs.TextWidth("0123456789"), 10 * c.digitAdvance);

    const IGlyphMetrics& metrics = glyphs.Metrics();
    const int size = 3 * metrics.cell, baseline = 2 * metrics.cell;
    auto canvas = IMemoryBitmap::Create(size, size);
    for (int y = 0; y < size; ++y) std::fill(canvas->Row(y), canvas->Row(y) + size, 0xff000000);
    glyphs.Draw(*canvas, IRectangle{0, 0, size, size}, metrics.cell, baseline, "H", 0xffffffff);
    IRectangle ink{size, size, 0, 0};
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        if (canvas->Row(y)[x] == 0xff000000) continue;
        ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), std::max(ink.bottom, y + 1)};
      }
    }
    EXPECT_EQ(ink.left, metrics.cell + c.bearingOfH);
    EXPECT_EQ(ink.top, baseline - metrics.capHeight);
    EXPECT_EQ(ink.bottom, baseline);

    for (int other : {-1, 0, 1, 2, 3}) {
      if (other != c.scaleIndex) {
        EXPECT_FALSE(IGlyphAtlas(image.get(), other).Usable()) << "scale index " << other;
      }
    }
  }
}

// Where the pointer dot of a knob frame is: the mean position of its near-white pixels, relative
// to the frame's centre column and the knob's centre row.
struct DotPosition {
  double x, y;
};

DotPosition PointerDot(const IRasterBitmap& strip, int frame) {
  double sumX = 0, sumY = 0;
  int count = 0;
  for (int y = 0; y < 96; ++y) {
    const IPixel* row = strip.Row(frame * 96 + y);
    for (int x = 0; x < 96; ++x) {
      if (Alpha(row[x]) == 255 && ((row[x] >> 16) & 0xff) > 220 && (row[x] & 0xff) > 220) {
        sumX += x;
        sumY += y;
        ++count;
      }
    }
  }
  EXPECT_GT(count, 0);
  return {sumX / count - 48, sumY / count};
}

TEST(EditorImages, KnobPointersTravelFromLowerLeftOverTheTopToLowerRight) {
  for (int resourceId : {102, 103, 104}) {
    SCOPED_TRACE(resourceId);
    const auto strip = LoadPlatformBitmap(resourceId, "knob.png");
    ASSERT_NE(strip, nullptr);
    const DotPosition first = PointerDot(*strip, 0), middle = PointerDot(*strip, 25), last = PointerDot(*strip, 52);
    EXPECT_LT(first.x, -5);
    EXPECT_GT(last.x, 5);
    EXPECT_NEAR(first.y, last.y, 0.5);
    // Frame 26 is what the editor's knob shows at 0.5: straight up.
    EXPECT_NEAR(middle.x, 0, 0.5);
    EXPECT_LT(middle.y, first.y - 20);
  }
}

}  // namespace
