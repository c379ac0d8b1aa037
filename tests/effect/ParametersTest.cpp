// The effect's parameters and factory presets as a host reads them through the effect record.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HostedDelay.h"

namespace enginetest {
namespace {

// The zeroed buffer makes the result an empty string if the effect writes nothing.
std::string Text(HostedDelay& fx, VstInt32 opcode, int index) {
  char text[64] = {};
  fx.Dispatch(opcode, index, 0, text);
  return text;
}

// Row i describes parameter i, so the table also fixes the order of the parameters. The displays
// are rounded to two decimals: the high-pass cutoff shows 0.00 although its default is 0.001.
TEST(ParametersTest, HostsSeeTheNamesLabelsAndDefaultDisplays) {
  struct Row { const char* name; const char* label; const char* display; };
  const Row rows[] = {
    {"Delay time", "", "0.20"},         {"LFO amount", "", "0.00"},
    {"LFO frequency", "hz", "2.00"},    {"Drift amount", "", "0.00"},
    {"Drift speed", "", "1.00"},        {"Tempo sync delay time", "", "Off"},
    {"Feedback amount", "", "0.50"},    {"Stereo offset", "", "0.00"},
    {"Pan mode", "", "Static"},         {"Panning", "", "0.00"},
    {"Ducking amount", "", "0.00"},     {"Ducking attack", "", "10.00"},
    {"Ducking release", "", "10.00"},   {"Filter mode", "", "1 pole"},
    {"Low pass cutoff", "", "0.75"},    {"High pass cutoff", "", "0.00"},
    {"Drive amount", "", "0.10"},       {"Drive mix", "", "1.00"},
    {"Drive filter cutoff", "", "1.00"}, {"Drive iterations", "", "1"},
    {"Dry volume", "", "1.00"},         {"Wet volume", "", "0.50"},
  };
  HostedDelay fx;
  // An assertion, so that a different parameter count stops the test before the loop indexes the
  // rows.
  ASSERT_EQ(fx.Effect()->numParams, static_cast<VstInt32>(std::size(rows)));
  for (int i = 0; i < kNumParams; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Text(fx, effGetParamName, i), rows[i].name);
    EXPECT_EQ(Text(fx, effGetParamLabel, i), rows[i].label);
    EXPECT_EQ(Text(fx, effGetParamDisplay, i), rows[i].display);
  }
}

// Covers a selection of parameters with at least one of each kind. The numbers are compared
// exactly, so a limit that is merely close fails.
TEST(ParametersTest, RangesKindsAndShapes) {
  struct Row { int index; IParameterKind kind; double def, min, max, shape; };
  // The arc cosine of 0 is half of pi, the limit of the panning range on either side.
  const double halfPi = std::acos(0.0);
  const Row rows[] = {
    {kDelayTime, IParameterKind::Continuous, 0.2, 0.001, 2.0, 2.0},
    {kTempoSyncTime, IParameterKind::Enumerated, 0.0, 0.0, 19.0, 1.0},
    {kFeedbackAmount, IParameterKind::Continuous, 0.5, -1.0, 1.0, 1.0},
    {kPanMode, IParameterKind::Enumerated, 0.0, 0.0, 2.0, 1.0},
    {kPanning, IParameterKind::Continuous, 0.0, -halfPi, halfPi, 1.0},
    {kDuckingAttack, IParameterKind::Continuous, 10.0, 0.1, 100.0, 2.0},
    {kFilterMode, IParameterKind::Enumerated, 0.0, 0.0, 3.0, 1.0},
    {kHighPassCutoff, IParameterKind::Continuous, 0.001, 0.001, 0.99, 2.0},
    {kDriveIterations, IParameterKind::Integer, 1.0, 1.0, 16.0, 1.0},
    {kWetVolume, IParameterKind::Continuous, 0.5, 0.0, 2.0, 1.0},
  };
  HostedDelay fx;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.index);
    // Kind, limits and shape are read from the plug-in object itself, in the parameter's own
    // units.
    const IParameter* p = fx.Plug().Parameter(row.index);
    EXPECT_EQ(p->Kind(), row.kind);
    EXPECT_EQ(p->Default(), row.def);
    EXPECT_EQ(p->Min(), row.min);
    EXPECT_EQ(p->Max(), row.max);
    EXPECT_EQ(p->Shape(), row.shape);
  }
}

// The position of a text in the list differs from the value it stands for: in the tempo list
// position 1 holds value 8, "1/8D". Order and values are therefore both checked.
TEST(ParametersTest, DisplayTextsKeepTheirOrderAndValues) {
  struct List { int index; std::vector<std::pair<int, std::string>> texts; };
  const List lists[] = {
    {kTempoSyncTime, {{0, "Off"}, {8, "1/8D"}, {2, "1/2D"}, {5, "1/4D"}, {11, "1/16D"},
                      {17, "1/64D"}, {14, "1/32D"}, {9, "1/8"}, {3, "1/2"}, {6, "1/4"},
                      {12, "1/16"}, {18, "1/64"}, {15, "1/32"}, {10, "1/8T"}, {4, "1/2T"},
                      {7, "1/4T"}, {13, "1/16T"}, {19, "1/64T"}, {16, "1/32T"}, {1, "1"}}},
    {kPanMode, {{0, "Static"}, {2, "Circular"}, {1, "Ping pong"}}},
    {kFilterMode, {{0, "1 pole"}, {1, "2 pole"}, {2, "4 pole"}, {3, "State variable"}}},
  };
  HostedDelay fx;
  for (const List& list : lists) {
    SCOPED_TRACE(list.index);
    const IParameter* p = fx.Plug().Parameter(list.index);
    // Must hold before the loop, which indexes the expected texts by the parameter's own count.
    ASSERT_EQ(p->ValueTextCount(), static_cast<int>(list.texts.size()));
    for (int i = 0; i < p->ValueTextCount(); ++i) {
      EXPECT_EQ(p->ValueText(i)->value, list.texts[i].first);
      EXPECT_EQ(std::string(p->ValueText(i)->text), list.texts[i].second);
    }
  }
}

