/*
 * Holds the effect's parameter definitions, the texts of its selectable values and its factory
 * presets as tables, and copies them into a plugin base. DeclareTavroDelayParameters has to run
 * first, because MakeFactoryPresets builds on parameters that are defined and still at their
 * defaults. Rows of kParams are matched to parameters by position alone, whereas value texts and
 * preset values name their parameter, so those can be reordered without changing what they refer
 * to.
 */
#include "effect/TavroDelayParameters.h"

#include <iterator>

#include "core/IPlugBase.h"
#include "effect/DelayMath.h"
#include "effect/TavroDelayParams.h"

namespace {

// One row of kParams. The row number is the parameter's index, so a new parameter needs its row at
// the same place as its entry in TavroDelayParam.
struct ParamDecl {
  const char* name;
  IParameterKind kind;  // Continuous rows are defined without setting a kind
  // Plain values, in this order. For the enumerated rows min is 0 and max is the highest
  // enumerator, so a new choice must raise max too: the note values end at
  // kSyncSixtyFourthTriplet, which is 19.
  double def, min, max, step, shape;
  const char* label;
};

// Built at start-up: the "Panning" range depends on π.
const ParamDecl kParams[] = {
  {"Delay time",            IParameterKind::Continuous, 0.2,   0.001,     2.0,      0.01, 2.0, ""},
  {"LFO amount",            IParameterKind::Continuous, 0.0,   0.0,       0.5,      0.01, 2.0, ""},
  {"LFO frequency",         IParameterKind::Continuous, 2.0,   0.1,       10.0,     0.01, 1.0, "hz"},
  {"Drift amount",          IParameterKind::Continuous, 0.001, 0.0,       0.05,     0.01, 2.0, ""},
  {"Drift speed",           IParameterKind::Continuous, 1.0,   0.1,       10.0,     0.01, 2.0, ""},
  {"Tempo sync delay time", IParameterKind::Enumerated, 0.0,   0.0,       19.0,     1.0,  1.0, ""},
  {"Feedback amount",       IParameterKind::Continuous, 0.5,   -1.0,      1.0,      0.01, 1.0, ""},
  {"Stereo offset",         IParameterKind::Continuous, 0.0,   -0.5,      0.5,      0.01, 1.0, ""},
  {"Pan mode",              IParameterKind::Enumerated, 0.0,   0.0,       2.0,      1.0,  1.0, ""},
  {"Panning",               IParameterKind::Continuous, 0.0,   -Pi() / 2, Pi() / 2, 0.01, 1.0, ""},
  {"Ducking amount",        IParameterKind::Continuous, 0.0,   0.0,       10.0,     0.01, 1.0, ""},
  {"Ducking attack",        IParameterKind::Continuous, 10.0,  0.1,       100.0,    0.01, 2.0, ""},
  {"Ducking release",       IParameterKind::Continuous, 10.0,  0.1,       100.0,    0.01, 2.0, ""},
  {"Filter mode",           IParameterKind::Enumerated, 0.0,   0.0,       3.0,      1.0,  1.0, ""},
  {"Low pass cutoff",       IParameterKind::Continuous, 0.75,  0.01,      1.0,      0.01, 1.0, ""},
  {"High pass cutoff",      IParameterKind::Continuous, 0.001, 0.001,     0.99,     0.01, 2.0, ""},
  {"Drive amount",          IParameterKind::Continuous, 0.1,   0.0,       10.0,     0.01, 2.0, ""},
  {"Drive mix",             IParameterKind::Continuous, 1.0,   0.0,       1.0,      0.01, 1.0, ""},
  {"Drive filter cutoff",   IParameterKind::Continuous, 1.0,   0.01,      1.0,      0.01, 1.0, ""},
  {"Drive iterations",      IParameterKind::Integer,    1.0,   1.0,       16.0,     1.0,  1.0, ""},
  {"Dry volume",            IParameterKind::Continuous, 1.0,   0.0,       2.0,      0.01, 1.0, ""},
  {"Wet volume",            IParameterKind::Continuous, 0.5,   0.0,       2.0,      0.01, 1.0, ""},
};
// Catches a missing or surplus row, but not two rows in the wrong order, which would give each
// parameter the other's name and range.
static_assert(std::size(kParams) == kNumParams);

// Ties a display text to the number the parameter holds. The place in the list and the number are
// independent: "1/8D" is the second tempo entry but stands for 8, and "Circular" is the second pan
// entry but stands for 2.
struct ValueText {
  TavroDelayParam parameter;
  int value;
  const char* text;
};

// In the order the lists are shown; each text is bound to its own value.
constexpr ValueText kValueTexts[] = {
  {kTempoSyncTime, kSyncOff, "Off"},
  {kTempoSyncTime, kSyncEighthDotted, "1/8D"},
  {kTempoSyncTime, kSyncHalfDotted, "1/2D"},
  {kTempoSyncTime, kSyncQuarterDotted, "1/4D"},
  {kTempoSyncTime, kSyncSixteenthDotted, "1/16D"},
  {kTempoSyncTime, kSyncSixtyFourthDotted, "1/64D"},
  {kTempoSyncTime, kSyncThirtySecondDotted, "1/32D"},
  {kTempoSyncTime, kSyncEighth, "1/8"},
  {kTempoSyncTime, kSyncHalf, "1/2"},
  {kTempoSyncTime, kSyncQuarter, "1/4"},
  {kTempoSyncTime, kSyncSixteenth, "1/16"},
  {kTempoSyncTime, kSyncSixtyFourth, "1/64"},
  {kTempoSyncTime, kSyncThirtySecond, "1/32"},
  {kTempoSyncTime, kSyncEighthTriplet, "1/8T"},
  {kTempoSyncTime, kSyncHalfTriplet, "1/2T"},
  {kTempoSyncTime, kSyncQuarterTriplet, "1/4T"},
  {kTempoSyncTime, kSyncSixteenthTriplet, "1/16T"},
  {kTempoSyncTime, kSyncSixtyFourthTriplet, "1/64T"},
  {kTempoSyncTime, kSyncThirtySecondTriplet, "1/32T"},
  {kTempoSyncTime, kSyncWhole, "1"},
  {kPanMode, kPanStatic, "Static"},
  {kPanMode, kPanCircular, "Circular"},
  {kPanMode, kPanPingPong, "Ping pong"},
  {kFilterMode, kFilterOnePole, "1 pole"},
  {kFilterMode, kFilterTwoPole, "2 pole"},
  {kFilterMode, kFilterFourPole, "4 pole"},
  {kFilterMode, kFilterStateVariable, "State variable"},
};

// One named preset. Its numbers are plain parameter values on the scale of kParams, not positions
// between 0 and 1: "Claustrophobic" sets the ducking attack to 100.0, the top of that parameter's
// range. When a range in kParams is narrowed, these values have to be checked against it.
struct FactoryPreset {
  const char* name;
  // An initializer_list only refers to its elements. They live as long as kFactoryPresets because
  // the struct is an aggregate initialised in place at namespace scope; giving it a constructor
  // that takes the list would leave this member dangling.
  std::initializer_list<IPresetValue> values;
};

// Twenty values each, in index order: every parameter but "Drift speed" and "Drive iterations",
// which keep their defaults. Each number is the nearest double to the decimal written.
const FactoryPreset kFactoryPresets[] = {
  {"Blue Skies", {
    {kDelayTime, 0.2}, {kLfoAmount, 0.0}, {kLfoFrequency, 1.175}, {kDriftAmount, 0.001},
    {kTempoSyncTime, kSyncOff}, {kFeedbackAmount, -0.713542}, {kStereoOffset, 0.054688},
    {kPanMode, kPanCircular}, {kPanning, 0.965385}, {kDuckingAmount, 0.0},
    {kDuckingAttack, 9.999999}, {kDuckingRelease, 9.999999}, {kFilterMode, kFilterTwoPole},
    {kLowPassCutoff, 0.528281}, {kHighPassCutoff, 0.01984}, {kDriveAmount, 1.310289},
    {kDriveMix, 1.0}, {kDriveFilterCutoff, 0.786016}, {kDryVolume, 1.0}, {kWetVolume, 0.453125}}},
  {"Hard Sell", {
    {kDelayTime, 0.2}, {kLfoAmount, 0.002852}, {kLfoFrequency, 0.1}, {kDriftAmount, 0.004201},
    {kTempoSyncTime, kSyncSixteenthTriplet}, {kFeedbackAmount, 0.567708}, {kStereoOffset, 0.0},
    {kPanMode, kPanPingPong}, {kPanning, -0.46633}, {kDuckingAmount, 0.0},
    {kDuckingAttack, 9.999999}, {kDuckingRelease, 9.999999}, {kFilterMode, kFilterFourPole},
    {kLowPassCutoff, 0.742266}, {kHighPassCutoff, 0.001}, {kDriveAmount, 2.685615},
    {kDriveMix, 1.0}, {kDriveFilterCutoff, 0.827266}, {kDryVolume, 1.0}, {kWetVolume, 0.322917}}},
  {"Claustrophobic", {
    {kDelayTime, 0.063977}, {kLfoAmount, 0.0}, {kLfoFrequency, 2.0}, {kDriftAmount, 0.005758},
    {kTempoSyncTime, kSyncOff}, {kFeedbackAmount, 0.833333}, {kStereoOffset, 0.0},
    {kPanMode, kPanCircular}, {kPanning, 0.957204}, {kDuckingAmount, 1.640625},
    {kDuckingAttack, 100.0}, {kDuckingRelease, 2.00307}, {kFilterMode, kFilterStateVariable},
    {kLowPassCutoff, 0.479297}, {kHighPassCutoff, 0.001}, {kDriveAmount, 3.681708},
    {kDriveMix, 0.5}, {kDriveFilterCutoff, 0.796328}, {kDryVolume, 1.0}, {kWetVolume, 0.6875}}},
  {"Syncopated Drummer", {
    {kDelayTime, 0.2}, {kLfoAmount, 0.0}, {kLfoFrequency, 2.0}, {kDriftAmount, 0.0},
    {kTempoSyncTime, kSyncQuarterDotted}, {kFeedbackAmount, -0.6875}, {kStereoOffset, 0.0},
    {kPanMode, kPanCircular}, {kPanning, 1.570796}, {kDuckingAmount, 0.0},
    {kDuckingAttack, 9.999999}, {kDuckingRelease, 9.999999}, {kFilterMode, kFilterOnePole},
    {kLowPassCutoff, 1.0}, {kHighPassCutoff, 0.001}, {kDriveAmount, 0.0},
    {kDriveMix, 1.0}, {kDriveFilterCutoff, 1.0}, {kDryVolume, 1.0}, {kWetVolume, 0.5}}},
  {"Gentle Comb", {
    {kDelayTime, 0.001}, {kLfoAmount, 0.012207}, {kLfoFrequency, 0.1}, {kDriftAmount, 0.001773},
    {kTempoSyncTime, kSyncOff}, {kFeedbackAmount, 0.723958}, {kStereoOffset, 0.0},
    {kPanMode, kPanStatic}, {kPanning, 0.0}, {kDuckingAmount, 0.0},
    {kDuckingAttack, 9.999999}, {kDuckingRelease, 9.999999}, {kFilterMode, kFilterFourPole},
    {kLowPassCutoff, 0.494766}, {kHighPassCutoff, 0.001}, {kDriveAmount, 0.1},
    {kDriveMix, 1.0}, {kDriveFilterCutoff, 1.0}, {kDryVolume, 1.0}, {kWetVolume, 0.380208}}},
  {"What", {
    {kDelayTime, 0.00264}, {kLfoAmount, 0.020104}, {kLfoFrequency, 9.355469}, {kDriftAmount, 0.005324},
    {kTempoSyncTime, kSyncOff}, {kFeedbackAmount, 0.901042}, {kStereoOffset, 0.078125},
    {kPanMode, kPanCircular}, {kPanning, 1.153554}, {kDuckingAmount, 0.0},
    {kDuckingAttack, 9.999999}, {kDuckingRelease, 9.999999}, {kFilterMode, kFilterOnePole},
    {kLowPassCutoff, 0.907266}, {kHighPassCutoff, 0.001}, {kDriveAmount, 0.0},
    {kDriveMix, 1.0}, {kDriveFilterCutoff, 1.0}, {kDryVolume, 1.0}, {kWetVolume, 0.5}}},
};

}  // namespace

