// The editor core and the standard controls: frame choice, redraw bookkeeping, the values the
// plugin shows, the bitmap cache, and what bad input and missing bitmaps leave behind.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "HostedEditor.h"
#include "editor/IBitmapCache.h"
#include "editor/IBitmapControl.h"
#include "editor/IKnobMultiControl.h"
#include "effect/Knob.h"
#include "raster/IMemoryBitmap.h"

namespace editortest {
namespace {

IBitmapStrip StackOf(int height, int frames) {
  IBitmapStrip strip;
  strip.width = 96;
  strip.height = height;
  strip.frameCount = frames;
  return strip;
}

// Where each class takes its frame from in a 53-frame strip 5088 pixels high, and in a 20-frame
// caption strip 640 pixels high.
TEST(FrameChoice, NearestFrameForStandardControlsTruncationForTheKnob) {
  struct Case {
    int height, frames;
    double value;
    int nearestOffset;  // IBitmapControl and IKnobMultiControl
    int knobOffset;     // Knob
  };
  const Case cases[] = {
      {5088, 53, 0.0, 0, 0},
      {5088, 53, 1.0, 4992, 4992},
      {5088, 53, 0.5, 2496, 2400},
      {5088, 53, 0.99, 4896, 4896},
      {5088, 53, 1.9 / 53, 192, 0},
      {640, 20, 19.0 / 19.0, 608, 608},
      {640, 20, 7.0 / 19.0, 224, 192},
      {512, 1, 0.7, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frames << " frames, value " << c.value);
    const IBitmapStrip strip = StackOf(c.height, c.frames);
    EXPECT_EQ(FrameOffset(strip, NearestFrame(c.frames, c.value)), c.nearestOffset);
    EXPECT_EQ(FrameOffset(strip, KnobFrame(c.frames, c.value)), c.knobOffset);
  }
  for (int k = 0; k < 20; ++k) {
    EXPECT_EQ(FrameOffset(StackOf(640, 20), NearestFrame(20, k / 19.0)), 32 * k) << "value " << k;
  }
}

TEST(FrameChoice, ValuesBeyondTheRangeDrawTheEndFrames) {
  for (double value : {-1.0, -1e300, 2.0, 1e300, std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(value);
    const int nearest = NearestFrame(53, value);
    const int knob = KnobFrame(53, value);
    EXPECT_TRUE(nearest == 1 || nearest == 53);
    EXPECT_TRUE(knob == 1 || knob == 53);
  }
}

// The knob draws exactly its chosen frame of the strip into its rectangle.
TEST(FrameChoice, TheKnobCopiesItsFrameIntoTheBackBuffer) {
  HostedEditor editor;
  editor.SetParameter(kWetVolume, 0.5f);
  editor.Ui().Control(kBackground)->SetHidden(true);
  editor.RepaintAll();
  auto* knob = dynamic_cast<Knob*>(&editor.Control(kWetVolumeKnob));
  const IRasterBitmap& strip = *knob->Strip().image;
  const IRasterBitmap& buffer = *editor.Ui().BackBuffer();
  // Over transparent black, an alpha-blended pixel of full alpha is the frame's own.
  int compared = 0;
  for (int y = 0; y < 96; ++y) {
    for (int x = 0; x < 96; ++x) {
      const IPixel source = strip.Row(2400 + y)[x];
      if ((source >> 24) != 255) continue;
      ASSERT_EQ(buffer.Row(400 + y)[x] & 0xffffff, source & 0xffffff) << x << ", " << y;
      ++compared;
    }
  }
  EXPECT_GT(compared, 1000);
}

TEST(RedrawBookkeeping, ATickRepaintsTheUnionOfWhatChanged) {
  HostedEditor editor;
  editor.RepaintAll();
  IRectangle area;
  EXPECT_FALSE(editor.Ui().GatherDirtyArea(area)) << "everything was drawn";

  editor.Control(kDryVolumeKnob).MarkChanged(false);
  editor.Control(kPanModeSelector).MarkChanged(false);
  ASSERT_TRUE(editor.Ui().GatherDirtyArea(area));
  EXPECT_EQ(area, (IRectangle{0, 280, 432, 400}));
  EXPECT_EQ(editor.TicksUntilClean(), 1) << "MarkChanged draws once";
  EXPECT_EQ(editor.Ui().presented.back(), (IRectangle{0, 280, 432, 400}));
}

TEST(RedrawBookkeeping, AHostValueIsDrawnTwiceAndTheSameValueNotAtAll) {
  HostedEditor editor;
  editor.RepaintAll();
  editor.SetParameter(kDryVolume, 0.75f);
  EXPECT_EQ(editor.Control(kDryVolumeKnob).Value(), 0.75);
  IRectangle area;
  ASSERT_TRUE(editor.Ui().GatherDirtyArea(area));
  EXPECT_EQ(area, (IRectangle{0, 304, 96, 400}));
  EXPECT_EQ(editor.TicksUntilClean(), 2);

  editor.SetParameter(kDryVolume, 0.75f);
  EXPECT_FALSE(editor.Ui().GatherDirtyArea(area));
}

TEST(RedrawBookkeeping, AHiddenControlIsNotDrawnButItsPlaceIsRepainted) {
  HostedEditor editor;
  editor.RepaintAll();
  auto* background = dynamic_cast<IBitmapControl*>(&editor.Control(kBackground));
  IControl& knob = editor.Control(kDryVolumeKnob);
  knob.SetHidden(true);
  IRectangle area;
  ASSERT_TRUE(editor.Ui().GatherDirtyArea(area));
  EXPECT_EQ(area, knob.Rectangle());
  editor.TicksUntilClean();
  EXPECT_EQ(editor.Ui().ControlIndexAt(48, 350), kBackground);
  const IRasterBitmap& buffer = *editor.Ui().BackBuffer();
  for (int y = 304; y < 400; y += 7) {
    for (int x = 0; x < 96; x += 5) {
      ASSERT_EQ(buffer.Row(y)[x], background->Strip().image->Row(y)[x]) << x << ", " << y;
    }
  }
}

TEST(RedrawBookkeeping, OpeningTheWindowRepaintsEverything) {
  HostedEditor editor;
  editor.RepaintAll();
  int parent = 0;
  editor.fx.Dispatch(effEditOpen, 0, 0, &parent);
  IRectangle area;
  ASSERT_TRUE(editor.Ui().GatherDirtyArea(area));
  EXPECT_EQ(area, (IRectangle{0, 0, 736, 512}));
}

// An instance holds editor pixels only while its editor is shown: none after construction,
// parameter changes and processing; the first repaint of an opening makes them at the editor's
// size; the closing frees them, as often as the host opens and closes.
TEST(Surfaces, ExistFromTheFirstRepaintOfAnOpeningToTheClosing) {
  HostedEditor editor;
  editor.SetPlain(kDriveAmount, 0.0);
  editor.fx.Idle(4 * editor.fx.BlockSize());
  EXPECT_EQ(editor.Ui().BackBuffer(), nullptr);
  EXPECT_EQ(editor.Ui().ScratchBitmap(), nullptr);
  int parent = 0;
  for (int opening = 0; opening < 3; ++opening) {
    SCOPED_TRACE(opening);
    ASSERT_EQ(editor.fx.Dispatch(effEditOpen, 0, 0, &parent), 1);
    editor.RepaintAll();
    ASSERT_NE(editor.Ui().BackBuffer(), nullptr);
    EXPECT_EQ(editor.Ui().BackBuffer()->Width(), 736);
    EXPECT_EQ(editor.Ui().BackBuffer()->Height(), 512);
    EXPECT_NE(editor.Ui().ScratchBitmap(), nullptr);
    EXPECT_EQ(editor.fx.Dispatch(effEditClose), 1);
    EXPECT_EQ(editor.Ui().BackBuffer(), nullptr);
    EXPECT_EQ(editor.Ui().ScratchBitmap(), nullptr);
  }
}

TEST(RedrawBookkeeping, AnEditorWithoutControlsPresentsNothing) {
  HostedEditor editor;
  RecordingGraphics bare(editor.fx.Plug(), 100, 100, 120);
  EXPECT_TRUE(bare.RepaintRegion(IRectangle{0, 0, 100, 100}));
  EXPECT_TRUE(bare.presented.empty());
}

// Host values in the parameter's own units are limited to its range before they are normalised;
// normalised ones outside 0..1 are limited, and a NaN changes nothing: the control never holds one.
TEST(ShownValues, ArePlainLimitedNormalisedLimitedAndNeverNaN) {
  struct Case {
    const char* what;
    double value;
    bool normalised;
    double shown;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"plain above the range", 3.0, false, 1.0},
      {"plain below the range", -5.0, false, 0.0},
      {"plain inside", 0.50075, false, 0.5},
      {"normalised above 1", 2.0, true, 1.0},
      {"normalised below 0", -1.0, true, 0.0},
      {"infinite", inf, true, 1.0},
      {"minus infinite", -inf, true, 0.0},
      {"NaN", nan, true, 0.25},
      {"NaN in own units", nan, false, 0.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HostedEditor editor;
    editor.Ui().ShowParameterValue(kDelayTime, 0.25, true);
    editor.Ui().ShowParameterValue(kDelayTime, c.value, c.normalised);
    EXPECT_NEAR(editor.Control(kDelayTimeKnob).Value(), c.shown, 1e-12);
  }
}

TEST(ShownValues, TheHostsNaNOrOutOfRangeValueLeavesControlAndParameterConsistent) {
  HostedEditor editor;
  editor.SetParameter(kFeedbackAmount, 0.3f);
  editor.SetParameter(kFeedbackAmount, std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(static_cast<float>(editor.Control(7).Value()), 0.3f);
  EXPECT_FLOAT_EQ(static_cast<float>(editor.fx.Plug().Parameter(kFeedbackAmount)->NormalisedValue()), 0.3f);
  editor.SetParameter(kFeedbackAmount, 7.0f);
  EXPECT_EQ(editor.Control(7).Value(), 1.0);
  EXPECT_EQ(editor.fx.ValueOf(kFeedbackAmount), 1.0);
  editor.RepaintAll();
}

// The cache keeps one image per identifier for the process; a failed load is tried again on the
// next request and adds another entry.
TEST(BitmapCache, SharesOneImageAndTriesAgainAfterAFailedLoad) {
  HostedEditor editor;
  RecordingGraphics& ui = editor.Ui();
  int loads = 0;
  ui.loader = [&loads](int) -> std::unique_ptr<IRasterBitmap> {
    if (++loads == 1) return nullptr;
    return IMemoryBitmap::Create(4, 8);
  };
  const int entries = IBitmapCache::EntryCount();
  const IBitmapStrip failed = ui.LoadBitmapStrip(7001, "x.png", 2);
  EXPECT_EQ(failed.image, nullptr);
  EXPECT_EQ(failed.width, 0);
  EXPECT_EQ(failed.height, 0);
  const IBitmapStrip loaded = ui.LoadBitmapStrip(7001, "x.png", 2);
  ASSERT_NE(loaded.image, nullptr);
  EXPECT_EQ(loaded.width, 4);
  EXPECT_EQ(loaded.height, 8);
  EXPECT_EQ(loaded.FrameHeight(), 4);
  EXPECT_EQ(ui.LoadBitmapStrip(7001, "other path.png", 2).image, loaded.image) << "by identifier only";
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(IBitmapCache::EntryCount(), entries + 2);
}

TEST(BitmapCache, FrameCountsAreLimitedSoThatEveryFrameHasAPixel) {
  HostedEditor editor;
  editor.Ui().loader = [](int) { return IMemoryBitmap::Create(4, 8); };
  struct Case {
    int asked, frames, frameHeight;
  };
  int id = 7100;
  for (const Case& c : {Case{0, 1, 8}, Case{-3, 1, 8}, Case{8, 8, 1}, Case{100, 8, 1}, Case{3, 3, 2}}) {
    SCOPED_TRACE(c.asked);
    const IBitmapStrip strip = editor.Ui().LoadBitmapStrip(id++, "x.png", c.asked);
    EXPECT_EQ(strip.frameCount, c.frames);
    EXPECT_EQ(strip.FrameHeight(), c.frameHeight);
    for (double value : {0.0, 0.5, 1.0}) {
      const int offset = FrameOffset(strip, NearestFrame(strip.frameCount, value));
      EXPECT_GE(offset, 0);
      EXPECT_LE(offset + strip.FrameHeight(), strip.height);
    }
  }
}

// A control whose bitmap is missing has no size: it is never hit, draws nothing and keeps its
// value under the pointer; the rest of the editor draws as ever.
TEST(MissingBitmap, LeavesAControlOfNoSizeAndTheRestDraws) {
  HostedEditor editor;
  RecordingGraphics& ui = editor.Ui();
  ui.loader = [](int) { return nullptr; };
  const IBitmapStrip missing = ui.LoadBitmapStrip(7200, "gone.png", 53);
  EXPECT_EQ(missing.image, nullptr);
  EXPECT_EQ(missing.frameCount, 1);
  auto knob = std::make_unique<Knob>(&editor.fx.Plug(), 300, 200, kFeedbackAmount, missing, 4.0);
  Knob* added = knob.get();
  ui.AppendControl(std::move(knob));
  EXPECT_EQ(added->Rectangle(), (IRectangle{300, 200, 300, 200}));
  EXPECT_NE(ui.ControlIndexAt(300, 200), ui.ControlCount() - 1);
  EXPECT_FALSE(added->Render(ui));
  const double before = added->Value();
  added->HandleDrag(300, 190, 0, -10, kLeft);
  EXPECT_EQ(added->Value(), before);
  editor.RepaintAll();
  EXPECT_EQ(ui.presented.size(), 1u);
}

// A control bound to an index outside the parameter table is bound to nothing: the host hears
// nothing of it, and the plugin's values never reach it.
TEST(ParameterOutsideTheTable, IsTreatedAsNoParameter) {
  HostedEditor editor;
  RecordingGraphics& ui = editor.Ui();
  auto* knobStrip = &dynamic_cast<Knob&>(editor.Control(kDryVolumeKnob)).Strip();
  for (int index : {22, 1000, -7}) {
    SCOPED_TRACE(index);
    auto knob = std::make_unique<Knob>(&editor.fx.Plug(), 300, 600, index, *knobStrip, 4.0);
    ui.AppendControl(std::move(knob));
    editor.fx.Host().ForgetCalls();
    ui.PointerPressed(340, 640, kLeft);
    ui.PointerDragged(340, 600, kLeft);
    ui.WheelTurned(340, 640, IMouseKeys{}, 2);
    ui.PointerDoubleClicked(340, 640, kLeft);
    ui.PointerReleased(340, 640, kLeft);
    ui.Control(ui.ControlCount() - 1)->RequestValueEntry();
    EXPECT_TRUE(editor.CallsOf({audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit}).empty());
    IControl& unbound = *ui.Control(ui.ControlCount() - 1);
    ui.ShowParameterValue(index, 0.5, true);
    ui.ShowParameterValue(index, 0.5, false);
    const double moved = unbound.Value();  // the gestures above move the control itself only
    ui.ShowParameterValue(index, 0.9, true);
    EXPECT_LT(unbound.DefaultValue(), 0.0) << "no value was shown";
    EXPECT_EQ(unbound.Value(), moved);
  }
  EXPECT_TRUE(ui.menus.empty());
  EXPECT_TRUE(ui.entries.empty());
}

// Nothing in the effect resizes its editor; the core's resize still leaves a consistent editor and
// tells the host the new size.
TEST(ChangeSize, DropsTheControlsRemakesTheBackBufferAndTellsTheHost) {
  HostedEditor editor;
  editor.Ui().PointerPressed(186, 120, kLeft);
  editor.Ui().ChangeSize(800, 600);
  EXPECT_EQ(editor.Ui().ControlCount(), 0);
  EXPECT_EQ(editor.Ui().CaptureIndex(), -1);
  EXPECT_EQ(editor.Ui().BackBuffer()->Width(), 800);
  EXPECT_EQ(editor.Ui().BackBuffer()->Height(), 600);
  ERect* rect = nullptr;
  ASSERT_EQ(editor.fx.Dispatch(effEditGetRect, 0, 0, &rect), 1);
  EXPECT_EQ(rect->bottom, 600);
  EXPECT_EQ(rect->right, 800);
  editor.SetParameter(kDriveAmount, 0.0f);  // the greying finds no controls and does nothing
  EXPECT_TRUE(editor.Ui().RepaintRegion(IRectangle{0, 0, 800, 600}));
}

// The rules every window layer takes from the core: the redraw tick's period from the frame rate,
// and which buttons drag (the middle button alone is no button on any platform).
TEST(WindowLayerRules, TheTickPeriodComesFromTheFrameRate) {
  struct Case {
    int frameRate;
    int milliseconds;
  };
  HostedEditor editor;
  for (const Case c : {Case{120, 8}, Case{60, 16}, Case{1000, 1}, Case{5000, 1}, Case{0, 1000}, Case{-3, 1000}}) {
    SCOPED_TRACE(c.frameRate);
    const RecordingGraphics ui(editor.fx.Plug(), 736, 512, c.frameRate);
    EXPECT_EQ(ui.TickPeriodMilliseconds(), c.milliseconds);
  }
}

TEST(WindowLayerRules, OnlyTheLeftOrRightButtonDrags) {
  struct Case {
    const char* name;
    IMouseKeys keys;
    bool drags;
  };
  const Case cases[] = {{"left", kLeft, true},
                        {"right", {false, true, false, false, false}, true},
                        {"none held (the middle button alone)", {false, false, true, false, false}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostedEditor editor;
    const double before = editor.Control(kDryVolumeKnob).Value();
    editor.Ui().PointerPressed(48, 350, kLeft);
    editor.Ui().PointerDragged(48, 340, c.keys);
    EXPECT_EQ(editor.Control(kDryVolumeKnob).Value() != before, c.drags);
  }
}

TEST(ValueEntry, AParameterWithoutTextsIsTypedInABoxOverTheControlsMiddle) {
  HostedEditor editor;
  IControl& knob = editor.Control(kDelayTimeKnob);
  editor.Ui().AskForParameterValue(&knob, editor.fx.Plug().Parameter(kDelayTime), &knob.Rectangle());
  ASSERT_EQ(editor.Ui().entries.size(), 1u);
  EXPECT_EQ(editor.Ui().entries[0].initialText, "0.2");
  EXPECT_EQ(editor.Ui().entries[0].parameter, editor.fx.Plug().Parameter(kDelayTime));
  editor.Ui().AskForParameterValue(nullptr, editor.fx.Plug().Parameter(kDelayTime), &knob.Rectangle());
  editor.Ui().AskForParameterValue(&knob, nullptr, &knob.Rectangle());
  editor.Ui().AskForParameterValue(&knob, editor.fx.Plug().Parameter(kDelayTime), nullptr);
  EXPECT_EQ(editor.Ui().entries.size(), 1u);
}

}  // namespace
}  // namespace editortest
