#pragma once

#include <emmintrin.h>

#include <cmath>
#include <cstdint>

// The engine's own sine, cosine and power, the only transcendental functions on its audio path.
// One implementation for every build: plain SSE2 arithmetic (every target computes with SSE2; the
// 32-bit build too), no fused multiply-add, no table, no call into the C library except an exact
// fmod for sine arguments beyond 1.6e6 radians. So the three builds compute the same bits, and
// none depends on the speed of its C library (the 32-bit Windows one works on the x87 unit).
//
// Two lanes at a time: the drive stage shapes its left and right sample in one call, and the
// delay-time modulation works through a stretch of samples two by two. A one-value function is
// the two-lane function on lane 0, so a value gets the same bits whichever form computes it.
//
// Accuracy: sine and cosine within about one unit in the last place for arguments up to 1.6e6
// radians (beyond that within what the argument's own rounding already leaves open); the power
// within one unit, and correctly rounded in about 98.5 % of cases, for the exponents and bases
// the engine uses. The polynomial
// coefficients are the classic minimax ones for sine, cosine, log and exp on the reduced ranges.

/// Two doubles computed lane by lane, as one SSE register: the same type as __m128d without the
/// attributes that a template argument would drop. Converts to and from __m128d as it is, so the
/// filters and the engine's pair formulas write their arithmetic with operators and hand the
/// lanes to the functions below.
using DoubleLanes = double __attribute__((vector_size(16)));

