#pragma once
// The adapter's test plug-in (tests/vst's TestPlugVST, with the made-up parameters of
// tests/core/TestPlug.h) with a Windows editor of a few controls at the delay's places: the
// background, two knobs where "Delay time" and "LFO frequency" sit, the pan mode's selector bound
// to the three-choice row, and two selectors bound to a continuous and an integer parameter, which
// prompt with a text entry box since those parameters have no display texts. Built in this program, so a test
// reaches the editor object as well as the effect record.

#include <memory>

#include "editor/IBitmapControl.h"
#include "editor/IContentScale.h"
#include "editor/IKnobMultiControl.h"
#include "editor/ISwitchPopUpControl.h"
#include "editor/win/IGraphicsWin.h"
#include "tests/vst/TestPlugVST.h"

namespace windowtest {

constexpr int kWidth = 736;
constexpr int kHeight = 512;

enum ControlPosition : int {
  kBackground = 0,
  kDelayKnob = 1,
  kLfoKnob = 2,
  kPanSelector = 3,
  kContinuousEntry = 4,
  kIntegerEntry = 5,
};

using testplug::kChoice;
using testplug::kCurved;
using testplug::kLabelled;
using testplug::kWhole;

/// The controls of the test plug-in's editor at the editor's scale: the places times the scale, the
/// bitmaps those of scale 1 (the window tests look at sizes and at what is presented, not at art).
inline void AppendWindowedControls(IGraphics& editor) {
  IPlugBase* plug = &editor.Plugin();
  const double scale = editor.ContentScale();
  const auto at = [scale](int coordinate) { return ScaledCoordinate(coordinate, scale); };
  editor.SetBackground(editor.LoadBitmapStrip(101, "resources/img/bg.png", 1));
  const IBitmapStrip knob = editor.LoadBitmapStrip(102, "resources/img/knob left.png", 53);
  const IBitmapStrip panModes = editor.LoadBitmapStrip(106, "resources/img/pan modes.png", 3);
  const IBitmapStrip captions = editor.LoadBitmapStrip(107, "resources/img/filter modes.png", 4);
  editor.AppendControl(std::make_unique<IKnobMultiControl>(plug, at(138), at(72), kCurved, knob, IKnobControl::kVertical, 4.0));
  editor.AppendControl(std::make_unique<IKnobMultiControl>(plug, at(410), at(72), kLabelled, knob, IKnobControl::kVertical, 4.0));
  editor.AppendControl(std::make_unique<ISwitchPopUpControl>(plug, at(368), at(280), kChoice, panModes));
  editor.AppendControl(std::make_unique<ISwitchPopUpControl>(plug, at(100), at(440), kCurved, captions));
  editor.AppendControl(std::make_unique<ISwitchPopUpControl>(plug, at(300), at(440), kWhole, captions));
}

/// The test plug-in with its editor attached, as the effect's layout would leave it.
inline vsttest::TestPlugVST* MakeWindowedPlug(bool* destroyed) {
  auto* plug = new vsttest::TestPlugVST("2-2", destroyed);
  plug->FillPresets("Empty", plug->PresetCount());
  auto* editor = new IGraphicsWin(*plug, kWidth, kHeight, 120);
  editor->LayOut(AppendWindowedControls);
  plug->AttachEditor(editor);
  return plug;
}

/// The editor of such a plug-in.
inline IGraphicsWin& EditorOf(vsttest::TestPlugVST& plug) { return static_cast<IGraphicsWin&>(*plug.Editor()); }

}  // namespace windowtest
