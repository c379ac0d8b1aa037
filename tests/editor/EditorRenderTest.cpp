// The editor as it is drawn: the back buffer at the defaults, at each scale, against the picture
// the image generator composes from the same bitmaps at the same places (resources/preview.png,
// preview-1.5x.png, preview-2x.png), and a greyed knob against the background blended with its
// frame at a quarter of its opacity.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "HostedEditor.h"
#include "ScaledPreview.h"
#include "editor/IContentScale.h"
#include "editor/IBitmapControl.h"
#include "effect/Knob.h"
#include "raster/IPngDecoder.h"
#include "tests/raster/PngWriter.h"

namespace editortest {
namespace {

int Channel(IPixel pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xff); }

// At each scale the user can choose (the choice restored, as from a saved state, before the editor
// opens): the back buffer at the defaults against the generator's preview of that scale, every
// pixel within one step per channel.
TEST(EditorRender, TheEditorAtItsDefaultsMatchesTheGeneratorsPictureAtEveryScale) {
  for (double scale : kContentScales) {
    SCOPED_TRACE(scale);
    HostedEditor editor(false);
    ChooseRestoredScale(editor.fx.Plug(), scale);
    ASSERT_EQ(editor.Ui().ContentScale(), scale);
    editor.Ui().RepaintRegion(IRectangle{0, 0, editor.Ui().Width(), editor.Ui().Height()});
    const std::vector<uint8_t> file = EncodePicture(*editor.Ui().BackBuffer());
    ASSERT_FALSE(file.empty());
    const std::string output = std::string(TAVRO_RENDER_OUTPUT) + (scale == 1.0 ? "" : scale == 1.5 ? "-1.5x" : "-2x") + ".png";
    std::ofstream(output, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                  static_cast<std::streamsize>(file.size()));

    const auto drawn = DecodePng(file.data(), file.size());
    const auto reference = ExpectedPicture(DefaultsPreviewPath(scale));
    ASSERT_NE(drawn, nullptr);
    ASSERT_NE(reference, nullptr) << DefaultsPreviewPath(scale);
    ASSERT_EQ(reference->Width(), ScaledCoordinate(736, scale));
    ASSERT_EQ(reference->Height(), ScaledCoordinate(512, scale));
    const int worst = LargestChannelDifference(*drawn, *reference);
    EXPECT_LE(worst, 1);
    std::printf("scale %.1f: largest difference from the reference: %d step(s) per channel\n", scale, worst);
  }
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