namespace engine_math_detail {

inline __m128d Splat(double value) { return _mm_set1_pd(value); }

inline __m128d Select(__m128d mask, __m128d ifSet, __m128d ifClear) {
  return _mm_or_pd(_mm_and_pd(mask, ifSet), _mm_andnot_pd(mask, ifClear));
}

/// Rounds to the nearest whole number (ties to even) for |x| < 2^51.
inline __m128d RoundToWhole(__m128d x) {
  const __m128d shifter = Splat(6755399441055744.0);  // 1.5 × 2^52
  return _mm_sub_pd(_mm_add_pd(x, shifter), shifter);
}

/// sin(r + tail) for |r| <= π/4 and a tail below r's last place, which carries what the reduction
/// of the argument rounded off. The polynomials are evaluated in pairs of terms (Estrin's scheme),
/// which halves the chain of dependent steps that the drive stage waits for.
inline __m128d SineKernel(__m128d r, __m128d tail) {
  const __m128d z = _mm_mul_pd(r, r);
  const __m128d z2 = _mm_mul_pd(z, z);
  const __m128d low = _mm_add_pd(Splat(8.33333333332248946124e-03),
                                 _mm_mul_pd(z, Splat(-1.98412698298579493134e-04)));
  const __m128d mid = _mm_add_pd(Splat(2.75573137070700676789e-06),
                                 _mm_mul_pd(z, Splat(-2.50507602534068634195e-08)));
  const __m128d high = _mm_mul_pd(z2, Splat(1.58969099521155010221e-10));
  const __m128d p = _mm_add_pd(low, _mm_mul_pd(z2, _mm_add_pd(mid, high)));
  // r - ((z (tail/2 - r^3 P) - tail) - r^3 S1): the small terms first, r added last.
  const __m128d v = _mm_mul_pd(z, r);
  const __m128d inner = _mm_sub_pd(_mm_mul_pd(Splat(0.5), tail), _mm_mul_pd(v, p));
  const __m128d small = _mm_sub_pd(_mm_sub_pd(_mm_mul_pd(z, inner), tail),
                                   _mm_mul_pd(v, Splat(-1.66666666666666324348e-01)));
  return _mm_sub_pd(r, small);
}

/// cos(r + tail) for |r| <= π/4, the tail as for SineKernel.
inline __m128d CosineKernel(__m128d r, __m128d tail) {
  const __m128d z = _mm_mul_pd(r, r);
  const __m128d z2 = _mm_mul_pd(z, z);
  const __m128d low = _mm_add_pd(Splat(4.16666666666666019037e-02),
                                 _mm_mul_pd(z, Splat(-1.38888888888741095749e-03)));
  const __m128d mid = _mm_add_pd(Splat(2.48015872894767294178e-05),
                                 _mm_mul_pd(z, Splat(-2.75573143513906633035e-07)));
  const __m128d high = _mm_add_pd(Splat(2.08757232129817482790e-09),
                                  _mm_mul_pd(z, Splat(-1.13596475577881948265e-11)));
  const __m128d p = _mm_add_pd(low, _mm_mul_pd(z2, _mm_add_pd(mid, _mm_mul_pd(z2, high))));
  const __m128d halfZ = _mm_mul_pd(Splat(0.5), z);
  const __m128d w = _mm_sub_pd(Splat(1.0), halfZ);
  // 1 - z/2 + z^2 P(z) - r tail, with the rounding of 1 - z/2 given back.
  const __m128d tailTerms = _mm_add_pd(_mm_sub_pd(_mm_sub_pd(Splat(1.0), w), halfZ),
                                       _mm_sub_pd(_mm_mul_pd(z2, p), _mm_mul_pd(r, tail)));
  return _mm_add_pd(w, tailTerms);
}

/// Arguments up to this size are reduced by multiples of π/2 in three exact-product parts.
inline constexpr double kReductionLimit = 1.6e6;

/// The sine (quadrantOffset 0) or cosine (1) of each lane, |x| <= kReductionLimit or not finite.
/// With kSkipUnusedKernel, when both lanes take the same kernel only that one is computed, with the
/// same result: worth a branch only where neighbouring pairs nearly always agree.
template <bool kSkipUnusedKernel = false>
inline __m128d SineOfReduced(__m128d x, int quadrantOffset) {
  const __m128d k = RoundToWhole(_mm_mul_pd(x, Splat(6.36619772367581382433e-01)));  // 2/π
  // π/2 in three parts, the first two of 33 bits: k × part is exact for |k| < 2^20, and so is the
  // first subtraction. The second one's rounding error is kept, with the third part, as the tail.
  const __m128d first = _mm_sub_pd(x, _mm_mul_pd(k, Splat(1.57079632673412561417e+00)));
  const __m128d second = _mm_mul_pd(k, Splat(6.07710050630396597660e-11));
  const __m128d r = _mm_sub_pd(first, second);
  const __m128d tail = _mm_sub_pd(_mm_sub_pd(_mm_sub_pd(first, r), second),
                                  _mm_mul_pd(k, Splat(2.02226624879595063154e-21)));
  // The quadrant from the low bits of k (a NaN or infinite lane gives NaN whatever it is).
  const __m128i quadrant =
      _mm_add_epi32(_mm_cvtpd_epi32(k), _mm_set1_epi32(quadrantOffset));
  const __m128i lanes = _mm_shuffle_epi32(quadrant, _MM_SHUFFLE(1, 1, 0, 0));
  const __m128d useCosine = _mm_castsi128_pd(
      _mm_cmpeq_epi32(_mm_and_si128(lanes, _mm_set1_epi32(1)), _mm_set1_epi32(1)));
  const __m128d negate = _mm_castsi128_pd(
      _mm_cmpeq_epi32(_mm_and_si128(lanes, _mm_set1_epi32(2)), _mm_set1_epi32(2)));
  __m128d value;
  const int cosineLanes = kSkipUnusedKernel ? _mm_movemask_pd(useCosine) : -1;
  if (cosineLanes == 3) {
    value = CosineKernel(r, tail);
  } else if (cosineLanes == 0) {
    value = SineKernel(r, tail);
  } else {
    value = Select(useCosine, CosineKernel(r, tail), SineKernel(r, tail));
  }
  return _mm_xor_pd(value, _mm_and_pd(negate, Splat(-0.0)));
}

/// Brings lanes beyond kReductionLimit into -2π..2π with an exact fmod by 2π rounded to a double:
/// what that rounding leaves out is below a fifth of the argument's own last place.
inline __m128d FoldLargeArguments(__m128d x) {
  alignas(16) double lanes[2];
  _mm_store_pd(lanes, x);
  for (double& lane : lanes) {
    if (std::fabs(lane) > kReductionLimit) lane = std::fmod(lane, 6.28318530717958647692);
  }
  return _mm_load_pd(lanes);
}

/// Below this magnitude the reduction leaves an argument as it is (k = 0), so the kernels take it
/// directly, with the same result.
inline constexpr double kUnreducedLimit = 0.78;

template <bool kSkipUnusedKernel = false>
inline __m128d SineOrCosine(__m128d x, int quadrantOffset) {
  const __m128d magnitude = _mm_andnot_pd(Splat(-0.0), x);
  if (_mm_movemask_pd(_mm_cmplt_pd(magnitude, Splat(kUnreducedLimit))) == 3)
    return quadrantOffset == 0 ? SineKernel(x, _mm_setzero_pd()) : CosineKernel(x, _mm_setzero_pd());
  // Not-greater, so NaN lanes take the fast path too (and stay NaN).
  if (_mm_movemask_pd(_mm_cmpgt_pd(magnitude, Splat(kReductionLimit))) != 0)
    x = FoldLargeArguments(x);
  return SineOfReduced<kSkipUnusedKernel>(x, quadrantOffset);
}

/// a + b = sum + error, exactly, for any magnitudes.
inline void TwoSum(__m128d a, __m128d b, __m128d& sum, __m128d& error) {
  sum = _mm_add_pd(a, b);
  const __m128d bPart = _mm_sub_pd(sum, a);
  error = _mm_add_pd(_mm_sub_pd(a, _mm_sub_pd(sum, bPart)), _mm_sub_pd(b, bPart));
}

/// a = hi + lo with hi holding the upper 26 bits of the significand (Veltkamp's split).
inline void Split(__m128d a, __m128d& hi, __m128d& lo) {
  const __m128d c = _mm_mul_pd(Splat(134217729.0), a);  // 2^27 + 1
  hi = _mm_sub_pd(c, _mm_sub_pd(c, a));
  lo = _mm_sub_pd(a, hi);
}

/// a × b = product + error, exactly (Dekker's product, no fused multiply-add needed).
inline void TwoProduct(__m128d a, __m128d b, __m128d& product, __m128d& error) {
  product = _mm_mul_pd(a, b);
  __m128d aHi, aLo, bHi, bLo;
  Split(a, aHi, aLo);
  Split(b, bHi, bLo);
  error = _mm_sub_pd(_mm_mul_pd(aHi, bHi), product);
  error = _mm_add_pd(error, _mm_mul_pd(aHi, bLo));
  error = _mm_add_pd(error, _mm_mul_pd(aLo, bHi));
  error = _mm_add_pd(error, _mm_mul_pd(aLo, bLo));
}

/// ln(x) = hi + lo, to about 2^-60 relative, for lanes that are finite and > 0 (normal numbers).
/// hi is not ln(x) rounded: lo carries the series' smaller terms too.
inline void Logarithm(__m128d x, __m128d& hi, __m128d& lo) {
  // x = 2^k × m with m in √½..√2: offset the bits so that the exponent field counts from √½.
  const __m128i bits = _mm_add_epi64(_mm_castpd_si128(x), _mm_set1_epi64x(0x00095f619980c433LL));
  const __m128i exponentField = _mm_srli_epi64(bits, 52);
  const __m128d k = _mm_sub_pd(
      _mm_cvtepi32_pd(_mm_shuffle_epi32(exponentField, _MM_SHUFFLE(3, 3, 2, 0))), Splat(1023.0));
  const __m128i mantissa = _mm_add_epi64(
      _mm_and_si128(bits, _mm_set1_epi64x(0x000fffffffffffffLL)),
      _mm_set1_epi64x(0x3fe6a09e667f3bcdLL));
  // ln(1 + f) = f - f^2/2 + s (f^2/2 + R(s^2)) with s = f / (2 + f).
  const __m128d f = _mm_sub_pd(_mm_castsi128_pd(mantissa), Splat(1.0));
  const __m128d s = _mm_div_pd(f, _mm_add_pd(Splat(2.0), f));
  const __m128d z = _mm_mul_pd(s, s);
  const __m128d w = _mm_mul_pd(z, z);
  __m128d even = _mm_add_pd(Splat(2.222219843214978396e-01),
                            _mm_mul_pd(w, Splat(1.531383769920937332e-01)));
  even = _mm_mul_pd(w, _mm_add_pd(Splat(3.999999999940941908e-01), _mm_mul_pd(w, even)));
  __m128d odd = _mm_add_pd(Splat(1.818357216161805012e-01),
                           _mm_mul_pd(w, Splat(1.479819860511658591e-01)));
  odd = _mm_add_pd(Splat(2.857142874366239149e-01), _mm_mul_pd(w, odd));
  odd = _mm_mul_pd(z, _mm_add_pd(Splat(6.666666666666735130e-01), _mm_mul_pd(w, odd)));
  const __m128d rest = _mm_add_pd(odd, even);
  // f^2/2 exactly as a pair, f - f^2/2 with its rounding error.
  __m128d square, squareError;
  TwoProduct(f, f, square, squareError);
  const __m128d halfSquare = _mm_mul_pd(Splat(0.5), square);
  const __m128d leading = _mm_sub_pd(f, halfSquare);
  const __m128d leadingError = _mm_sub_pd(_mm_sub_pd(f, leading), halfSquare);
  const __m128d small = _mm_add_pd(
      _mm_add_pd(_mm_sub_pd(leadingError, _mm_mul_pd(Splat(0.5), squareError)),
                 _mm_mul_pd(s, _mm_add_pd(halfSquare, rest))),
      _mm_mul_pd(k, Splat(1.90821492927058770002e-10)));  // k ln2, low part
  __m128d sumError;
  TwoSum(_mm_mul_pd(k, Splat(6.93147180369123816490e-01)), leading, hi, sumError);  // exact k ln2
  lo = _mm_add_pd(sumError, small);
}

/// e^(y + yLow) = scale × (1 + hi + lo) with scale = 2^k and |hi| <= 0.42, for y in -708..709
/// (others are brought to those limits) and yLow below y's last place.
inline void ScaledExponential(__m128d y, __m128d yLow, __m128d& scale, __m128d& hi,
                              __m128d& lo) {
  y = _mm_min_pd(_mm_max_pd(y, Splat(-708.0)), Splat(709.0));
  const __m128d k = RoundToWhole(_mm_mul_pd(y, Splat(1.44269504088896338700e+00)));  // 1/ln2
  // y - k ln2 = reducedHigh - reducedLow; the first product and subtraction are exact.
  const __m128d reducedHigh = _mm_sub_pd(y, _mm_mul_pd(k, Splat(6.93147180369123816490e-01)));
  const __m128d reducedLow =
      _mm_sub_pd(_mm_mul_pd(k, Splat(1.90821492927058770002e-10)), yLow);
  const __m128d r = _mm_sub_pd(reducedHigh, reducedLow);
  const __m128d z = _mm_mul_pd(r, r);
  __m128d p = _mm_add_pd(Splat(-1.65339022054652515390e-06),
                         _mm_mul_pd(z, Splat(4.13813679705723846039e-08)));
  p = _mm_add_pd(Splat(6.61375632143793436117e-05), _mm_mul_pd(z, p));
  p = _mm_add_pd(Splat(-2.77777777770155933842e-03), _mm_mul_pd(z, p));
  p = _mm_add_pd(Splat(1.66666666666666019037e-01), _mm_mul_pd(z, p));
  const __m128d c = _mm_sub_pd(r, _mm_mul_pd(z, p));
  // e^r - 1 = r + r c / (2 - c), the reduced argument kept in its two parts.
  const __m128d fraction = _mm_div_pd(_mm_mul_pd(r, c), _mm_sub_pd(Splat(2.0), c));
  TwoSum(reducedHigh, _mm_sub_pd(fraction, reducedLow), hi, lo);
  // 2^k from its exponent field; k + 1023 lies in 1..2046.
  const __m128i biased = _mm_add_epi32(_mm_cvtpd_epi32(k), _mm_set1_epi32(1023));
  const __m128i wide = _mm_unpacklo_epi32(biased, _mm_setzero_si128());
  scale = _mm_castsi128_pd(_mm_slli_epi64(wide, 52));
}

}  // namespace engine_math_detail

