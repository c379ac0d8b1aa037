// The editor as it is drawn: the back buffer at the defaults against the picture the image
// generator composes from the same bitmaps at the same places (resources/preview.png), and a
// greyed knob against the background blended with its frame at a quarter of its opacity.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "HostedEditor.h"
#include "editor/IBitmapControl.h"
#include "effect/Knob.h"
#include "raster/IPngDecoder.h"
#include "tests/raster/PngWriter.h"

namespace editortest {
namespace {

std::vector<uint8_t> ReadFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

int Channel(IPixel pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xff); }

// The back buffer as an RGBA PNG file, for a person to look at and for the comparison to read
// back through the decoder.
std::vector<uint8_t> EncodeBackBuffer(const IRasterBitmap& buffer) {
  PngImage image{6 /* PNG_COLOR_TYPE_RGBA */, 8, buffer.Width(), buffer.Height(), {}, {}, {}, {}, false};
  for (int y = 0; y < buffer.Height(); ++y) {
    for (int x = 0; x < buffer.Width(); ++x) {
      const IPixel pixel = buffer.Row(y)[x];
      for (int shift : {16, 8, 0, 24}) image.samples.push_back(static_cast<uint16_t>(Channel(pixel, shift)));
    }
  }
  return WritePng(image);
}

TEST(EditorRender, TheEditorAtItsDefaultsMatchesTheGeneratorsPicture) {
  HostedEditor editor(false);
  editor.RepaintAll();
  const std::vector<uint8_t> file = EncodeBackBuffer(*editor.Ui().BackBuffer());
  ASSERT_FALSE(file.empty());
  std::ofstream(TAVRO_RENDER_OUTPUT, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                              static_cast<std::streamsize>(file.size()));

  const auto drawn = DecodePng(file.data(), file.size());
  const std::vector<uint8_t> referenceFile = ReadFile(TAVRO_PREVIEW_PNG);
  const auto reference = DecodePng(referenceFile.data(), referenceFile.size());
  ASSERT_NE(drawn, nullptr);
  ASSERT_NE(reference, nullptr) << TAVRO_PREVIEW_PNG;
  ASSERT_EQ(reference->Width(), 736);
  ASSERT_EQ(reference->Height(), 512);
  int worst = 0;
  for (int y = 0; y < 512; ++y) {
    for (int x = 0; x < 736; ++x) {
      for (int shift : {0, 8, 16}) {
        const int difference = std::abs(Channel(drawn->Row(y)[x], shift) - Channel(reference->Row(y)[x], shift));
        worst = std::max(worst, difference);
        ASSERT_LE(difference, 1) << "at " << x << ", " << y;
      }
    }
  }
  std::printf("largest difference from the reference: %d step(s) per channel\n", worst);
}

// "Drive amount" 0 greys the drive mix knob; columns 480..543 of it lie over the background alone.
// The raster layer weighs in steps of 1/256 (the source alpha scaled into them, then rounded), so a
// pixel may lie up to one and a half steps from the exact blend.
TEST(EditorRender, AGreyedKnobIsItsFrameAtAQuarterOverTheBackground) {
  HostedEditor editor;
  editor.SetPlain(kDriveAmount, 0.0);
  editor.RepaintAll();
  auto* knob = dynamic_cast<Knob*>(&editor.Control(kDriveMixKnob));
  auto* background = dynamic_cast<IBitmapControl*>(&editor.Control(kBackground));
  ASSERT_TRUE(knob->Greyed());
  const int offset = FrameOffset(knob->Strip(), KnobFrame(53, knob->Value()));
  const IRasterBitmap& buffer = *editor.Ui().BackBuffer();
  const IRasterBitmap& frame = *knob->Strip().image;
  const IRasterBitmap& face = *background->Strip().image;
  int blended = 0;
  for (int y = 400; y < 496; ++y) {
    for (int x = 480; x < 544; ++x) {
      const IPixel source = frame.Row(offset + y - 400)[x - 464];
      const double weight = 0.25 * Channel(source, 24) / 255.0;
      for (int shift : {0, 8, 16}) {
        const double under = Channel(face.Row(y)[x], shift);
        const double expected = under + (Channel(source, shift) - under) * weight;
        ASSERT_NEAR(Channel(buffer.Row(y)[x], shift), expected, 1.5) << "at " << x << ", " << y;
      }
      if (Channel(source, 24) > 0) ++blended;
    }
  }
  EXPECT_GT(blended, 1000);
}

}  // namespace
}  // namespace editortest
