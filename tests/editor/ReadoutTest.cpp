// A knob's readout: when it shows, what it says, and how it looks against the generator's picture.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "HostedEditor.h"
#include "ScaledPreview.h"
#include "core/IParameter.h"
#include "editor/IContentScale.h"
#include "raster/IBlit.h"
#include "editor/IValueReadout.h"
#include "effect/Knob.h"
#include "raster/IPngDecoder.h"

namespace editortest {
namespace {

Knob& KnobAt(HostedEditor& editor, int position) { return *dynamic_cast<Knob*>(&editor.Control(position)); }

std::string ReadoutOf(HostedEditor& editor, int parameter) {
  char text[IParameter::kFormatSize];
  FormatReadout(*editor.fx.Plug().Parameter(parameter), text);
  return text;
}

// The host's display for a parameter: effGetParamDisplay and effGetParamLabel, as a host joins them.
std::string HostDisplayOf(HostedEditor& editor, int parameter) {
  char display[64] = {};
  char label[64] = {};
  editor.Effect()->dispatcher(editor.Effect(), effGetParamDisplay, parameter, 0, display, 0.f);
  editor.Effect()->dispatcher(editor.Effect(), effGetParamLabel, parameter, 0, label, 0.f);
  return label[0] ? std::string(display) + " " + label : std::string(display);
}

TEST(Readout, ShowsWhileHeldAndForItsHoldTimeAfter) {
  IValueReadout readout;
  const auto start = IValueReadout::Clock::now();
  EXPECT_FALSE(readout.ShownAt(start));
  readout.Touch(start);
  EXPECT_TRUE(readout.ShownAt(start + IValueReadout::kHold - std::chrono::milliseconds(1)));
  EXPECT_FALSE(readout.ShownAt(start + IValueReadout::kHold));
}

TEST(Readout, AppearsOnDragAndWheelAndShowsTheDisplayText) {
  struct GestureCase {
    const char* name;
    int position;
    int parameter;
    void (*gesture)(IGraphics&, int x, int y);
  };
  const GestureCase cases[] = {
      {"drag on the delay time", kDelayTimeKnob, kDelayTime,
       [](IGraphics& ui, int x, int y) {
         ui.PointerPressed(x, y, kLeft);
         ui.PointerDragged(x, y - 7, kLeft);
       }},
      {"wheel on the dry volume", kDryVolumeKnob, kDryVolume,
       [](IGraphics& ui, int x, int y) { ui.WheelTurned(x, y, IMouseKeys{}, 3); }},
  };
  for (const GestureCase& c : cases) {
    SCOPED_TRACE(c.name);
    HostedEditor editor;
    editor.RepaintAll();
    Knob& knob = KnobAt(editor, c.position);
    EXPECT_FALSE(knob.ReadoutDrawn());
    const IRectangle& area = knob.Rectangle();
    c.gesture(editor.Ui(), area.left + 48, area.top + 43);
    EXPECT_GT(editor.TicksUntilClean(), 0);
    EXPECT_TRUE(knob.ReadoutDrawn());
    EXPECT_EQ(ReadoutOf(editor, c.parameter), HostDisplayOf(editor, c.parameter));
  }
}

// Once its hold time has passed, the knob asks for one more drawing, and that one has no readout.
TEST(Readout, GoesShortlyAfterTheLastNotch) {
  HostedEditor editor;
  editor.RepaintAll();
  editor.Ui().WheelTurned(24, 350, IMouseKeys{}, 1);  // the dry volume knob
  editor.TicksUntilClean();
  Knob& knob = KnobAt(editor, kDryVolumeKnob);
  ASSERT_TRUE(knob.ReadoutDrawn());
  std::this_thread::sleep_for(IValueReadout::kHold + std::chrono::milliseconds(50));
  EXPECT_TRUE(knob.NeedsRedraw());
  EXPECT_EQ(editor.TicksUntilClean(), 1);
  EXPECT_FALSE(knob.ReadoutDrawn());
}

// Where the host's two decimals hide the value, the readout keeps the value readable.
TEST(Readout, ShowsTheHostsTextUnlessTwoDecimalsHideTheValue) {
  const struct {
    int parameter;
    double value;
    const char* text;
  } cases[] = {
      {kLfoFrequency, 2.0, "2.00 hz"},   // the host's display with the unit
      {kDriveIterations, 4.0, "4"},      // whole numbers stay whole
      {kDriftAmount, 0.0002, "0.0002"},  // range 0.05: four decimals, where the host shows "0.00"
      {kLfoAmount, 0.125, "0.125"},      // range 0.5: three
      {kFeedbackAmount, -0.25, "-0.25"}, // range 2: the host's two
      {kPanMode, 1.0, "Ping pong"},      // a display text, without unit
  };
  HostedEditor editor;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    editor.SetPlain(c.parameter, c.value);
    EXPECT_EQ(ReadoutOf(editor, c.parameter), c.text);
  }
}

TEST(Readout, FollowsThePointerOverKnobsOnly) {
  HostedEditor editor;
  IGraphics& ui = editor.Ui();
  ui.PointerMoved(186, 120);  // the delay time knob's centre
  EXPECT_EQ(ui.HoveredControl(), &editor.Control(kDelayTimeKnob));
  editor.TicksUntilClean();
  EXPECT_TRUE(KnobAt(editor, kDelayTimeKnob).ReadoutDrawn());
  ui.PointerMoved(30, 20);  // the header: only the background
  EXPECT_EQ(ui.HoveredControl(), &editor.Control(kBackground));
  ui.PointerLeft();
  EXPECT_EQ(ui.HoveredControl(), nullptr);
}

// The pointer resting on the LFO frequency knob at the defaults: the generator composes the same
// picture from the same plate and atlas (resources/preview-readout.png), without greying, as the
// picture at the defaults.
TEST(Readout, TheHoveredKnobMatchesTheGeneratorsPicture) {
  HostedEditor editor(false);
  editor.Ui().PointerMoved(458, 115);
  editor.RepaintAll();
  ASSERT_TRUE(KnobAt(editor, kLfoFrequencyKnob).ReadoutDrawn());
  const auto reference = ExpectedPicture(TAVRO_READOUT_PREVIEW_PNG);
  ASSERT_NE(reference, nullptr) << TAVRO_READOUT_PREVIEW_PNG;
  EXPECT_LE(LargestChannelDifference(*editor.Ui().BackBuffer(), *reference), 1);
}

// The readout at every scale: the plate of that scale at the knob's readout box times the scale,
// the text written with that scale's atlas, over the preview of the scale. At scale 1 the same
// composition is the generator's own picture (above).
TEST(Readout, TheHoveredKnobAtEveryScaleIsThePlateAndItsTextOverThePreview) {
  for (double scale : kContentScales) {
    SCOPED_TRACE(scale);
    HostedEditor editor(false);
    ChooseRestoredScale(editor.fx.Plug(), scale);
    IGraphics& ui = editor.Ui();
    const IRectangle knob = editor.Control(kLfoFrequencyKnob).Rectangle();
    ui.PointerMoved((knob.left + knob.right) / 2, (knob.top + knob.bottom) / 2);
    ui.RepaintRegion(IRectangle{0, 0, ui.Width(), ui.Height()});
    ASSERT_TRUE(KnobAt(editor, kLfoFrequencyKnob).ReadoutDrawn());

    std::unique_ptr<IMemoryBitmap> expected = ExpectedPicture(DefaultsPreviewPath(scale));
    ASSERT_NE(expected, nullptr);
    const IRectangle place = ScaledRectangle(Knob::kReadoutBox, scale);
    const IRectangle box{knob.left + place.left, knob.top + place.top, knob.left + place.right, knob.top + place.bottom};
    const IBitmapStrip plate = ui.LoadBitmapStrip(ScaledResourceId(109, scale), "readout.png", 1);
    ASSERT_NE(plate.image, nullptr);
    ASSERT_EQ(plate.width, box.Width());
    ASSERT_EQ(plate.height, box.Height());
    Blit(*expected, *plate.image, box.left, box.top, IPixelRect{0, 0, plate.width, plate.height}, 1.0f,
         kBlitSourceAlpha | kBlitCopy);
    WriteLine(ui, *expected, "2.00 hz", box, kPlateTextColour, true);
    EXPECT_LE(LargestChannelDifference(*ui.BackBuffer(), *expected), 1);
  }
}

}  // namespace
}  // namespace editortest