/// The sine of each lane (radians, any value; NaN for NaN and infinities).
inline __m128d SineTwo(__m128d x) { return engine_math_detail::SineOrCosine(x, 0); }

/// SineTwo, with the same results, for arguments that move little from one pair to the next (the
/// LFO's phase, the drift's position): both lanes then nearly always lie in the same quadrant, and
/// only its kernel is computed.
inline __m128d SineTwoOfSlowArgument(__m128d x) {
  return engine_math_detail::SineOrCosine<true>(x, 0);
}

/// The cosine of each lane.
inline __m128d CosineTwo(__m128d x) { return engine_math_detail::SineOrCosine(x, 1); }

/// The logarithm of each lane's base in the two parts PowerTwoOfLogarithm takes: a base that holds
/// still over many powers needs it only once.
inline void BaseLogarithmTwo(__m128d base, __m128d& high, __m128d& low) {
  using namespace engine_math_detail;
  Logarithm(Select(_mm_cmpgt_pd(base, _mm_setzero_pd()), base, Splat(1.0)), high, low);
}

/// PowerTwo (below) of a base whose logarithm BaseLogarithmTwo gave as logHigh and logLow: the
/// same bits as PowerTwo.
inline __m128d PowerTwoOfLogarithm(__m128d base, __m128d logHigh, __m128d logLow,
                                   __m128d exponent) {
  using namespace engine_math_detail;
  const __m128d positive = _mm_cmpgt_pd(base, _mm_setzero_pd());
  const __m128d safeBase = Select(positive, base, Splat(1.0));
  const __m128d excess = _mm_sub_pd(exponent, Splat(1.0));  // exact from 0.5 to 2
  __m128d y, yError;
  TwoProduct(excess, logHigh, y, yError);
  const __m128d yLow = _mm_add_pd(yError, _mm_mul_pd(excess, logLow));
  __m128d scale, growthHigh, growthLow;
  ScaledExponential(y, yLow, scale, growthHigh, growthLow);
  // scaled × (1 + growth), the product's and the sum's rounding errors added in before the end.
  const __m128d scaled = _mm_mul_pd(safeBase, scale);
  __m128d product, productError, sum, sumError;
  TwoProduct(scaled, growthHigh, product, productError);
  TwoSum(scaled, product, sum, sumError);
  const __m128d low =
      _mm_add_pd(_mm_add_pd(sumError, productError), _mm_mul_pd(scaled, growthLow));
  return _mm_and_pd(positive, _mm_add_pd(sum, low));
}

