#include "effect/DelayLine.h"

#include <emmintrin.h>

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

namespace {

/// For a pair of positions in a line of length samples: the indexes of their floors (a position
/// before the line's start wraps once) and their fractions, when all four points of each lie in
/// the line without wrapping around its end; false otherwise, and for positions beyond ±2^31.
bool FloorsWithinLine(__m128d positions, int length, int indexes[2], __m128d& fractions) {
  const __m128d magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), positions);
  if (_mm_movemask_pd(_mm_cmplt_pd(magnitude, _mm_set1_pd(2147483000.0))) != 3) return false;
  // floor by truncation, exact within the 32-bit range.
  __m128d floors = _mm_cvtepi32_pd(_mm_cvttpd_epi32(positions));
  floors = _mm_sub_pd(floors, _mm_and_pd(_mm_cmpgt_pd(floors, positions), _mm_set1_pd(1.0)));
  fractions = _mm_sub_pd(positions, floors);
  __m128i at = _mm_cvttpd_epi32(floors);
  at = _mm_add_epi32(at, _mm_and_si128(_mm_cmplt_epi32(at, _mm_setzero_si128()),
                                       _mm_set1_epi32(length)));
  const __m128i outside = _mm_or_si128(_mm_cmplt_epi32(at, _mm_set1_epi32(1)),
                                       _mm_cmpgt_epi32(at, _mm_set1_epi32(length - 3)));
  if ((_mm_movemask_epi8(outside) & 0xFF) != 0) return false;
  indexes[0] = _mm_cvtsi128_si32(at);
  indexes[1] = _mm_cvtsi128_si32(_mm_shuffle_epi32(at, _MM_SHUFFLE(1, 1, 1, 1)));
  return true;
}

}  // namespace

void DelayLine::ReadBoth(const DelayLine& first, const DelayLine& second,
                         const double* firstPositions, const double* secondPositions, int count,
                         double* firstValues, double* secondValues) noexcept {
  int k = 0;
  for (; k + 1 < count; k += 2) {
    // Lanes: the first line at samples k and k + 1, then the second line at both.
    int atFirst[2], atSecond[2];
    __m128d firstFractions, secondFractions;
    if (!FloorsWithinLine(_mm_loadu_pd(&firstPositions[k]), first.Length(), atFirst,
                          firstFractions) ||
        !FloorsWithinLine(_mm_loadu_pd(&secondPositions[k]), second.Length(), atSecond,
                          secondFractions)) {
      for (int j = k; j < k + 2; ++j) {
        firstValues[j] = first.Read(firstPositions[j]);
        secondValues[j] = second.Read(secondPositions[j]);
      }
      continue;
    }
    __m128 before = _mm_loadu_ps(&first.mSamples[atFirst[0] - 1]);
    __m128 y0 = _mm_loadu_ps(&first.mSamples[atFirst[1] - 1]);
    __m128 y1 = _mm_loadu_ps(&second.mSamples[atSecond[0] - 1]);
    __m128 after = _mm_loadu_ps(&second.mSamples[atSecond[1] - 1]);
    _MM_TRANSPOSE4_PS(before, y0, y1, after);
    const __m128 x = _mm_movelh_ps(_mm_cvtpd_ps(firstFractions), _mm_cvtpd_ps(secondFractions));
    // A whole-numbered position has its ceiling at its floor: its points are floor - 1, floor,
    // floor and floor + 1.
    const __m128 whole = _mm_cmpeq_ps(x, _mm_setzero_ps());
    const __m128 next = _mm_or_ps(_mm_and_ps(whole, y0), _mm_andnot_ps(whole, y1));
    const __m128 afterNext = _mm_or_ps(_mm_and_ps(whole, y1), _mm_andnot_ps(whole, after));
    const __m128 values = HermiteInterpolate(before, y0, next, afterNext, x);
    _mm_storeu_pd(&firstValues[k], _mm_cvtps_pd(values));
    _mm_storeu_pd(&secondValues[k], _mm_cvtps_pd(_mm_movehl_ps(values, values)));
  }
  if (k < count) {
    firstValues[k] = first.Read(firstPositions[k]);
    secondValues[k] = second.Read(secondPositions[k]);
  }
}
