/*
 * Pins down how a parameter record converts, limits, snaps and prints its value. Defining a record
 * fixes its range, step, shape and decimals; values then arrive either in the parameter's own
 * units or normalised to 0..1, and are kept within the range. Kinds with whole numbers also snap
 * to a grid when a normalised value is assigned, whereas formatting does not snap. Display texts
 * can stand in for numbers when printing and for the unit label. Two factory helpers supply a
 * curved continuous parameter and an enumerated one to many of the tests.
 */
#include "core/IParameter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");

IParameter DelayTime() {
  IParameter p;
  // The numbers are default, minimum, maximum, step and shape, in that order. Shape 2 makes the
  // curve quadratic, which the mapping tests rely on.
  p.Define("Delay time", "", 0.2, 0.001, 2, 0.01, 2);
  return p;
}

IParameter PanMode(bool withTexts = true) {
  IParameter p;
  // The kind must be set before Define, which turns a kind still unset into Continuous.
  p.SetKind(IParameterKind::Enumerated);
  p.Define("Pan mode", "", 0, 0, 2, 1, 1);
  if (withTexts) {
    p.AddValueText(0, "Static");
    // Value 2 is added before 1 on purpose, so a lookup by position in the list instead of by
    // value would give the wrong text.
    p.AddValueText(2, "Circular");
    p.AddValueText(1, "Ping pong");
  }
  return p;
}

std::string Format(const IParameter& p, double value, bool normalised, bool useTexts) {
  char out[IParameter::kFormatSize];
  p.FormatValue(value, normalised, out, useTexts);
  return out;
}

std::string Current(const IParameter& p) {
  char out[IParameter::kFormatSize];
  p.FormatCurrent(out);
  return out;
}

TEST(IParameter, FreshRecordIsUnsetOverZeroToOne) {
  IParameter p;
  EXPECT_EQ(p.Kind(), IParameterKind::Unset);
  EXPECT_EQ(p.Value(), 0.0);
  EXPECT_EQ(p.Min(), 0.0);
  EXPECT_EQ(p.Max(), 1.0);
  EXPECT_EQ(p.Step(), 1.0);
  EXPECT_EQ(p.Shape(), 1.0);
  EXPECT_EQ(p.Default(), 0.0);
  EXPECT_EQ(p.Precision(), 0);
  EXPECT_STREQ(p.Name(), "");
  EXPECT_STREQ(p.Label(), "");
  EXPECT_EQ(p.ValueTextCount(), 0);
}

TEST(IParameter, DefineTakesPrecisionFromTheStep) {
  // Precision counts the decimals the step needs, with a ceiling of 6 that 1e-7 runs into. A step
  // of 0 must yield 0 decimals too.
  const struct {
    double step;
    int precision;
  } cases[] = {{1, 0}, {0.5, 1}, {0.25, 2}, {0.01, 2}, {0.001, 3}, {1e-7, 6}, {2, 0}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    IParameter p;
    p.Define("p", "", 0, 0, 10, c.step, 1);
    EXPECT_EQ(p.Precision(), c.precision);
  }
}

TEST(IParameter, DefineSetsKindValueRangeAndShape) {
  IParameter p = DelayTime();
  EXPECT_EQ(p.Kind(), IParameterKind::Continuous);
  EXPECT_EQ(p.Value(), 0.2);
  EXPECT_EQ(p.Default(), 0.2);
  EXPECT_EQ(p.Min(), 0.001);
  EXPECT_EQ(p.Max(), 2.0);
  EXPECT_EQ(p.Shape(), 2.0);
  EXPECT_EQ(Current(p), "0.20");

  IParameter whole;
  whole.SetKind(IParameterKind::Integer);
  whole.Define("Drive iterations", "", 1, 1, 16, 1, 0);
  EXPECT_EQ(whole.Kind(), IParameterKind::Integer) << "a kind set before Define stays";
  EXPECT_EQ(whole.Shape(), 1.0) << "a shape of 0 keeps the linear shape";
}

TEST(IParameter, DefineRaisesMaximumToMinimumPlusStep) {
  IParameter p;
  p.Define("p", "", 0, 0, 0, 1, 1);
  EXPECT_EQ(p.Max(), 1.0);
  IParameter q;
  // The maximum of 3 lies below the minimum of 5, so it becomes 5 + 0.5; the range can thus never
  // be empty or reversed here.
  q.Define("q", "", 5, 5, 3, 0.5, 1);
  EXPECT_EQ(q.Max(), 5.5);
}

TEST(IParameter, ShapeMapsNormalisedValuesBothWays) {
  IParameter p = DelayTime();
  // (0.2 - 0.001) / 1.999 is about 0.0995, and the square root undoes shape 2, giving about
  // 0.3155.
  EXPECT_NEAR(p.NormalisedValue(), 0.3155, 1e-4);
  // 0.5 squared is 0.25, so the value is 0.001 + 1.999 * 0.25 = 0.50075.
  p.AssignNormalised(0.5);
  EXPECT_NEAR(p.Value(), 0.50075, 1e-12) << "continuous values are not snapped to the step";
  EXPECT_NEAR(p.NormalisedValue(), 0.5, 1e-12);
  // Both ends are compared exactly, so no rounding residue from the range arithmetic is tolerated
  // there.
  p.AssignNormalised(0.0);
  EXPECT_EQ(p.Value(), 0.001);
  p.AssignNormalised(1.0);
  EXPECT_EQ(p.Value(), 2.0);
}