/// base^exponent for each lane, for a base that is positive and finite (a base of 0 gives 0, for
/// the positive exponents the engine uses) and exponents from 0.5 to 2.
///
/// Computed as b + b (e^((x − 1) ln b) − 1), scaled by a power of two, with the logarithm, the
/// product and the sum carried in two parts: the result is nearly always the correctly rounded
/// power, as the C library's is. That matters beyond the last place: the delay's read rounds
/// its fraction to 32 bits, and a delay one unit off would now and then round to the neighbouring
/// fraction. An exponent of exactly 1 gives the base itself.
inline __m128d PowerTwo(__m128d base, __m128d exponent) {
  __m128d logHigh, logLow;
  BaseLogarithmTwo(base, logHigh, logLow);
  return PowerTwoOfLogarithm(base, logHigh, logLow, exponent);
}

/// One value of the two-lane functions above, with the same bits as lane 0 would give.
inline double Sine(double x) { return _mm_cvtsd_f64(SineTwo(_mm_set_sd(x))); }
inline double Cosine(double x) { return _mm_cvtsd_f64(CosineTwo(_mm_set_sd(x))); }
inline double Power(double base, double exponent) {
  return _mm_cvtsd_f64(PowerTwo(_mm_set_sd(base), _mm_set_sd(exponent)));
}