// The values follow the parameter indices, one for each parameter and in its own units.
struct PresetRow { const char* name; double values[kNumParams]; };

// The bank's named presets; "Drift speed" and "Drive iterations" keep their defaults.
const PresetRow kPresets[] = {
  {"Blue Skies", {0.2, 0, 1.175, 0.001, 1, 0, -0.713542, 0.054688, 2, 0.965385, 0, 9.999999,
                  9.999999, 1, 0.528281, 0.01984, 1.310289, 1, 0.786016, 1, 1, 0.453125}},
  {"Hard Sell", {0.2, 0.002852, 0.1, 0.004201, 1, 13, 0.567708, 0, 1, -0.46633, 0, 9.999999,
                 9.999999, 2, 0.742266, 0.001, 2.685615, 1, 0.827266, 1, 1, 0.322917}},
  {"Claustrophobic", {0.063977, 0, 2, 0.005758, 1, 0, 0.833333, 0, 2, 0.957204, 1.640625, 100,
                      2.00307, 3, 0.479297, 0.001, 3.681708, 0.5, 0.796328, 1, 1, 0.6875}},
  {"Syncopated Drummer", {0.2, 0, 2, 0, 1, 5, -0.6875, 0, 2, 1.570796, 0, 9.999999, 9.999999,
                          0, 1, 0.001, 0, 1, 1, 1, 1, 0.5}},
  {"Gentle Comb", {0.001, 0.012207, 0.1, 0.001773, 1, 0, 0.723958, 0, 0, 0, 0, 9.999999,
                   9.999999, 2, 0.494766, 0.001, 0.1, 1, 1, 1, 1, 0.380208}},
  {"What", {0.00264, 0.020104, 9.355469, 0.005324, 1, 0, 0.901042, 0.078125, 2, 1.153554, 0,
            9.999999, 9.999999, 0, 0.907266, 0.001, 0, 1, 1, 1, 1, 0.5}},
};

// Slots 1 to 6 hold the named presets, so slot n reads row n - 1. Slot 0 is "Init", and slots 7 to
// 127 are named "-"; all of these hold the defaults.
TEST(ParametersTest, EveryFactoryPresetRecallsItsExactValues) {
  HostedDelay fx;
  // Taken before the first program change, while the instance still has its initial values.
  const std::vector<double> defaults = fx.Values();
  for (int slot = 0; slot < 128; ++slot) {
    SCOPED_TRACE(slot);
    const bool named = slot >= 1 && slot <= 6;
    const std::string expectedName = slot == 0 ? "Init" : named ? kPresets[slot - 1].name : "-";
    EXPECT_EQ(Text(fx, effGetProgramNameIndexed, slot), expectedName);
    fx.Dispatch(effSetProgram, 0, slot);
    EXPECT_EQ(Text(fx, effGetProgramName, 0), expectedName);
    for (int i = 0; i < kNumParams; ++i) {
      // All parameters are compared after each recall. Slot 7 follows a named preset, so a value
      // left over from slot 6 would show there.
      const double expected = named ? kPresets[slot - 1].values[i] : defaults[i];
      ASSERT_EQ(fx.ValueOf(i), expected) << "parameter " << i;
    }
  }
}

TEST(ParametersTest, RecalledPresetsAreNotRoundedToTheSteps) {
  HostedDelay fx;
  fx.Dispatch(effSetProgram, 0, 1);
  EXPECT_EQ(Text(fx, effGetParamDisplay, kDuckingAttack), "10.00");
  EXPECT_EQ(fx.ValueOf(kDuckingAttack), 9.999999);
  fx.Dispatch(effSetProgram, 0, 4);
  // The preset value lies just below half of pi, the parameter's maximum. Moving it to the nearest
  // step or to the limit would make the second check fail.
  EXPECT_EQ(fx.ValueOf(kPanning), 1.570796);
  EXPECT_LT(fx.ValueOf(kPanning), std::acos(0.0));
  // This preset stores 13 for the tempo sync and 1 for the pan mode. Texts must be looked up by
  // value: by list position these would read "1/8T" and "Circular".
  fx.Dispatch(effSetProgram, 0, 2);
  EXPECT_EQ(Text(fx, effGetParamDisplay, kTempoSyncTime), "1/16T");
  EXPECT_EQ(Text(fx, effGetParamDisplay, kPanMode), "Ping pong");
}

}  // namespace
}  // namespace enginetest