TEST(IParameter, WholeNumberedKindsSnapHalfUpToTheGrid) {
  // The range is 0 to 2, so the normalised value is doubled and then rounded: 0.2499 gives 0.4998
  // and 0, 0.25 gives 0.5 and 1, 0.75 gives 1.5 and 2.
  const struct {
    double normalised;
    double stored;
  } cases[] = {{0.0, 0}, {0.2499, 0}, {0.25, 1}, {0.7, 1}, {0.74, 1}, {0.75, 2}, {1.0, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.normalised);
    IParameter p = PanMode();
    p.AssignNormalised(c.normalised);
    EXPECT_EQ(p.Value(), c.stored);
  }
}

TEST(IParameter, GridIsMeasuredFromZeroNotFromTheMinimum) {
  IParameter p;
  p.SetKind(IParameterKind::Integer);
  // The minimum has to lie between whole numbers, since from a minimum of 0 both ways of measuring
  // the grid would agree.
  p.Define("p", "", 2, 0.5, 4.5, 1, 1);
  p.AssignNormalised(0.26);  // 0.5 + 1.04 = 1.54 rounds to 2, not to 1.5
  EXPECT_EQ(p.Value(), 2.0);
}

TEST(IParameter, AssignLimitsToTheRangeAndIgnoresNaN) {
  const struct {
    double given;
    double stored;
  } cases[] = {{1.0, 1.0}, {5.0, 2.0}, {-3.0, 0.001}, {kInf, 2.0}, {-kInf, 0.001}, {kNaN, 0.2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    IParameter p = DelayTime();
    p.Assign(c.given);
    EXPECT_EQ(p.Value(), c.stored);
  }
}

// Out-of-range normalised values are a host's fault: the stored value stays finite and within the
// range at both ends (values below 0 give the minimum), and a NaN never replaces the value.
TEST(IParameter, AssignNormalisedKeepsValuesFiniteAndInRange) {
  // The limit has to apply before the shape: squaring -0.5 would give 0.25 and store 0.50075
  // instead of the minimum, and squaring minus infinity would end at the maximum.
  const struct {
    double normalised;
    double continuous;
    double enumerated;
  } cases[] = {
      {-0.5, 0.001, 0}, {-kInf, 0.001, 0}, {1.5, 2.0, 2}, {kInf, 2.0, 2}, {kNaN, 0.2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.normalised);
    IParameter continuous = DelayTime();
    continuous.AssignNormalised(c.normalised);
    EXPECT_EQ(continuous.Value(), c.continuous);
    IParameter enumerated = PanMode();
    // Starting from 1 rather than the default 0 lets the NaN row prove that the value was kept,
    // not reset.
    enumerated.Assign(1);
    enumerated.AssignNormalised(c.normalised);
    EXPECT_EQ(enumerated.Value(), c.enumerated);
  }
}

TEST(IParameter, SnappingNeverStepsBelowAMinimumOffTheGrid) {
  IParameter p;
  p.SetKind(IParameterKind::Integer);
  p.Define("p", "", 1, 0.4, 3, 1, 1);
  p.AssignNormalised(0.0);  // 0.4 would round to 0
  // The range takes priority over the grid, so a whole-numbered parameter can hold a value that is
  // not whole.
  EXPECT_EQ(p.Value(), 0.4);
}

TEST(IParameter, FormatUsesDisplayTextsOnlyWhenAllowed) {
  IParameter p = PanMode();
  p.Assign(2);
  EXPECT_EQ(Current(p), "Circular");
  EXPECT_EQ(Format(p, 1, false, true), "Ping pong");
  EXPECT_EQ(Format(p, 1.9, false, true), "Ping pong") << "the value is truncated toward zero";
  EXPECT_EQ(Format(p, 2, false, false), "2");
  // Assigning the same 0.75 would store 2, "Circular", so a formatted preview can differ from the
  // value that is later stored.
  EXPECT_EQ(Format(p, 0.75, true, true), "Ping pong") << "normalised 0.75 is 1.5, not snapped";
}

TEST(IParameter, FormatPrintsNumbersWithoutTexts) {
  IParameter p = PanMode(false);
  p.Assign(2);
  EXPECT_EQ(Current(p), "2");

  IParameter withEmptyText = PanMode(false);
  withEmptyText.AddValueText(1, "");
  EXPECT_EQ(Format(withEmptyText, 1, false, true), "1") << "an empty text does not hide the number";

  IParameter delay = DelayTime();
  // Shape applies here as well: 0.5 becomes 0.50075 and prints with two decimals. Fractions are
  // rounded, unlike the whole numbers below.
  EXPECT_EQ(Format(delay, 0.5, true, true), "0.50");
  EXPECT_EQ(Format(delay, 1.235, false, true), "1.24");

  IParameter whole;
  // No kind is set, so this is a continuous parameter; the step of 1 alone gives 0 decimals and
  // with them the truncation.
  whole.Define("w", "", 0, -5, 5, 1, 1);
  EXPECT_EQ(Format(whole, -1.7, false, true), "-1") << "whole numbers are truncated toward zero";
}

TEST(IParameter, FormatNeverWritesPastItsField) {
  const double values[] = {1e300, -1e300, kInf, kNaN, 3e9};
  for (double value : values) {
    SCOPED_TRACE(value);
    // The two steps select whole-number printing and two decimals; the latter would need over 300
    // characters for 1e300.
    for (int step = 0; step < 2; ++step) {
      IParameter p;
      p.Define("p", "", 0, -1e308, 1e308, step == 0 ? 1.0 : 0.01, 1);
      // The array is larger than the field the formatter may use, so an overrun lands in the '#'
      // bytes and is detected instead of damaging the stack.
      char out[64];
      std::memset(out, '#', sizeof out);
      p.FormatValue(value, false, out, true);
      EXPECT_LT(std::strlen(out), static_cast<size_t>(IParameter::kFormatSize));
      for (size_t i = IParameter::kFormatSize; i < sizeof out; ++i) ASSERT_EQ(out[i], '#');
    }
  }
}

// The whole part of a value beyond the int range cannot be converted; it is shown as the nearest end.
TEST(IParameter, WholeNumbersBeyondTheIntRangeShowItsEnds) {
  // Limiting must come before the conversion, because converting an out-of-range double to int is
  // undefined in C++. 2147483647.9 exceeds the largest int but truncates to it, and NaN shows as
  // 0.
  const struct {
    double value;
    const char* shown;
  } cases[] = {{3e9, "2147483647"}, {-1e300, "-2147483648"}, {kInf, "2147483647"}, {kNaN, "0"},
               {2147483647.9, "2147483647"}};
  IParameter p;
  p.Define("p", "", 0, -1e308, 1e308, 1, 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Format(p, c.value, false, true), c.shown);
  }
}

