#pragma once

#include <gtest/gtest.h>

#include "editor/IPlatformBitmap.h"

// The editor's bitmaps and its glyph atlas at every scale: identifier, the path the layout loads
// them with, size and frames. A larger scale's identifiers are scale 1's plus 100 for each step.
struct EditorImage {
  int resourceId;
  const char* path;
  int width;
  int height;
  int frames;
};

inline constexpr EditorImage kEditorImages[] = {
    {101, "resources/img/bg.png", 736, 512, 1},
    {102, "resources/img/knob left.png", 96, 5088, 53},
    {103, "resources/img/knob middle.png", 96, 5088, 53},
    {104, "resources/img/knob right.png", 96, 5088, 53},
    {105, "resources/img/tempo sync times.png", 64, 640, 20},
    {106, "resources/img/pan modes.png", 64, 96, 3},
    {107, "resources/img/filter modes.png", 64, 128, 4},
    {108, "resources/img/glyphs.png", 256, 97, 1},
    {109, "resources/img/readout.png", 76, 16, 1},
    {201, "resources/img/1.5x/bg.png", 1104, 768, 1},
    {202, "resources/img/1.5x/knob left.png", 144, 7632, 53},
    {203, "resources/img/1.5x/knob middle.png", 144, 7632, 53},
    {204, "resources/img/1.5x/knob right.png", 144, 7632, 53},
    {205, "resources/img/1.5x/tempo sync times.png", 96, 960, 20},
    {206, "resources/img/1.5x/pan modes.png", 96, 144, 3},
    {207, "resources/img/1.5x/filter modes.png", 96, 192, 4},
    {208, "resources/img/1.5x/glyphs.png", 384, 145, 1},
    {209, "resources/img/1.5x/readout.png", 114, 24, 1},
    {301, "resources/img/2x/bg.png", 1472, 1024, 1},
    {302, "resources/img/2x/knob left.png", 192, 10176, 53},
    {303, "resources/img/2x/knob middle.png", 192, 10176, 53},
    {304, "resources/img/2x/knob right.png", 192, 10176, 53},
    {305, "resources/img/2x/tempo sync times.png", 128, 1280, 20},
    {306, "resources/img/2x/pan modes.png", 128, 192, 3},
    {307, "resources/img/2x/filter modes.png", 128, 256, 4},
    {308, "resources/img/2x/glyphs.png", 512, 193, 1},
    {309, "resources/img/2x/readout.png", 152, 32, 1},
};

// Loads each of them from the module the editor reads and checks its size.
inline void ExpectEveryEditorImageLoads() {
  for (const EditorImage& image : kEditorImages) {
    SCOPED_TRACE(image.path);
    const auto bitmap = LoadPlatformBitmap(image.resourceId, image.path);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), image.width);
    EXPECT_EQ(bitmap->Height(), image.height);
  }
}
