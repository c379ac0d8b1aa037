#pragma once
// The delay effect built as a host builds it, with the tests' window layer: its editor, reached
// through the effect, and the host's record of what the plug-in told it.

#include <gtest/gtest.h>

#include <vector>

#include "HostedDelay.h"
#include "RecordingGraphics.h"
#include "effect/TavroDelayParams.h"

namespace editortest {

/// The list positions of the layout's controls.
enum Position : int {
  kBackground = 0,
  kDelayTimeKnob = 1,
  kTempoSyncSelector = 2,
  kLfoAmountKnob = 3,
  kLfoFrequencyKnob = 4,
  kDriftAmountKnob = 5,
  kDriftSpeedKnob = 6,
  kFeedbackKnob = 7,
  kPanningKnob = 9,
  kPanModeSelector = 10,
  kDuckingAmountKnob = 11,
  kDuckingAttackKnob = 12,
  kDuckingReleaseKnob = 13,
  kFilterModeSelector = 14,
  kLowPassKnob = 15,
  kDriveAmountKnob = 17,
  kDriveMixKnob = 18,
  kDriveFilterCutoffKnob = 19,
  kDriveIterationsKnob = 20,
  kDryVolumeKnob = 21,
  kWetVolumeKnob = 22,
};

inline constexpr IMouseKeys kLeft{true, false, false, false, false};

class HostedEditor {
public:
  /// open: effOpen and the rest of a host's start (every ParameterChanged runs, so the greying
  /// follows the defaults); otherwise the effect is only built.
  explicit HostedEditor(bool open = true) : fx(44100.0, 512, 120.0, open) {
    fx.Host().recordsCalls = true;
    fx.Host().ForgetCalls();
  }

  RecordingGraphics& Ui() { return *static_cast<RecordingGraphics*>(fx.Delay().Graphics()); }
  IControl& Control(int position) { return *Ui().Control(position); }
  AEffect* Effect() { return fx.Effect(); }
  /// The host's setParameter.
  void SetParameter(int index, float value) { Effect()->setParameter(Effect(), index, value); }
  /// A value in the parameter's own units, normalised and set as the host sets it.
  void SetPlain(int index, double value) {
    SetParameter(index, static_cast<float>(fx.Plug().Parameter(index)->Normalise(value)));
  }
  /// The calls the plug-in made to the host with these opcodes, in order.
  std::vector<HostCall> CallsOf(std::initializer_list<VstInt32> opcodes) {
    std::vector<HostCall> calls;
    for (const HostCall& call : fx.Host().Calls()) {
      for (VstInt32 opcode : opcodes) {
        if (call.opcode == opcode) calls.push_back(call);
      }
    }
    return calls;
  }
  /// Repaints the whole editor as a paint request does.
  void RepaintAll() { Ui().RepaintRegion(IRectangle{0, 0, 736, 512}); }
  /// Repaints what a timer tick repaints until nothing needs it (at most a few ticks).
  int TicksUntilClean() {
    int ticks = 0;
    IRectangle area;
    while (Ui().GatherDirtyArea(area) && ticks < 10) {
      Ui().RepaintRegion(area);
      ++ticks;
    }
    return ticks;
  }

  enginetest::HostedDelay fx;
};

}  // namespace editortest