TEST(IParameter, UnitLabelIsEmptyWhileADisplayTextApplies) {
  IParameter frequency;
  frequency.Define("LFO frequency", "hz", 2, 0.1, 10, 0.01, 1);
  EXPECT_STREQ(frequency.UnitLabel(), "hz");

  IParameter mode;
  mode.SetKind(IParameterKind::Enumerated);
  mode.Define("Mode", "mode", 0, 0, 3, 1, 1);
  mode.AddValueText(0, "Off");
  mode.AddValueText(1, "");
  EXPECT_STREQ(mode.UnitLabel(), "");
  mode.Assign(1);
  EXPECT_STREQ(mode.UnitLabel(), "mode") << "an empty text does not stand for the value";
  mode.Assign(2);
  EXPECT_STREQ(mode.UnitLabel(), "mode");
}

TEST(IParameter, TextLookupsAreExactAndTakeTheFirstEntry) {
  IParameter p = PanMode();
  // Value 2 now has two texts and the text "Circular" two values, 2 and 7, so both directions must
  // settle on the earlier entry. 7 lies outside the range of 0 to 2 and is still kept and counted.
  p.AddValueText(2, "Second circular");
  p.AddValueText(7, "Circular");
  EXPECT_STREQ(p.TextForValue(2), "Circular");
  EXPECT_STREQ(p.TextForValue(5), "");

  double value = -1;
  EXPECT_TRUE(p.ValueForText("Circular", &value));
  EXPECT_EQ(value, 2.0);
  // -1 is not a value of any entry, so it shows that the failed lookups, the null one included, do
  // not write to the output.
  value = -1;
  EXPECT_FALSE(p.ValueForText("circular", &value));
  EXPECT_FALSE(p.ValueForText("Circular ", &value));
  EXPECT_FALSE(p.ValueForText(nullptr, &value));
  EXPECT_EQ(value, -1.0);
  EXPECT_EQ(p.ValueTextCount(), 5);
}

TEST(IParameter, LongTextsAreCutToTheirFields) {
  const std::string longText(40, 'x');
  IParameter p;
  p.Define(longText.c_str(), longText.c_str(), 0, 0, 1, 1, 1);
  p.AddValueText(0, longText.c_str());
  // One character of the field is reserved for the terminator.
  const std::string cut(IParameter::kTextSize - 1, 'x');
  EXPECT_EQ(p.Name(), cut);
  EXPECT_EQ(p.Label(), cut);
  EXPECT_EQ(p.TextForValue(0), cut);
  EXPECT_EQ(Current(p), cut);

  IParameter unnamed;
  unnamed.Define(nullptr, nullptr, 0, 0, 1, 1, 1);
  EXPECT_STREQ(unnamed.Name(), "");
}

}  // namespace
