// The delay's own editor: its 25 controls, the target search over their overlaps, the greying, and
// what the host sees of the user's gestures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "HostedEditor.h"
#include "ScaledPreview.h"
#include "editor/IContentScale.h"
#include "editor/IBitmapControl.h"
#include "editor/IKnobMultiControl.h"
#include "editor/ISwitchPopUpControl.h"
#include "effect/Knob.h"

namespace editortest {
namespace {

// Position in the table is position in the editor's control list, so a failing trace number points
// straight at a row. The order matters as much as the places: overlapping neighbours are told
// apart by which one comes later.
TEST(DelayEditor, PlacesItsControlsOverTheBackgroundAndTheHeadersMenusLast) {
  // One expected control. The parameter is -1 where the control is bound to none, and the
  // rectangle is left, top, right, bottom at scale 1.
  struct Row {
    int parameter;
    IRectangle rectangle;
    bool selector;
  };
  // Knobs are 96 by 96 and selectors 64 by 32. Several overlap on purpose: the delay time knob
  // ends at x 234 while its sync selector, one row later, starts at 232.
  const Row rows[] = {
      {-1, {0, 0, 736, 512}, false},
      {kDelayTime, {138, 72, 234, 168}, false},       {kTempoSyncTime, {232, 104, 296, 136}, true},
      {kLfoAmount, {330, 72, 426, 168}, false},       {kLfoFrequency, {410, 72, 506, 168}, false},
      {kDriftAmount, {522, 72, 618, 168}, false},     {kDriftSpeed, {602, 72, 698, 168}, false},
      {kFeedbackAmount, {112, 248, 208, 344}, false}, {kStereoOffset, {192, 248, 288, 344}, false},
      {kPanning, {272, 248, 368, 344}, false},        {kPanMode, {368, 280, 432, 312}, true},
      {kDuckingAmount, {464, 248, 560, 344}, false},  {kDuckingAttack, {544, 248, 640, 344}, false},
      {kDuckingRelease, {624, 248, 720, 344}, false}, {kFilterMode, {132, 432, 196, 464}, true},
      {kLowPassCutoff, {192, 400, 288, 496}, false},  {kHighPassCutoff, {272, 400, 368, 496}, false},
      {kDriveAmount, {384, 400, 480, 496}, false},    {kDriveMix, {464, 400, 560, 496}, false},
      {kDriveFilterCutoff, {544, 400, 640, 496}, false}, {kDriveIterations, {624, 400, 720, 496}, false},
      {kDryVolume, {0, 304, 96, 400}, false},         {kWetVolume, {0, 400, 96, 496}, false},
  };
  // At every scale: each place times the scale, each bitmap of that scale (so each size too).
  for (double scale : kContentScales) {
    SCOPED_TRACE(scale);
    HostedEditor editor(false);
    ChooseRestoredScale(editor.fx.Plug(), scale);
    // An ASSERT, because the lines below index positions up to 24 and a shorter list would be read
    // past its end.
    ASSERT_EQ(editor.Ui().ControlCount(), 25);
    // The two header menus stand behind all the table's controls, at positions 23 and 24, and
    // carry no parameter.
    EXPECT_EQ(editor.Control(23).Rectangle(), ScaledRectangle(IRectangle{200, 8, 440, 32}, scale));
    EXPECT_EQ(editor.Control(23).ParameterIndex(), -1);
    EXPECT_EQ(editor.Control(24).Rectangle(), ScaledRectangle(IRectangle{560, 8, 632, 32}, scale));
    EXPECT_EQ(editor.Control(24).ParameterIndex(), -1);
    for (int position = 0; position < 23; ++position) {
      SCOPED_TRACE(position);
      const Row& row = rows[position];
      IControl& control = editor.Control(position);
      EXPECT_EQ(control.ParameterIndex(), row.parameter);
      EXPECT_EQ(control.Rectangle(), ScaledRectangle(row.rectangle, scale));
      // Checked both ways: a row marked as a selector must be one, and a knob or the background
      // must not be.
      EXPECT_EQ(dynamic_cast<ISwitchPopUpControl*>(&control) != nullptr, row.selector);
      // Position 0 is the background, which is neither knob nor selector, so it skips the knob
      // checks.
      if (position > 0 && !row.selector) {
        auto* knob = dynamic_cast<Knob*>(&control);
        ASSERT_NE(knob, nullptr);
        // Gearing 4 means that the full range takes four knob heights of travel, 4 * 96 = 384
        // pixels at scale 1. The drag tests below compute their expected changes from this.
        EXPECT_EQ(knob->Gearing(), 4.0);
        EXPECT_EQ(knob->KnobDirection(), IKnobControl::kVertical);
        EXPECT_EQ(knob->Strip().frameCount, 53);
      }
      // The background is copied plainly as the lowest layer. Everything above it is blended by
      // alpha, so that its transparent pixels leave the layer below visible.
      EXPECT_EQ(control.Blend().method, position == 0 ? IBlendMode::kPlainCopy : IBlendMode::kAlphaCopy);
      // Full opacity also shows that no control starts out greyed, since a greyed one is drawn at
      // 0.25.
      EXPECT_EQ(control.Blend().opacity, 1.0f);
    }
  }
}

TEST(DelayEditor, TheRecordAnnouncesAnEditorOfItsSize) {
  HostedEditor editor;
  // Compared as a whole number, not bit by bit, so a flag gained fails here just as a flag lost
  // does.
  EXPECT_EQ(editor.Effect()->flags, 0x1011);
  ERect* rect = nullptr;
  // The effect answers through a pointer to a rectangle of its own, so the test passes the address
  // of a pointer and frees nothing. The size is asked for before the window is opened.
  ASSERT_EQ(editor.fx.Dispatch(effEditGetRect, 0, 0, &rect), 1);
  EXPECT_EQ(rect->top, 0);
  EXPECT_EQ(rect->left, 0);
  EXPECT_EQ(rect->bottom, 512);
  EXPECT_EQ(rect->right, 736);
  int parent = 0;
  EXPECT_EQ(editor.fx.Dispatch(effEditOpen, 0, 0, &parent), 1);
  // The native window exists just between the open and the close call.
  EXPECT_NE(editor.Ui().NativeWindow(), nullptr);
  EXPECT_EQ(editor.fx.Dispatch(effEditClose), 1);
  EXPECT_EQ(editor.Ui().NativeWindow(), nullptr);
}

TEST(DelayEditor, EveryControlShowsItsDefaultAndNothingIsGreyedAfterConstruction) {
  HostedEditor editor(false);
  // Positions 1 to 22 are the controls with a parameter. The background and the two header menus
  // have index -1 and no value to compare.
  for (int position = 1; position < 23; ++position) {
    SCOPED_TRACE(position);
    IControl& control = editor.Control(position);
    const double shown = editor.fx.Plug().Parameter(control.ParameterIndex())->NormalisedValue();
    // Exact equality holds because both sides are the same normalised double; nothing has passed
    // through the host's 32-bit float yet. The default value is the one a double click goes back
    // to.
    EXPECT_EQ(control.Value(), shown);
    EXPECT_EQ(control.DefaultValue(), shown);
    EXPECT_FALSE(control.Greyed());
  }
}

// The search runs from the end of the list: the later of two overlapping controls wins, and a
// greyed control lets the press through to what lies beneath.
TEST(DelayEditor, PointerEventsGoToTheLastControlHitThatIsNotGreyed) {
  HostedEditor editor;
  // Both amounts are set above zero so that the hits expected below depend on the order of the
  // list alone, not on greying.
  editor.SetPlain(kLfoAmount, 0.25);    // LFO frequency usable
  editor.SetPlain(kDuckingAmount, 1.0);  // ducking attack and release usable
  struct Case {
    const char* what;
    int x, y;
    int expected;
  };
  // Rectangles include their left and top edges and exclude right and bottom. The selector {232,
  // 104, 296, 136} therefore still owns (233, 135), and the panning knob, which ends at 368, owns
  // x 367 but not 368.
  const Case cases[] = {
      {"LFO amount and frequency share x 410..425", 415, 100, kLfoFrequencyKnob},
      {"LFO amount alone", 400, 100, kLfoAmountKnob},
      {"the sync selector over the delay time knob", 232, 104, kTempoSyncSelector},
      {"the sync selector's last shared column and row", 233, 135, kTempoSyncSelector},
      {"the delay time knob beside the selector", 231, 120, kDelayTimeKnob},
      {"the low pass knob over the filter mode selector", 192, 440, kLowPassKnob},
      {"the filter mode selector beside the knob", 191, 440, kFilterModeSelector},
      {"the panning knob's last column", 367, 290, kPanningKnob},
      {"the pan mode selector where the panning knob ends", 368, 290, kPanModeSelector},
      {"dry volume's last row", 40, 399, kDryVolumeKnob},
      {"wet volume's first row", 40, 400, kWetVolumeKnob},
      {"the background", 5, 5, kBackground},
      {"outside the editor", 800, 10, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(editor.Ui().ControlIndexAt(c.x, c.y), c.expected);
  }

  // At amount zero the frequency knob greys, and the same point now falls through to the amount
  // knob, which reaches to x 425.
  editor.SetPlain(kLfoAmount, 0.0);
  EXPECT_EQ(editor.Ui().ControlIndexAt(415, 100), kLfoAmountKnob) << "LFO frequency greyed";
  editor.SetPlain(kTempoSyncTime, 6);
  // The point lies left of the sync selector, so with the delay time knob greyed only the
  // background is left to hit.
  EXPECT_EQ(editor.Ui().ControlIndexAt(150, 120), kBackground) << "delay time greyed";
}

TEST(DelayEditor, GreysOutWhatHasNoAudibleEffect) {
  struct Case {
    const char* what;
    int parameter;
    double value;
    std::vector<int> positions;
    bool greyed;
  };
  // The rows come in pairs, one that greys and one that undoes it. The tiny amounts 0.01, 0.001
  // and 1e-9 pin the rule to exactly zero: a tolerance in the comparison would fail them.
  const Case cases[] = {
      {"no LFO", kLfoAmount, 0.0, {kLfoFrequencyKnob}, true},
      {"some LFO", kLfoAmount, 0.01, {kLfoFrequencyKnob}, false},
      {"no drift", kDriftAmount, 0.0, {kDriftSpeedKnob}, true},
      {"some drift", kDriftAmount, 0.001, {kDriftSpeedKnob}, false},
      {"a note value", kTempoSyncTime, 9, {kDelayTimeKnob}, true},
      {"sync off", kTempoSyncTime, 0, {kDelayTimeKnob}, false},
      {"no ducking", kDuckingAmount, 0.0, {kDuckingAttackKnob, kDuckingReleaseKnob}, true},
      {"the least ducking", kDuckingAmount, 1e-9, {kDuckingAttackKnob, kDuckingReleaseKnob}, false},
      {"no drive", kDriveAmount, 0.0, {kDriveMixKnob, kDriveFilterCutoffKnob, kDriveIterationsKnob}, true},
      {"some drive", kDriveAmount, 0.5, {kDriveMixKnob, kDriveFilterCutoffKnob, kDriveIterationsKnob}, false},
  };
  // One editor serves all the rows, so each "some" row starts from the greyed state its partner
  // left and shows that greying can be undone.
  HostedEditor editor;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    editor.SetPlain(c.parameter, c.value);
    for (int position : c.positions) {
      EXPECT_EQ(editor.Control(position).Greyed(), c.greyed) << "position " << position;
      // Greying is visible as a blend at a quarter of full opacity, and has to go back to 1 when
      // it is lifted.
      EXPECT_EQ(editor.Control(position).Blend().opacity, c.greyed ? 0.25f : 1.0f);
    }
  }
  // Through the host's normalised path as well.
  editor.SetParameter(kDriveAmount, 0.0f);
  // Amount zero is normalised zero here, so the host's path has to reach the same greying rule as
  // the plain values above.
  EXPECT_TRUE(editor.Control(kDriveMixKnob).Greyed());
  editor.SetParameter(kDriveAmount, 0.3f);
  EXPECT_FALSE(editor.Control(kDriveMixKnob).Greyed());
}

TEST(DelayEditor, RestoredStateGreysByTheValuesRestored) {
  HostedEditor editor;
  // Three values arrive in one restore, and each has to grey its own dependants without any
  // gesture or single parameter call.
  editor.fx.Restore({{kLfoAmount, 0.0}, {kDriveAmount, 0.0}, {kTempoSyncTime, 3}});
  EXPECT_TRUE(editor.Control(kLfoFrequencyKnob).Greyed());
  EXPECT_TRUE(editor.Control(kDriveIterationsKnob).Greyed());
  EXPECT_TRUE(editor.Control(kDelayTimeKnob).Greyed());
  // The sync selector has 20 choices, so choice k sits at k / 19, and choice 3 at 3 / 19.
  EXPECT_EQ(editor.Control(kTempoSyncSelector).Value(), 3.0 / 19.0) << "the restore is shown";
}

// A press begins one edit, every drag step automates, the release ends it, wherever the pointer is.
TEST(DelayEditor, PressDragOffTheKnobAndReleaseOverTheBackgroundIsOneEdit) {
  HostedEditor editor;
  // The knob's centre: it spans x 138 to 234 and y 72 to 168. No window is opened here; the
  // pointer calls work on the control list directly.
  editor.Ui().PointerPressed(186, 120, kLeft);
  editor.Ui().PointerDragged(186, 110, kLeft);
  // The press captured the knob, so it still receives this step although the pointer is far
  // outside it. Only the 90 pixels upwards count towards the value.
  editor.Ui().PointerDragged(700, 20, kLeft);   // off the knob
  editor.Ui().PointerDragged(700, 20, kLeft);   // no movement: nothing
  editor.Ui().PointerReleased(10, 10, kLeft);   // over the background
  const std::vector<HostCall> calls =
      editor.CallsOf({audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit});
  // Begin, two automates and end. A third automate would mean that the drag without movement was
  // reported too.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls.front().opcode, audioMasterBeginEdit);
  EXPECT_EQ(calls[1].opcode, audioMasterAutomate);
  EXPECT_EQ(calls[2].opcode, audioMasterAutomate);
  EXPECT_EQ(calls.back().opcode, audioMasterEndEdit);
  // The host is told the parameter's index, not the control's position in the list.
  for (const HostCall& call : calls) EXPECT_EQ(call.index, kDelayTime);
  EXPECT_FLOAT_EQ(calls[2].opt, static_cast<float>(editor.Control(kDelayTimeKnob).Value()));
  // What the plug-in stores is what the host's float gives back when it sets the value it was told.
  const IParameter* delayTime = editor.fx.Plug().Parameter(kDelayTime);
  // The control may hold more digits than a float. The parameter has to hold the value rebuilt
  // from the float the host was told, so that host and plug-in agree exactly when the host plays
  // it back.
  EXPECT_EQ(delayTime->Value(), delayTime->PlainValue(calls[2].opt));
  EXPECT_EQ(editor.Ui().CaptureIndex(), -1);
}

TEST(DelayEditor, APressOnTheBackgroundTellsTheHostNothing) {
  HostedEditor editor;
  editor.Ui().PointerPressed(5, 5, kLeft);
  editor.Ui().PointerDragged(50, 50, kLeft);
  editor.Ui().PointerReleased(50, 50, kLeft);
  // The background has no parameter, so no edit is begun and the release has none to end.
  EXPECT_TRUE(editor.CallsOf({audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit}).empty());
}

TEST(DelayEditor, KnobsTravelTheirRangeInFourHeightsAndTenTimesFinerWithAModifier) {
  struct Case {
    const char* what;
    IMouseKeys keys;
    int dx, dy;
    double change;
  };
  // Screen y grows downwards, so a negative dy raises the value. Ten pixels make 10 / 384, about
  // 0.026, and a tenth of that with shift or control held.
  const Case cases[] = {
      {"10 px up", kLeft, 0, -10, 10.0 / 96 / 4},
      {"10 px down", kLeft, 0, 10, -10.0 / 96 / 4},
      {"10 px up with shift", {true, false, true, false, false}, 0, -10, 10.0 / 96 / 40},
      {"10 px up with control", {true, false, false, true, false}, 0, -10, 10.0 / 96 / 40},
      {"sideways", kLeft, 25, 0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new editor for each case, so that every drag starts from the same value and no change adds
    // to the one before.
    HostedEditor editor;
    const double before = editor.Control(kDryVolumeKnob).Value();  // 0.5
    editor.Ui().PointerPressed(48, 350, c.keys);
    editor.Ui().PointerDragged(48 + c.dx, 350 + c.dy, c.keys);
    editor.Ui().PointerReleased(48 + c.dx, 350 + c.dy, c.keys);
    // The tolerance is far below a float's precision, so this also shows that the control itself
    // keeps the value as a double.
    EXPECT_NEAR(editor.Control(kDryVolumeKnob).Value() - before, c.change, 1e-12);
  }
}

// Clamped at every step: turning back changes the value at once.
TEST(DelayEditor, DraggingPastAnEndKeepsTheEndAndTurnsBackAtOnce) {
  HostedEditor editor;
  editor.Ui().PointerPressed(48, 350, kLeft);
  // 2350 pixels up would be more than six times the whole range, so the value has to stop at 1.
  editor.Ui().PointerDragged(48, -2000, kLeft);
  EXPECT_EQ(editor.Control(kDryVolumeKnob).Value(), 1.0);
  // Ten pixels back lower the value by 10 / 384. Were the overshoot remembered, the knob would sit
  // at 1 until the pointer had come back all the way.
  editor.Ui().PointerDragged(48, -1990, kLeft);
  EXPECT_NEAR(editor.Control(kDryVolumeKnob).Value(), 1.0 - 10.0 / 384, 1e-12);
  // The same at the lower end: 6990 pixels down stop at exactly 0, and the parameter follows.
  editor.Ui().PointerDragged(48, 5000, kLeft);
  EXPECT_EQ(editor.Control(kDryVolumeKnob).Value(), 0.0);
  editor.Ui().PointerReleased(48, 5000, kLeft);
  EXPECT_EQ(editor.fx.ValueOf(kDryVolume), 0.0);
}

TEST(DelayEditor, WheelNotchesAreHundredthsAndThousandthsWithAModifier) {
  HostedEditor editor;
  const double before = editor.Control(kDryVolumeKnob).Value();
  // The wheel needs no button and no press before it; the control under the pointer takes it.
  // Three notches add 3 * 0.01.
  editor.Ui().WheelTurned(48, 350, IMouseKeys{}, 3);
  EXPECT_NEAR(editor.Control(kDryVolumeKnob).Value(), before + 0.03, 1e-12);
  editor.Ui().WheelTurned(48, 350, IMouseKeys{false, false, true, false, false}, 3);
  // The modifier makes each notch 0.001, so three more lead from 0.03 to 0.033 above the start.
  // One notch back with the other modifier gives 0.032.
  EXPECT_NEAR(editor.Control(kDryVolumeKnob).Value(), before + 0.033, 1e-12);
  editor.Ui().WheelTurned(48, 350, IMouseKeys{false, false, false, true, false}, -1);
  EXPECT_NEAR(editor.Control(kDryVolumeKnob).Value(), before + 0.032, 1e-12);
  // One automate for each turn, not for each notch: the first two turns were three notches each.
  EXPECT_EQ(editor.CallsOf({audioMasterAutomate}).size(), 3u);
  EXPECT_TRUE(editor.CallsOf({audioMasterBeginEdit, audioMasterEndEdit}).empty());
}

TEST(DelayEditor, ADoubleClickRestoresTheValueTheParameterHadAtAttachment) {
  HostedEditor editor;
  // Read before any gesture, since this is the value the double click is expected to bring back.
  const double attached = editor.Control(kDelayTimeKnob).DefaultValue();
  editor.Ui().PointerPressed(186, 120, kLeft);
  editor.Ui().PointerDragged(186, 60, kLeft);
  editor.Ui().PointerReleased(186, 60, kLeft);
  // Without a real change here, the check for the restored value further down would prove nothing.
  ASSERT_NE(editor.Control(kDelayTimeKnob).Value(), attached);
  // Drops the calls of the drag, so that the count below covers the double click's events alone.
  editor.fx.Host().ForgetCalls();

  // The sequence of a double click as it reaches the editor: press, release, the double click in
  // place of a second press, and the last release.
  editor.Ui().PointerPressed(186, 120, kLeft);
  editor.Ui().PointerReleased(186, 120, kLeft);
  editor.Ui().PointerDoubleClicked(186, 120, kLeft);
  // The double click sets its value at once and captures nothing, so moving the pointer afterwards
  // would not drag the knob.
  EXPECT_EQ(editor.Ui().CaptureIndex(), -1);
  editor.Ui().PointerReleased(186, 120, kLeft);
  EXPECT_EQ(editor.Control(kDelayTimeKnob).Value(), attached);
  // The default as the host's 32-bit float carries it.
  EXPECT_NEAR(editor.fx.ValueOf(kDelayTime), 0.2, 1e-7);
  const std::vector<HostCall> calls =
      editor.CallsOf({audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit});
  ASSERT_EQ(calls.size(), 4u) << "press, release, the double click's value, the last release";
  EXPECT_EQ(calls[0].opcode, audioMasterBeginEdit);
  EXPECT_EQ(calls[1].opcode, audioMasterEndEdit);
  EXPECT_EQ(calls[2].opcode, audioMasterAutomate);
  EXPECT_EQ(calls[3].opcode, audioMasterEndEdit);
}

// The menu lists the texts in the order they were added, not by value.
TEST(DelayEditor, ThePanModeMenuListsItsChoicesAsAddedAndSetsTheChosenValue) {
  // The choice is the place in the menu, from 0, and -1 stands for a menu closed without one. The
  // plain value is what the parameter holds afterwards.
  struct Case {
    int choice;
    double plain;
  };
  // Places and values differ: "Circular" is second in the menu but has the value 2, and "Ping
  // pong" is third with the value 1. Taking the place for the value would swap the two.
  for (const Case& c : {Case{1, 2.0}, Case{2, 1.0}, Case{0, 0.0}, Case{-1, 0.0}}) {
    SCOPED_TRACE(c.choice);
    HostedEditor editor;
    // Set before the press, because this menu opens and answers within the press itself.
    editor.Ui().menuChoice = c.choice;
    editor.Ui().PointerPressed(400, 296, kLeft);
    editor.Ui().PointerReleased(400, 296, kLeft);
    ASSERT_EQ(editor.Ui().menus.size(), 1u);
    const RecordingGraphics::ShownMenu& menu = editor.Ui().menus[0];
    EXPECT_EQ(menu.texts, (std::vector<std::string>{"Static", "Circular", "Ping pong"}));
    // A new editor stands at "Static", so the first entry carries the tick.
    EXPECT_EQ(menu.flags, (std::vector<int32_t>{IChoiceItem::kTicked, 0, 0}));
    EXPECT_EQ(menu.rectangle, (IRectangle{368, 280, 432, 312}));
    EXPECT_EQ(editor.fx.ValueOf(kPanMode), c.plain);
    const std::vector<HostCall> calls =
        editor.CallsOf({audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit});
    // At least three, since begin edit, a value and end edit are required while a repeated value
    // in between is allowed.
    ASSERT_GE(calls.size(), 3u) << "the value is sent again after the menu, chosen or not";
    EXPECT_EQ(calls.front().opcode, audioMasterBeginEdit);
    EXPECT_EQ(calls.back().opcode, audioMasterEndEdit);
  }
}

// A menu that stays open after the press, as the X11 layer's does, closes on a later tick: the
// host hears the same calls with the same values as from a modal menu, whenever the press's
// release comes (before the menu closes, after it, or never, outside the window), and closing the
// editor closes the menu as without a choice. The next press is an ordinary one.
TEST(DelayEditor, AMenuThatStaysOpenGivesTheHostTheCallsOfAModalMenu) {
  // When the button comes up relative to the menu's closing. The host's calls must not depend on
  // it.
  enum class Release { BeforeTheMenuCloses, AfterIt, Never };
  struct Case {
    const char* name;
    int choice;
    Release release;
    bool editorClosed;  ///< the menu closes with the editor
  };
  const Case cases[] = {
      {"chosen, released first", 1, Release::BeforeTheMenuCloses, false},
      {"chosen, released after", 2, Release::AfterIt, false},
      {"chosen, never released", 1, Release::Never, false},
      {"closed without a choice", -1, Release::BeforeTheMenuCloses, false},
      {"closed with the editor", -1, Release::BeforeTheMenuCloses, true},
  };
  const auto selectorCalls = [](HostedEditor& editor) {
    return editor.CallsOf({audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit});
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reference: the same choice made through a menu that answers within the press. Its calls
    // are what the second editor has to match one by one.
    HostedEditor modal;
    modal.Ui().menuChoice = c.choice;
    modal.Ui().PointerPressed(400, 296, kLeft);
    modal.Ui().PointerReleased(400, 296, kLeft);

    HostedEditor editor;
    int parent = 0;
    // This editor is really opened, because one case ends by closing it while the menu is up.
    ASSERT_EQ(editor.fx.Dispatch(effEditOpen, 0, 0, &parent), 1);
    editor.fx.Host().ForgetCalls();
    RecordingGraphics& ui = editor.Ui();
    // From here on, a press only opens the menu; the choice is delivered later, when the menu
    // closes.
    ui.menusStayOpen = true;
    ui.menuChoice = c.choice;
    ui.PointerPressed(400, 296, kLeft);
    ASSERT_EQ(ui.menus.size(), 1u);
    EXPECT_EQ(ui.menus[0].owner, &editor.Control(kPanModeSelector));
    EXPECT_TRUE(ui.PopupMenuOpen());
    EXPECT_EQ(ui.CaptureIndex(), -1) << "the menu holds the pointer";
    ASSERT_EQ(selectorCalls(editor).size(), 1u) << "the press's begin edit, nothing yet from the menu";
    // With the menu still open, this release must not end the edit early, or the value would reach
    // the host after its end edit.
    if (c.release == Release::BeforeTheMenuCloses) ui.PointerReleased(400, 296, kLeft);
    if (c.editorClosed) {
      // Closing the editor has to close the menu too. The choice in that case is -1, so the
      // reference is a menu left without a choice.
      EXPECT_EQ(editor.fx.Dispatch(effEditClose), 1);
    } else {
      ui.CloseMenu();
    }
    EXPECT_FALSE(ui.PopupMenuOpen());
    if (c.release == Release::AfterIt) ui.PointerReleased(400, 296, kLeft);

    const std::vector<HostCall> expected = selectorCalls(modal);
    const std::vector<HostCall> calls = selectorCalls(editor);
    // Compared before the loop, which indexes both lists with one counter.
    ASSERT_EQ(calls.size(), expected.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(calls[i].opcode, expected[i].opcode);
      EXPECT_EQ(calls[i].index, expected[i].index);
      EXPECT_EQ(calls[i].opt, expected[i].opt);
    }
    EXPECT_EQ(editor.fx.ValueOf(kPanMode), modal.fx.ValueOf(kPanMode));

    // The selector's calls are dropped, so that what follows shows only whether the finished menu
    // left a capture or an open edit behind.
    editor.fx.Host().ForgetCalls();
    ui.PointerPressed(186, 120, kLeft);
    ui.PointerReleased(186, 120, kLeft);
    const std::vector<HostCall> press = selectorCalls(editor);
    // A press and release without movement are just a begin and an end; a leftover from the menu
    // would add to them.
    ASSERT_EQ(press.size(), 2u);
    EXPECT_EQ(press[0].opcode, audioMasterBeginEdit);
    EXPECT_EQ(press[1].opcode, audioMasterEndEdit);
  }
}

TEST(DelayEditor, TheMenuTicksTheCurrentChoice) {
  HostedEditor editor;
  editor.SetPlain(kPanMode, kPanPingPong);
  editor.Ui().PointerPressed(400, 296, IMouseKeys{false, true, false, false, false});
  ASSERT_EQ(editor.Ui().menus.size(), 1u) << "any button opens the menu";
  // The tick goes by the entry's value, not its place: ping pong has the value 1 but is added
  // third.
  EXPECT_EQ(editor.Ui().menus[0].flags, (std::vector<int32_t>{0, 0, IChoiceItem::kTicked}));
}

// A knob's right click opens a text entry for its value (TextEntryTest.cpp), never a menu.
TEST(DelayEditor, KnobsAskForNoValueFromAMenuAndNoControlUsesKeys) {
  HostedEditor editor;
  editor.Ui().PointerPressed(186, 120, IMouseKeys{false, true, false, false, false});
  editor.Ui().PointerReleased(186, 120, IMouseKeys{});
  EXPECT_TRUE(editor.Ui().menus.empty());
  EXPECT_EQ(editor.Ui().entries.size(), 1u);
  // False means that the key was not used. The three points are a knob, the background and a place
  // outside the editor.
  EXPECT_FALSE(editor.Ui().KeyPressed(186, 120, kKeySpace));
  EXPECT_FALSE(editor.Ui().KeyPressed(5, 5, kKeyUp));
  EXPECT_FALSE(editor.Ui().KeyPressed(900, 900, kKeyLetterA));
}

// The editor's picture, row after row.
std::vector<IPixel> PictureOf(HostedEditor& editor) {
  const IRasterBitmap& back = *editor.Ui().BackBuffer();
  std::vector<IPixel> pixels;
  for (int y = 0; y < back.Height(); ++y) pixels.insert(pixels.end(), back.Row(y), back.Row(y) + back.Width());
  return pixels;
}

// How many pixels of two pictures differ (all of the larger when their sizes differ).
std::size_t DifferingPixels(const std::vector<IPixel>& a, const std::vector<IPixel>& b) {
  if (a.size() != b.size()) return std::max(a.size(), b.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
  return differing;
}

// The controls follow the plugin while no window is open, their greying too, so that an opening
// after any change, the first or a later one, shows what an editor open all along shows.
TEST(DelayEditor, AnOpeningAfterChangesShowsWhatAnEditorOpenAllAlongShows) {
  // The change is a function so that exactly the same steps can be applied to both editors.
  struct Case {
    const char* what;
    std::function<void(HostedEditor&)> change;
  };
  const Case cases[] = {
      {"host automation",
       [](HostedEditor& e) {
         e.SetPlain(kTempoSyncTime, 6);
         e.SetPlain(kDriveAmount, 0.0);
         e.SetPlain(kPanMode, kPanPingPong);
         e.SetParameter(kWetVolume, 0.9f);
       }},
      {"a factory program", [](HostedEditor& e) { e.fx.Dispatch(effSetProgram, 0, 2); }},
      {"a restored chunk",
       [](HostedEditor& e) { e.fx.Restore({{kLfoAmount, 0.3}, {kDuckingAmount, 2.0}, {kFilterMode, 3}}); }},
  };
  int parent = 0;
  for (const Case& c : cases) {
    // An editor that was open before might keep something stale from then, which one never opened
    // cannot have; both have to come out the same.
    for (bool openedBefore : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.what << (openedBefore ? ", opened and closed before" : ", never opened"));
      HostedEditor allAlong;
      HostedEditor closed;
      ASSERT_EQ(allAlong.fx.Dispatch(effEditOpen, 0, 0, &parent), 1);
      // The first repaint makes the back buffer that the picture is read from.
      allAlong.RepaintAll();
      if (openedBefore) {
        closed.fx.Dispatch(effEditOpen, 0, 0, &parent);
        closed.RepaintAll();
        closed.fx.Dispatch(effEditClose);
      }
      const std::vector<IPixel> atDefaults = PictureOf(allAlong);
      c.change(allAlong);
      c.change(closed);
      // Changes made while the editor is closed update the controls only, even if it was open
      // before.
      EXPECT_EQ(closed.Ui().BackBuffer(), nullptr) << "no pixels while closed";
      ASSERT_EQ(closed.fx.Dispatch(effEditOpen, 0, 0, &parent), 1);
      // Both are repainted in full, so the pictures compare the state of the controls and not
      // which areas each editor happened to redraw.
      allAlong.RepaintAll();
      closed.RepaintAll();
      const std::vector<IPixel> shown = PictureOf(allAlong);
      // Guards the next check: if the change were invisible, two equal pictures would say nothing
      // about the closed editor having followed it.
      EXPECT_GT(DifferingPixels(atDefaults, shown), 0u) << "the change shows";
      EXPECT_EQ(DifferingPixels(PictureOf(closed), shown), 0u);
    }
  }
}

TEST(DelayEditor, BitmapsAreSharedByEveryInstance) {
  HostedEditor first;
  HostedEditor second;
  auto* a = dynamic_cast<IBitmapControl*>(&first.Control(kBackground));
  auto* b = dynamic_cast<IBitmapControl*>(&second.Control(kBackground));
  // Two missing images would compare equal below, so the first must be shown to exist.
  ASSERT_NE(a->Strip().image, nullptr);
  // The same pointer, not just equal pixels: both live instances draw from one image.
  EXPECT_EQ(a->Strip().image, b->Strip().image);
  EXPECT_EQ(a->Strip().width, 736);
  EXPECT_EQ(a->Strip().height, 512);
}

}  // namespace
}  // namespace editortest
