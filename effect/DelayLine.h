#pragma once

#include <xmmintrin.h>

#include <cmath>
#include <vector>

/// Four-point, third-order Hermite interpolation between y0 and y1 at fraction x, in 32-bit
/// floating point throughout (the delay line's only single-precision arithmetic). Value is float,
/// or __m128 for four interpolations at once with the same arithmetic in each lane.
template <typename Value>
inline Value HermiteInterpolate(Value yBefore, Value y0, Value y1, Value yAfter, Value x) {
  const Value c1 = (y1 - yBefore) * 0.5f;
  const Value c2 = ((yBefore - y0 * 2.5f) + (y1 + y1)) - yAfter * 0.5f;
  const Value c3 = (y0 - y1) * 1.5f + (yAfter - yBefore) * 0.5f;
  return ((c3 * x + c2) * x + c1) * x + y0;
}

/// The index of a whole-numbered position in a line of length samples: position mod length, also
/// for negative positions and for positions beyond the 32-bit range (which a very long synchronised
/// delay reaches). length > 0.
int WrapIndex(double position, int length) noexcept;

/// One channel's circular buffer. It takes 64-bit samples and keeps them rounded to 32 bits, the
/// precision every read uses (so nothing is lost, and half the memory is touched per sample).
/// The engine owns two and one write position for both. Used under the plugin lock only.
class DelayLine final {
public:
  /// Empties the line, keeping its storage, and fills it with length zeros. False when memory runs
  /// out: the line is then empty. Not on the audio thread (it may allocate).
  [[nodiscard]] bool Resize(int length) noexcept;

  /// Empties the line, keeping its storage.
  void Empty() noexcept { mSamples.clear(); }

  int Length() const noexcept { return static_cast<int>(mSamples.size()); }

  /// The line read at a fractional position (any finite value; wrapped into the line) with the
  /// four points at floor - 1, floor, ceiling and ceiling + 1. At a whole-numbered position it is
  /// exactly the stored sample rounded to 32 bits. The line must not be empty. Inline: the engine
  /// reads twice per sample, and the 32-bit Windows convention returns a double from a call through
  /// the x87 stack.
  double Read(double position) const noexcept;

  /// Reads first at firstPositions[k] and second at secondPositions[k] for k < count, each value
  /// the one Read gives: the reads of two samples share one interpolation in four 32-bit lanes.
  static void ReadBoth(const DelayLine& first, const DelayLine& second,
                       const double* firstPositions, const double* secondPositions, int count,
                       double* firstValues, double* secondValues) noexcept;

  /// Stores a sample at index, 0 <= index < Length().
  void Store(int index, double sample) noexcept { mSamples[index] = static_cast<float>(sample); }

private:
  /// Read for a position before minus the length or from the length on.
  double ReadFarOutside(double position) const noexcept;

  std::vector<float> mSamples;
};

inline double DelayLine::Read(double position) const noexcept {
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
