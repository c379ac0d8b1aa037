#include <gtest/gtest.h>

#include <utility>

#include "EditorImages.h"
#include "editor/IPlatformBitmap.h"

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
  for (int resourceId : {0, -1, 100, 150, 65637}) {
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
