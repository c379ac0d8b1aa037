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

double DelayLine::Read(double position) const noexcept {
  const int n = Length();
  const double floorPosition = std::floor(position);
  const double fraction = position - floorPosition;
  // Within the line and one length before it (every delay shorter than the line), the indexes
  // follow by comparison; anything else takes the general residue, with the same indexes.
  int at = 0;
  if (floorPosition >= 0.0 && floorPosition < n) {
    at = static_cast<int>(floorPosition);
  } else if (floorPosition < 0.0 && floorPosition >= -n) {
    at = static_cast<int>(floorPosition) + n;
  } else {
    return ReadFarOutside(position);
  }
  const int before = at == 0 ? n - 1 : at - 1;
  // A whole-numbered position has its ceiling at its floor.
  int next = at;
  if (fraction != 0.0) next = at + 1 == n ? 0 : at + 1;
  const int after = next + 1 == n ? 0 : next + 1;
  return HermiteInterpolate(mSamples[before], mSamples[at], mSamples[next], mSamples[after],
                            static_cast<float>(fraction));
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
