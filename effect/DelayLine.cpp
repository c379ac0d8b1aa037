#include "effect/DelayLine.h"

#include <cmath>
#include <cstdint>
#include <exception>

int WrapIndex(double position, int length) noexcept {
  constexpr double kLowest = -2147483648.0;
  constexpr double kBeyondHighest = 2147483648.0;
  if (position >= kLowest && position < kBeyondHighest) {
    const int32_t k = static_cast<int32_t>(position);
    return k >= 0 ? k % length : (length + k % length) % length;
  }
  // Outside the 32-bit range the same residue, computed exactly in floating point.
  double residue = std::fmod(position, static_cast<double>(length));
  if (residue < 0.0) residue += length;
  return residue >= 0.0 && residue < length ? static_cast<int>(residue) : 0;
}

bool DelayLine::Resize(int length) noexcept {
  mSamples.clear();
  try {
    mSamples.assign(static_cast<std::size_t>(length), 0.0f);
  } catch (const std::exception&) {
    mSamples.clear();
    return false;
  }
  return true;
}

double DelayLine::ReadFarOutside(double position) const noexcept {
  const int n = Length();
  const double floorPosition = std::floor(position);
  const double ceilingPosition = std::ceil(position);
  const double fraction = position - floorPosition;
  return HermiteInterpolate(mSamples[WrapIndex(floorPosition - 1.0, n)],
                            mSamples[WrapIndex(floorPosition, n)],
                            mSamples[WrapIndex(ceilingPosition, n)],
                            mSamples[WrapIndex(ceilingPosition + 1.0, n)],
                            static_cast<float>(fraction));
}
