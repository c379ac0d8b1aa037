#include "core/IParameter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/ITextCopy.h"

namespace {
constexpr int kMaxPrecision = 6;

// The whole part of a value, truncated toward zero, as the display texts and "%d" see it. Values
// beyond the int range (and NaN) would be undefined to convert; they are pinned to its ends (0).
int WholePart(double value) noexcept {
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(value);
}

// Texts longer than this are read no further: no number needs more.
constexpr std::size_t kNumberTextBytes = 64;

// The leading decimal number of a text: 0 when there is none, unless a number is required. False
// for a number that is not finite.
bool ParseLeadingNumber(const char* text, double* value, bool numberRequired) noexcept {
  char bounded[kNumberTextBytes];
  CopyText(bounded, text);
  char* end = nullptr;
  const double number = std::strtod(bounded, &end);
  if (end == bounded) {
    if (numberRequired) return false;
    *value = 0.0;
    return true;
  }
  if (!std::isfinite(number)) return false;
  *value = number;
  return true;
}

// A step of 0.25 becomes 2.5 and then 25, giving 2 decimals. The cap ends the loop for steps such
// as 1/3 that do not become whole.
int PrecisionOfStep(double step) noexcept {
  int precision = 0;
  while (step != std::floor(step) && precision < kMaxPrecision) {
    step *= 10.0;
    ++precision;
  }
  return precision;
}
}  // namespace

void IParameter::Define(const char* name, const char* label, double def, double min, double max,
                        double step, double shape) {
  if (mKind == IParameterKind::Unset) mKind = IParameterKind::Continuous;
  CopyText(mName, name);
  CopyText(mLabel, label);
  mValue = def;
  mDefault = def;
  mMin = min;
  mStep = step;
  // With a positive step the range cannot be empty, so Normalise does not divide by zero.
  mMax = std::max(max, min + step);
  mPrecision = PrecisionOfStep(step);
  if (shape != 0.0) mShape = shape;
}

void IParameter::AddValueText(int value, const char* text) {
  IDisplayText entry{};
  entry.value = value;
  CopyText(entry.text, text);
  mValueTexts.push_back(entry);
}

void IParameter::Assign(double value) noexcept {
  if (std::isnan(value)) return;
  mValue = value < mMin ? mMin : std::min(value, mMax);
}

void IParameter::AssignNormalised(double normalised) noexcept { mValue = PlainValue(normalised); }

double IParameter::PlainValue(double normalised) const noexcept {
  if (std::isnan(normalised)) return mValue;
  const double n = std::clamp(normalised, 0.0, 1.0);
  double value = std::pow(n, mShape) * (mMax - mMin) + mMin;
  // The grid is measured from zero, not from the minimum; rounding half up.
  if (IsWholeNumbered()) value = std::floor(value / mStep + 0.5) * mStep;
  // Snapping can step below a minimum that is off the grid: the range holds at both ends.
  return value < mMin ? mMin : std::min(value, mMax);
}

int IParameter::StepCount() const noexcept {
  if (!IsWholeNumbered()) return 0;
  return static_cast<int>(std::lround((mMax - mMin) / mStep));
}

bool IParameter::ValueFromText(const char* text, double* value) const noexcept {
  if (!text || !value) return false;
  if (ValueTextCount() > 0) return ValueForText(text, value);
  return ParseLeadingNumber(text, value, false);
}

bool IParameter::ValueFromTypedText(const char* text, double* value) const noexcept {
  if (!text || !value) return false;
  double named = 0.0;
  const bool read = ValueTextCount() > 0 ? ValueForText(text, &named) : ParseLeadingNumber(text, &named, true);
  if (!read) return false;
  *value = std::clamp(named, mMin, mMax);
  return true;
}

double IParameter::NormalisedValue() const noexcept { return Normalise(mValue); }

double IParameter::Normalise(double value) const noexcept {
  // A NaN fails both comparisons and so passes through unchanged.
  const double limited = value < mMin ? mMin : std::min(value, mMax);
  return std::pow((limited - mMin) / (mMax - mMin), 1.0 / mShape);
}

const IDisplayText* IParameter::FirstTextFor(double value) const noexcept {
  // Truncation makes 2.9 find the entry for 2, and -0.5 the entry for 0.
  const int whole = WholePart(value);
  for (const IDisplayText& entry : mValueTexts) {
    if (entry.value == whole) return &entry;
  }
  return nullptr;
}

void IParameter::FormatValue(double value, bool normalised, char* out,
                             bool useTexts) const noexcept {
  if (normalised) value = std::pow(value, mShape) * (mMax - mMin) + mMin;
  if (useTexts) {
    const IDisplayText* entry = FirstTextFor(value);
    if (entry && entry->text[0] != '\0') {
      CopyText(out, kFormatSize, entry->text);
      return;
    }
  }
  if (mPrecision == 0) {
    std::snprintf(out, kFormatSize, "%d", WholePart(value));
  } else {
    // Very large values can need more than 32 characters; snprintf cuts them and still writes the
    // terminating zero.
    std::snprintf(out, kFormatSize, "%.*f", mPrecision, value);
  }
}

void IParameter::FormatCurrent(char* out) const noexcept { FormatValue(mValue, false, out, true); }

const char* IParameter::UnitLabel() const noexcept {
  const IDisplayText* entry = FirstTextFor(mValue);
  return entry && entry->text[0] != '\0' ? "" : mLabel;
}

const char* IParameter::TextForValue(int value) const noexcept {
  for (const IDisplayText& entry : mValueTexts) {
    // The pointer leads into mValueTexts, so a later AddValueText may invalidate it.
    if (entry.value == value) return entry.text;
  }
  return "";
}

bool IParameter::ValueForText(const char* text, double* value) const noexcept {
  if (!text) return false;
  for (const IDisplayText& entry : mValueTexts) {
    if (std::strcmp(entry.text, text) == 0) {
      *value = entry.value;
      return true;
    }
  }
  return false;
}

const IDisplayText* IParameter::ValueText(int position) const noexcept {
  if (position < 0 || position >= ValueTextCount()) return nullptr;
  return &mValueTexts[static_cast<std::size_t>(position)];
}
