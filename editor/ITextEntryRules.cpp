#include "editor/ITextEntryRules.h"

#include <cmath>
#include <cstdio>

#include "core/IParameter.h"

namespace {

bool Printable(int character) noexcept { return character >= ' ' && character <= '~'; }

bool DigitOrSign(int character) noexcept {
  return (character >= '0' && character <= '9') || character == '-' || character == '+';
}

// The value with that many decimals, without the trailing zeros (and point) that add nothing.
std::string DecimalText(double value, int decimals) {
  char text[IParameter::kFormatSize];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string decimal(text);
  if (decimal.find('.') == std::string::npos) return decimal;
  decimal.erase(decimal.find_last_not_of('0') + 1);
  if (decimal.back() == '.') decimal.pop_back();
  return decimal;
}

// How far the number a text reads as lies from the value; infinite for a text that reads as none.
double DistanceOf(const IParameter& parameter, const std::string& text, double value) {
  double read = 0.0;
  if (!parameter.ValueFromText(text.c_str(), &read)) return INFINITY;
  return std::fabs(read - value);
}

}  // namespace

bool ITextEntryRules::Takes(const IParameter* parameter, int character) noexcept {
  if (!Printable(character)) return false;
  if (!parameter) return true;
  switch (parameter->Kind()) {
    case IParameterKind::Switch:
    case IParameterKind::Integer:
    case IParameterKind::Enumerated:
      return DigitOrSign(character);
    case IParameterKind::Continuous:
      return DigitOrSign(character) || character == '.';
    default:
      return true;
  }
}

std::string ITextEntryRules::InitialText(const IParameter& parameter, int length) {
  const double value = parameter.Value();
  const int mostDecimals = parameter.IsWholeNumbered() ? 0 : length;
  std::string closest = DecimalText(value, 0);
  // Each decimal more lengthens the text; once it no longer fits, none after it does. The number
  // is read back unlimited, so that a text beyond the range's end never stands for the end.
  for (int decimals = 0; decimals <= mostDecimals; ++decimals) {
    const std::string text = DecimalText(value, decimals);
    if (static_cast<int>(text.size()) > length) break;
    const double distance = DistanceOf(parameter, text, value);
    if (distance == 0.0) return text;
    if (distance < DistanceOf(parameter, closest, value)) closest = text;
  }
  return closest;
}

const char* ITextEntryRules::RefusalNote(const IParameter* parameter) noexcept {
  return parameter ? "Not a value" : "Not a name";
}

IRectangle ITextEntryRules::NoteBox(const IRectangle& entry) noexcept {
  return IRectangle{entry.left, entry.bottom, entry.right, entry.bottom + entry.Height()};
}
