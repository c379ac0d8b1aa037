#pragma once

#include <cstdint>
#include <vector>

/// What sort of values a parameter takes. Every kind but Continuous snaps normalised assignments to
/// the step grid.
enum class IParameterKind : int32_t {
  Unset = 0,       ///< not defined yet
  Switch = 1,      ///< whole-numbered; a menu when it has display texts
  Integer = 2,     ///< whole-numbered
  Enumerated = 3,  ///< whole-numbered, named by its display texts, always a menu
  Continuous = 4,  ///< real-valued; what Define makes of an Unset record
};

/// A name for one whole value of a parameter.
struct IDisplayText {
  int32_t value;
  char text[32];
};

/// One automatable parameter: its value in its own units (seconds, hertz, a gain, an index), its
/// range, step and shape, and how it is shown. Values cross the host and editor boundaries
/// normalised to 0..1 through the shape exponent: normalised = ((value - min) / (max - min))^(1/shape).
///
/// The record holds no lock: every writer runs under the plugin lock, except the effect's
/// declarations during construction. Texts longer than their 32-byte fields are cut to 31 bytes.
class IParameter {
public:
  static constexpr int kTextSize = 32;  ///< bytes of the name, label and display-text fields
  static constexpr int kFormatSize = 32;  ///< bytes FormatValue and FormatCurrent write at most

  /// Declares the record (construction only). An Unset kind becomes Continuous; a kind set before
  /// stays. Value and default take def; maximum becomes at least min + step; the display precision
  /// is the number of decimals of the step (at most 6); a shape of 0 keeps the linear shape 1.
  void Define(const char* name, const char* label, double def, double min, double max, double step,
              double shape);

  /// Appends a display text for a whole value (construction only). Lookups take the first entry of
  /// a value; an empty text leaves the number shown.
  void AddValueText(int value, const char* text);

  /// Stores a value in the parameter's own units, limited to [min, max]. A NaN keeps the previous
  /// value, so no NaN ever reaches the engine.
  void Assign(double value) noexcept;

  /// Stores a normalised value: value = n^shape * (max - min) + min, snapped to the step grid
  /// (measured from zero) unless Continuous, then limited to [min, max]. n is taken within 0..1
  /// (below 0 counts as 0, above 1 as 1); a NaN keeps the previous value.
  void AssignNormalised(double normalised) noexcept;

  /// The current value normalised to 0..1 (the value is limited to the range first).
  double NormalisedValue() const noexcept;
  /// Any value in the parameter's own units normalised the same way; a NaN stays a NaN.
  double Normalise(double value) const noexcept;

  /// Writes the display text of a value into out (kFormatSize bytes, always zero-terminated).
  /// normalised: the value is in 0..1 and is mapped through the shape (not snapped, not limited).
  /// useTexts: a display text whose whole value equals the value truncated toward zero replaces
  /// the number when it is not empty. Numbers show Precision() decimals, or a whole number for 0.
  void FormatValue(double value, bool normalised, char* out, bool useTexts) const noexcept;

  /// FormatValue of the current value, not normalised, with display texts allowed.
  void FormatCurrent(char* out) const noexcept;

  /// The unit label, or an empty text while a non-empty display text stands for the current value.
  const char* UnitLabel() const noexcept;

  /// The text of the first display text with this whole value, or an empty text.
  const char* TextForValue(int value) const noexcept;

  /// True, with the entry's value in *value, when a display text equals text exactly (byte for
  /// byte, case-sensitive); false and *value untouched otherwise, also for a null text.
  bool ValueForText(const char* text, double* value) const noexcept;

  /// The value a text names, in the parameter's own units (not yet limited to the range): for a
  /// parameter with display texts, the value of the text that equals it exactly; else the text's
  /// leading decimal number (of its first 63 bytes), or 0 when it starts with none. False, with
  /// *value untouched, for an unknown display text, a number that is not finite ("nan", "inf",
  /// "1e999") or a null text: such texts are never stored.
  bool ValueFromText(const char* text, double* value) const noexcept;

  /// What a user typed, read as ValueFromText reads it but stricter, since a typed text that names
  /// nothing must change nothing: a text without a leading number (an empty one among them) is no
  /// value either, rather than 0. The value is limited to [min, max]. False, *value untouched,
  /// for every text that is no value.
  bool ValueFromTypedText(const char* text, double* value) const noexcept;

  /// The plain value a normalised one (limited to 0..1) stands for: through the shape, snapped to
  /// the step grid unless Continuous, limited to the range; what AssignNormalised stores. A NaN
  /// gives the current value.
  double PlainValue(double normalised) const noexcept;

  /// The steps between the ends of a whole-numbered parameter's range ((max - min) / step, rounded;
  /// a list of n value texts has n - 1), 0 for a continuous one.
  int StepCount() const noexcept;
  /// Every parameter of this framework may be automated by the host.
  bool IsAutomatable() const noexcept { return true; }

  int ValueTextCount() const noexcept { return static_cast<int>(mValueTexts.size()); }
  const IDisplayText* ValueText(int position) const noexcept;

  IParameterKind Kind() const noexcept { return mKind; }
  /// Sets the kind directly; the effect does so before Define for whole-numbered parameters.
  void SetKind(IParameterKind kind) noexcept { mKind = kind; }
  double Value() const noexcept { return mValue; }
  double Min() const noexcept { return mMin; }
  double Max() const noexcept { return mMax; }
  double Step() const noexcept { return mStep; }
  double Shape() const noexcept { return mShape; }
  double Default() const noexcept { return mDefault; }
  int Precision() const noexcept { return mPrecision; }
  const char* Name() const noexcept { return mName; }
  const char* Label() const noexcept { return mLabel; }
  /// True for the kinds that snap to the step grid (all but Continuous).
  bool IsWholeNumbered() const noexcept { return mKind != IParameterKind::Continuous; }

private:
  const IDisplayText* FirstTextFor(double value) const noexcept;

  IParameterKind mKind = IParameterKind::Unset;
  double mValue = 0.0;
  double mMin = 0.0;
  double mMax = 1.0;
  double mStep = 1.0;
  double mShape = 1.0;
  double mDefault = 0.0;
  int32_t mPrecision = 0;
  char mName[kTextSize] = {};
  char mLabel[kTextSize] = {};
  std::vector<IDisplayText> mValueTexts;
};
