#include "effect/TavroDelayEditor.h"

#include <iterator>
#include <memory>

#include "core/IPlugBase.h"
#include "editor/IContentScale.h"
#include "editor/IGraphics.h"
#include "editor/IPlatformEditor.h"
#include "editor/IProgramMenuControl.h"
#include "editor/IScaleMenuControl.h"
#include "editor/ISwitchPopUpControl.h"
#include "effect/Knob.h"
#include "effect/TavroDelayParams.h"

namespace {

// The bitmaps, by their resource identifier at scale 1 (LoadScaledBitmapStrip finds the others).
enum EditorBitmap : int {
  // The identifiers run on without gaps in the order of kStrips, because LayOutEditor turns one
  // into an array index by subtracting kBackgroundBitmap: kTempoSyncBitmap is 105 and so finds
  // strips[4].
  kBackgroundBitmap = 101,
  kKnobLeftBitmap,
  kKnobMiddleBitmap,
  kKnobRightBitmap,
  kTempoSyncBitmap,
  kPanModesBitmap,
  kFilterModesBitmap,
};

struct StripDecl {
  int resourceId;
  const char* file;
  // For the selector strips this equals the number of values of the parameter: 20 note values, 3
  // pan modes, 4 filter kinds.
  int frames;
};

// Loaded in this order; the background first.
constexpr StripDecl kStrips[] = {
  {kBackgroundBitmap, "bg.png", 1},
  {kKnobLeftBitmap, "knob left.png", 53},
  {kKnobMiddleBitmap, "knob middle.png", 53},
  {kKnobRightBitmap, "knob right.png", 53},
  {kTempoSyncBitmap, "tempo sync times.png", 20},
  {kPanModesBitmap, "pan modes.png", 3},
  {kFilterModesBitmap, "filter modes.png", 4},
};
constexpr int kStripCount = static_cast<int>(std::size(kStrips));

// The plate every knob writes its readout on (108 is the glyph atlas, which the editor loads).
constexpr StripDecl kReadoutPlate = {109, "readout.png", 1};

enum class ControlKind { Knob, Selector };

struct ControlDecl {
  ControlKind kind;
  int x, y;
  TavroDelayParam parameter;
  int resourceId;
};

// Positions 1 to 22 of the control list (the background is position 0), at scale 1. The greying
// below names controls by these positions.
constexpr ControlDecl kControls[] = {
  {ControlKind::Knob, 138, 72, kDelayTime, kKnobLeftBitmap},              // 1
  {ControlKind::Selector, 232, 104, kTempoSyncTime, kTempoSyncBitmap},    // 2
  {ControlKind::Knob, 330, 72, kLfoAmount, kKnobLeftBitmap},              // 3
  {ControlKind::Knob, 410, 72, kLfoFrequency, kKnobLeftBitmap},           // 4
  {ControlKind::Knob, 522, 72, kDriftAmount, kKnobLeftBitmap},            // 5
  {ControlKind::Knob, 602, 72, kDriftSpeed, kKnobLeftBitmap},             // 6
  {ControlKind::Knob, 112, 248, kFeedbackAmount, kKnobMiddleBitmap},      // 7
  {ControlKind::Knob, 192, 248, kStereoOffset, kKnobMiddleBitmap},        // 8
  {ControlKind::Knob, 272, 248, kPanning, kKnobMiddleBitmap},             // 9
  {ControlKind::Selector, 368, 280, kPanMode, kPanModesBitmap},           // 10
  {ControlKind::Knob, 464, 248, kDuckingAmount, kKnobLeftBitmap},         // 11
  {ControlKind::Knob, 544, 248, kDuckingAttack, kKnobLeftBitmap},         // 12
  {ControlKind::Knob, 624, 248, kDuckingRelease, kKnobLeftBitmap},        // 13
  {ControlKind::Selector, 132, 432, kFilterMode, kFilterModesBitmap},     // 14
  {ControlKind::Knob, 192, 400, kLowPassCutoff, kKnobRightBitmap},        // 15
  {ControlKind::Knob, 272, 400, kHighPassCutoff, kKnobLeftBitmap},        // 16
  {ControlKind::Knob, 384, 400, kDriveAmount, kKnobLeftBitmap},           // 17
  {ControlKind::Knob, 464, 400, kDriveMix, kKnobLeftBitmap},              // 18
  {ControlKind::Knob, 544, 400, kDriveFilterCutoff, kKnobRightBitmap},    // 19
  {ControlKind::Knob, 624, 400, kDriveIterations, kKnobLeftBitmap},       // 20
  {ControlKind::Knob, 0, 304, kDryVolume, kKnobLeftBitmap},               // 21
  {ControlKind::Knob, 0, 400, kWetVolume, kKnobLeftBitmap},               // 22
};
// Checks the number of rows only; two swapped rows still compile, and the greying would then reach
// the wrong knobs.
static_assert(std::size(kControls) == 22);

// The program menu, after the 22 controls (position 23): the plate the background prints in the
// header, and the box its name is written in, at scale 1.
constexpr IRectangle kProgramMenuPlate{200, 8, 440, 32};
constexpr IRectangle kProgramNameBox{210, 8, 420, 32};
// The scale menu, last (position 24): its plate in the header, and the box its scale is written in.
constexpr IRectangle kScaleMenuPlate{560, 8, 632, 32};
constexpr IRectangle kScaleTextBox{570, 8, 612, 32};

// Every knob covers its whole range in four times its own height of pointer travel.
constexpr double kKnobGearing = 4.0;

// The controls the greying addresses, by list position.
enum ControlPosition : int {
  // These are list positions, not parameter indexes: kDriftSpeed is parameter 4, but its knob is
  // at position 6.
  kDelayTimeKnob = 1,
  kLfoFrequencyKnob = 4,
  kDriftSpeedKnob = 6,
  kDuckingAttackKnob = 12,
  kDuckingReleaseKnob = 13,
  kDriveMixKnob = 18,
  kDriveFilterCutoffKnob = 19,
  kDriveIterationsKnob = 20,
};

// Greying marks the control for redrawing, so only a change of state greys it: a host that loads a
// program or a chunk tells of every parameter, with or without the editor open.
void Grey(IGraphics& editor, int position, bool greyed) {
  IControl* control = editor.Control(position);
  if (control && control->Greyed() != greyed) control->SetGreyed(greyed);
}

// The strip of decl's image composed at the editor's scale.
IBitmapStrip LoadScaledStrip(IGraphics& editor, const StripDecl& decl) {
  return editor.LoadScaledBitmapStrip(decl.resourceId, decl.file, decl.frames);
}

// The editor's controls at its scale.
void AppendControls(IGraphics& editor) {
  IPlugBase& plugin = editor.Plugin();
  const double scale = editor.ContentScale();
  IBitmapStrip strips[kStripCount];
  for (int i = 0; i < kStripCount; ++i) {
    strips[i] = LoadScaledStrip(editor, kStrips[i]);
    if (i == 0) editor.SetBackground(strips[0]);
  }
  const IBitmapStrip plate = LoadScaledStrip(editor, kReadoutPlate);
  for (const ControlDecl& decl : kControls) {
    const IBitmapStrip& strip = strips[decl.resourceId - kBackgroundBitmap];
    const int x = ScaledCoordinate(decl.x, scale);
    const int y = ScaledCoordinate(decl.y, scale);
    if (decl.kind == ControlKind::Knob) {
      auto knob = std::make_unique<Knob>(&plugin, x, y, decl.parameter, strip, kKnobGearing);
      knob->SetReadoutPlate(plate);
      editor.AppendControl(std::move(knob));
    } else {
      editor.AppendControl(std::make_unique<ISwitchPopUpControl>(&plugin, x, y, decl.parameter, strip));
    }
  }
  editor.AppendControl(std::make_unique<IProgramMenuControl>(&plugin, ScaledRectangle(kProgramMenuPlate, scale),
                                                             ScaledRectangle(kProgramNameBox, scale)));
  editor.AppendControl(std::make_unique<IScaleMenuControl>(&plugin, ScaledRectangle(kScaleMenuPlate, scale),
                                                           ScaledRectangle(kScaleTextBox, scale)));
}

}  // namespace

