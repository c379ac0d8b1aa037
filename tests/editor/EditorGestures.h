#pragma once
// The gestures that every window layer's tests make on the editor, and what the host must see from
// each: the same begin edit, automate and end edit calls with the same values, whichever window
// system turned the pointer into the editor's input. The controls sit where the delay's layout puts
// them (the Windows tests' editor places a few of them at the same places). Each window test makes
// the gestures with its own system's messages or events and compares with these.

#include <vector>

#include "vst/VstAbi.h"

namespace editorgestures {

/// The "Delay time" knob: list position 1 of the delay's layout, rectangle 138, 72, 234, 168.
constexpr int kKnobParameter = 0;
constexpr int kKnobX = 186;  ///< its centre, editor pixels
constexpr int kKnobY = 120;
/// The knob's value the host sets before each gesture (normalised).
constexpr float kKnobStart = 0.5f;

/// The drag: a press at the knob's centre, a move 4 pixels up, a move off the knob to 300 pixels
/// right and 10 up of the centre, the release there. Shift or control make it ten times finer.
struct PointerStep {
  int dx;
  int dy;
};
constexpr PointerStep kDragPath[] = {{0, -4}, {300, -10}};
struct DragCase {
  const char* name;
  bool shift;
  bool control;
  double change;  ///< of the normalised value: 10 pixels up on a 96-pixel knob with gearing 4
};
constexpr DragCase kDragCases[] = {{"plain", false, false, 10.0 / 96.0 / 4.0},
                                   {"shift", true, false, 10.0 / 96.0 / 40.0},
                                   {"control", false, true, 10.0 / 96.0 / 40.0}};

/// The wheel over the knob: a turn of `notches` whole notches (positive away from the user).
struct WheelCase {
  const char* name;
  int notches;
  bool shift;
  double change;
};
constexpr WheelCase kWheelCases[] = {{"three notches up", 3, false, 0.03},
                                     {"one notch down", -1, false, -0.01},
                                     {"three notches with shift", 3, true, 0.003}};

/// One call the plug-in makes to the host during a gesture; value is audioMasterAutomate's.
struct ExpectedCall {
  VstInt32 opcode;
  VstInt32 index;
  float value;
};

/// The calls the gestures are about.
inline bool IsEditCall(VstInt32 opcode) {
  return opcode == audioMasterBeginEdit || opcode == audioMasterAutomate || opcode == audioMasterEndEdit;
}

/// A drag: begin, one automate per step of the path with the value the knob has then, end.
inline std::vector<ExpectedCall> DragCalls(const DragCase& drag) {
  const double gearing = (drag.shift || drag.control) ? 40.0 : 4.0;
  std::vector<ExpectedCall> calls{{audioMasterBeginEdit, kKnobParameter, 0.f}};
  double value = kKnobStart;
  int y = 0;
  for (const PointerStep& step : kDragPath) {
    value += (step.dy - y) / -96.0 / gearing;
    y = step.dy;
    calls.push_back({audioMasterAutomate, kKnobParameter, static_cast<float>(value)});
  }
  calls.push_back({audioMasterEndEdit, kKnobParameter, 0.f});
  return calls;
}

/// A wheel turn reaches the plug-in without begin or end: automates only, the last one with the
/// value start + change.
inline float AfterWheel(const WheelCase& wheel) { return static_cast<float>(kKnobStart + wheel.change); }

/// Two quick left clicks at the knob's centre: the first press and release begin and end an edit;
/// the second press is the double click, which restores the knob's default (its parameter's value
/// when the editor was attached) without a begin; its release ends an edit again.
inline std::vector<ExpectedCall> DoubleClickCalls(float attached) {
  return {{audioMasterBeginEdit, kKnobParameter, 0.f},
          {audioMasterEndEdit, kKnobParameter, 0.f},
          {audioMasterAutomate, kKnobParameter, attached},
          {audioMasterEndEdit, kKnobParameter, 0.f}};
}

/// The "Pan mode" selector, rectangle 368, 280, 432, 312 (list position 10 of the delay's layout).
/// Its menu opens with its top-left corner at the selector's bottom-left one and lists "Static",
/// "Circular", "Ping pong" in that order (the order the texts were added; their values are 0, 2
/// and 1), the current one ticked.
constexpr int kSelectorParameter = 8;
constexpr int kSelectorX = 400;
constexpr int kSelectorY = 296;
constexpr int kSelectorLeft = 368;
constexpr int kSelectorBottom = 312;
constexpr const char* kSelectorItems[] = {"Static", "Circular", "Ping pong"};
struct MenuCase {
  const char* name;
  int choice;   ///< the item chosen; -1 closes the menu without a choice
  float value;  ///< "Pan mode" afterwards, normalised, from "Static" (0)
};
constexpr MenuCase kMenuCases[] = {{"Escape", -1, 0.f}, {"the second item, Circular", 1, 1.f}};

/// A press on the selector whose menu ends as `menu` says: a choice reaches the plug-in inside the
/// press's begin and end edit, and the selector sends its value once more after the menu closes.
inline std::vector<ExpectedCall> SelectorCalls(const MenuCase& menu) {
  std::vector<ExpectedCall> calls{{audioMasterBeginEdit, kSelectorParameter, 0.f}};
  if (menu.choice >= 0) calls.push_back({audioMasterAutomate, kSelectorParameter, menu.value});
  calls.push_back({audioMasterAutomate, kSelectorParameter, menu.value});
  calls.push_back({audioMasterEndEdit, kSelectorParameter, 0.f});
  return calls;
}

}  // namespace editorgestures
