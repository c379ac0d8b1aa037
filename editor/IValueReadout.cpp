/*
 * Writes a parameter's current value and unit as text, adding decimals when the range is narrower
 * than 1. FormatCurrent supplies the number unless decimals were added.
 */
#include "editor/IValueReadout.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/IParameter.h"

namespace {

// Decimals that give the range at least 100 steps: two for a range of 1, one more per tenfold less.
int ReadoutDecimals(const IParameter& parameter) {
  const int decimals = parameter.Precision();
  const double range = parameter.Max() - parameter.Min();
  // A zero or NaN range stops here, before the logarithm. For range 0.5 and precision 2, -log10 is
  // about 0.3, rounded up to 1, giving 3 decimals.
  if (decimals == 0 || !(range > 0.0) || range >= 1.0) return decimals;
  return decimals + static_cast<int>(std::ceil(-std::log10(range)));
}

}  // namespace

void FormatReadout(const IParameter& parameter, char* out) noexcept {
  const int decimals = ReadoutDecimals(parameter);
  char number[IParameter::kFormatSize];
  if (decimals == parameter.Precision()) {
    parameter.FormatCurrent(number);
  } else {
    std::snprintf(number, sizeof number, "%.*f", decimals, parameter.Value());
  }
  std::snprintf(out, IParameter::kFormatSize, "%s", number);
  const char* unit = parameter.UnitLabel();
  if (unit[0] == '\0') return;
  const size_t used = std::strlen(out);
  // A unit too long for the remaining bytes is cut, still terminated.
  std::snprintf(out + used, IParameter::kFormatSize - used, " %s", unit);
}