// Works in two passes: first every parameter is defined from its row, then the texts are attached
// to parameters that already have their kind and range. Because kParams is filled at start-up,
// this must not be called from the static initialisation of another source file, where the rows
// may not be built yet.
void DeclareTavroDelayParameters(IPlugBase& plug) {
  for (int index = 0; index < kNumParams; ++index) {
    const ParamDecl& d = kParams[index];
    IParameter* parameter = plug.Parameter(index);
    // Done ahead of Define, so that the definition of an enumerated or integer parameter already
    // runs with its kind set.
    if (d.kind != IParameterKind::Continuous) parameter->SetKind(d.kind);
    // The argument order differs from the row order: the label comes second here but last in
    // ParamDecl.
    parameter->Define(d.name, d.label, d.def, d.min, d.max, d.step, d.shape);
  }
  // Table order is the order in which the texts are added, and so the order of the entries in each
  // list; sorting kValueTexts by value would rearrange what the user sees.
  for (const ValueText& entry : kValueTexts)
    plug.Parameter(entry.parameter)->AddValueText(entry.value, entry.text);
}

// Fills the bank from the front, so the order of the calls decides the slot of each preset: "Init"
// comes first, then the rows of kFactoryPresets in table order, then the fillers. Inserting a
// preset in the middle of the table moves the later ones to other slots.
void MakeFactoryPresets(IPlugBase& plug) {
  // Takes the defaults, which is why it depends on no parameter having been changed since its
  // definition.
  plug.FillPresets("Init", 1);
  // Parameters that a row leaves out stay at their defaults, here 1.0 for both "Drift speed" and
  // "Drive iterations".
  for (const FactoryPreset& preset : kFactoryPresets)
    plug.MakePresetFromValues(preset.name, preset.values);
  // Passing the bank's own count instead of a fixed number keeps this line valid when presets are
  // added to the table.
  plug.FillPresets("-", plug.PresetCount());
}