IGraphics* LayOutEditor(IPlugBase& plugin) {
  std::unique_ptr<IGraphics> editor =
      CreatePlatformEditor(plugin, kEditorWidth, kEditorHeight, kEditorFrameRate);
  if (!editor) return nullptr;
  editor->LayOut(AppendControls);
  IGraphics* kept = editor.get();
  plugin.AttachEditor(editor.release());
  return kept;
}

void GreyDependentControls(IGraphics& editor, const IPlugBase& plugin, int changed) {
  const IParameter* parameter = plugin.Parameter(changed);
  if (!parameter) return;
  const double value = parameter->Value();
  switch (changed) {
    case kLfoAmount:
      Grey(editor, kLfoFrequencyKnob, value == 0.0);
      break;
    case kDriftAmount:
      Grey(editor, kDriftSpeedKnob, value == 0.0);
      break;
    case kTempoSyncTime:
      // The value is truncated before the comparison, as in TavroDelay::WholeValue: 0.9 still
      // counts as kSyncOff, while 1.0 is a whole note and greys the knob.
      Grey(editor, kDelayTimeKnob, static_cast<int>(value) != kSyncOff);
      break;
    case kDuckingAmount:
      // The negated test greys both knobs for a NaN as well as for 0, which a plain value <= 0.0
      // would not.
      for (int position : {kDuckingAttackKnob, kDuckingReleaseKnob}) Grey(editor, position, !(value > 0.0));
      break;
    case kDriveAmount:
      for (int position : {kDriveMixKnob, kDriveFilterCutoffKnob, kDriveIterationsKnob})
        Grey(editor, position, !(value > 0.0));
      break;
    default:
      break;
  }
}
