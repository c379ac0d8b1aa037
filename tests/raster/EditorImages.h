#pragma once

#include <gtest/gtest.h>

#include "editor/IPlatformBitmap.h"

// The editor's bitmaps and its glyph atlas: identifier, the path the layout loads them with,
// size and frames.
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
