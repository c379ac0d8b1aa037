#pragma once
// The gestures that every window layer's tests make on the delay editor, and what the host must
// see from each: the same begin edit, automate and end edit calls with the same values, whichever
// window system turned the pointer into the editor's input. The window tests make the gestures
// with their own system's input and compare the recorded host calls with these.

#include <algorithm>
#include <vector>

#include "vst/VstAbi.h"

namespace editorgestures {

/// The "Feedback amount" knob (list position 7, rectangle 112, 248, 208, 344) and its parameter.
constexpr int kKnobParameter = 6;
constexpr int kKnobX = 160;  ///< the knob's centre, editor pixels
constexpr int kKnobY = 296;
constexpr int kKnobHeight = 96;
constexpr double kKnobGearing = 4.0;

/// The drag: a press at the knob's centre, then the pointer's vertical steps in pixels (up is
/// negative) with the button held, then the release where the pointer is. The last step leaves the
/// knob: a drag goes on outside the control (and the window) until the release.
constexpr int kDragSteps[] = {-5, -12, 7, -300};
/// The wheel: notches one at a time over the knob (positive away from the user).
constexpr int kWheelNotches[] = {1, 1, -1, 3};

/// One call the plug-in makes to the host during a gesture; value is audioMasterAutomate's.
struct ExpectedCall {
  VstInt32 opcode;
  VstInt32 index;
  float value;
};

/// Only the calls the gestures are about, in order.
inline bool IsEditCall(VstInt32 opcode) {
  return opcode == audioMasterBeginEdit || opcode == audioMasterAutomate || opcode == audioMasterEndEdit;
}

/// The knob's value after a vertical drag step, as the knob computes it: moving up by one pixel adds
/// 1 / height / gearing, limited to 0..1 at every step.
inline double AfterDragStep(double value, int dy) {
  return std::clamp(value + dy / static_cast<double>(-kKnobHeight) / kKnobGearing, 0.0, 1.0);
}

/// Begin, one automate per step, end, from the knob's normalised value before the press.
inline std::vector<ExpectedCall> DragCalls(double start) {
  std::vector<ExpectedCall> calls{{audioMasterBeginEdit, kKnobParameter, 0.f}};
  double value = start;
  for (int dy : kDragSteps) {
    value = AfterDragStep(value, dy);
    calls.push_back({audioMasterAutomate, kKnobParameter, static_cast<float>(value)});
  }
  calls.push_back({audioMasterEndEdit, kKnobParameter, 0.f});
  return calls;
}

/// One automate per notch, a hundredth of the range each, without begin or end.
inline std::vector<ExpectedCall> WheelCalls(double start) {
  std::vector<ExpectedCall> calls;
  double value = start;
  for (int notches : kWheelNotches) {
    value = std::clamp(value + notches * 0.01, 0.0, 1.0);
    calls.push_back({audioMasterAutomate, kKnobParameter, static_cast<float>(value)});
  }
  return calls;
}

/// Two quick left clicks at the knob's centre: the first press and release begin and end an edit;
/// the second press is the double click, which restores the knob's default (its parameter's value
/// when the editor was attached) without a begin; its release ends an edit again.
inline std::vector<ExpectedCall> DoubleClickCalls(double defaultValue) {
  return {{audioMasterBeginEdit, kKnobParameter, 0.f},
          {audioMasterEndEdit, kKnobParameter, 0.f},
          {audioMasterAutomate, kKnobParameter, static_cast<float>(defaultValue)},
          {audioMasterEndEdit, kKnobParameter, 0.f}};
}

/// The "Pan mode" selector (list position 10, rectangle 368, 280, 432, 312) and its parameter; its
/// menu lists "Static", "Circular", "Ping pong" in that order (the order the texts were added),
/// whose values are 0, 2 and 1.
constexpr int kSelectorParameter = 8;
constexpr int kSelectorX = 400;
constexpr int kSelectorY = 296;
constexpr int kSelectorLeft = 368;
constexpr int kSelectorBottom = 312;
constexpr int kCircularItem = 1;
constexpr double kCircularValue = 2.0;

/// A press on the selector whose menu chooses `chosen` (normalised), or closes without a choice
/// (chosen = the value before): the choice reaches the plug-in inside the press's begin and end
/// edit, and the selector sends its value once more after the menu closes.
inline std::vector<ExpectedCall> SelectorCalls(double before, double chosen, bool choiceMade) {
  std::vector<ExpectedCall> calls{{audioMasterBeginEdit, kSelectorParameter, 0.f}};
  if (choiceMade) calls.push_back({audioMasterAutomate, kSelectorParameter, static_cast<float>(chosen)});
  calls.push_back({audioMasterAutomate, kSelectorParameter, static_cast<float>(choiceMade ? chosen : before)});
  calls.push_back({audioMasterEndEdit, kSelectorParameter, 0.f});
  return calls;
}

}  // namespace editorgestures
