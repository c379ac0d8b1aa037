#pragma once
// A plug-in shaped like the delay (tests/vst's TestPlugVST) with a Windows editor of a few controls
// at the delay's places: the background, the "Delay time" and "LFO frequency" knobs, the "Pan mode"
// selector, and two selectors bound to a continuous and an integer parameter, which prompt with a
// text entry box since those parameters have no display texts. Built in this program, so a test
// reaches the editor object as well as the effect record.

#include <memory>

#include "editor/IBitmapControl.h"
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

constexpr int kDelayTime = 0;
constexpr int kLfoFrequency = 2;
constexpr int kPanMode = 8;
constexpr int kDriveIterations = 19;

/// The delay-shaped test plug-in with its editor attached, as the effect's layout would leave it.
inline vsttest::TestPlugVST* MakeWindowedPlug(bool* destroyed) {
  auto* plug = new vsttest::TestPlugVST("2-2", destroyed);
  plug->FillPresets("Empty", plug->PresetCount());
  auto* editor = new IGraphicsWin(*plug, kWidth, kHeight, 120);
  editor->SetBackground(editor->LoadBitmapStrip(101, "resources/img/bg.png", 1));
  const IBitmapStrip knob = editor->LoadBitmapStrip(102, "resources/img/knob left.png", 53);
  const IBitmapStrip panModes = editor->LoadBitmapStrip(106, "resources/img/pan modes.png", 3);
  const IBitmapStrip captions = editor->LoadBitmapStrip(107, "resources/img/filter modes.png", 4);
  editor->AppendControl(std::make_unique<IKnobMultiControl>(plug, 138, 72, kDelayTime, knob, IKnobControl::kVertical, 4.0));
  editor->AppendControl(std::make_unique<IKnobMultiControl>(plug, 410, 72, kLfoFrequency, knob, IKnobControl::kVertical, 4.0));
  editor->AppendControl(std::make_unique<ISwitchPopUpControl>(plug, 368, 280, kPanMode, panModes));
  editor->AppendControl(std::make_unique<ISwitchPopUpControl>(plug, 100, 440, kDelayTime, captions));
  editor->AppendControl(std::make_unique<ISwitchPopUpControl>(plug, 300, 440, kDriveIterations, captions));
  plug->AttachEditor(editor);
  return plug;
}

/// The editor of such a plug-in.
inline IGraphicsWin& EditorOf(vsttest::TestPlugVST& plug) { return static_cast<IGraphicsWin&>(*plug.Editor()); }

}  // namespace windowtest
