#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "effect/EngineMath.h"
#include "effect/TavroDelayParams.h"

// The engine's formulas, each written once in the exact arithmetic form that fixes its rounding.
// The build never uses fast-math, so the compiler keeps every form as written. Their sines and
// powers are the engine's own (EngineMath.h), the same in every build.

/// π, computed once as 2·acos(0) on first use. Tables built while the module loads read it (the
/// "Panning" range), and a computed inline variable is not reliably initialised before them: a clang
/// build ran its initialiser later and gave those tables a π of 0. A function-local constant is
/// ready whenever it is first asked for.
inline double Pi() noexcept {
  static const double pi = 2.0 * std::acos(0.0);
  return pi;
}

/// One-pole glide used by every smoother in the engine; the operand order is deliberate.
inline double Glide(double value, double target, double ratePerSecond, double dt) {
  return (target - value) * ratePerSecond * dt + value;
}

/// The delays' glide toward their targets, per second: a time constant of a tenth of a second.
inline constexpr double kDelayGlideRate = 10.0;
/// The pan angles' glide toward the angles of the pan mode, per second.
inline constexpr double kPanGlideRate = 100.0;
/// How fast the writes fade out before a pan-mode switch and back in after it, per second: 10 ms
/// each way.
inline constexpr double kPanFadeRate = 100.0;

/// Seconds of a note value for a beat (quarter note) of beat seconds; 0 for kSyncOff and anything
/// outside the note values.
inline double NoteValueSeconds(int note, double beat) {
  const double b = beat;
  switch (note) {
    case kSyncWhole: return b * 4.0;
    case kSyncHalfDotted: return b * 3.0;
    case kSyncHalf: return b + b;
    case kSyncHalfTriplet: return (b * 4.0) / 3.0;
    case kSyncQuarterDotted: return (b * 3.0) * 0.5;
    case kSyncQuarter: return b;
    case kSyncQuarterTriplet: return (b + b) / 3.0;
    case kSyncEighthDotted: return (b * 3.0) * 0.25;
    case kSyncEighth: return b * 0.5;
    case kSyncEighthTriplet: return b / 3.0;
    case kSyncSixteenthDotted: return (b * 3.0) * 0.125;
    case kSyncSixteenth: return b * 0.25;
    case kSyncSixteenthTriplet: return b / 6.0;
    case kSyncThirtySecondDotted: return (b * 3.0) * 0.0625;
    case kSyncThirtySecond: return b * 0.125;
    case kSyncThirtySecondTriplet: return b / 12.0;
    case kSyncSixtyFourthDotted: return (b * 3.0) * 0.03125;
    case kSyncSixtyFourth: return b * 0.0625;
    case kSyncSixtyFourthTriplet: return b / 24.0;
    default: return 0.0;
  }
}

// The delay targets of two samples at a time (the lanes), from the time in seconds to the delays
// in samples. A single value (the targets of a stretch of one sample, or of a call without
// modulation) is lane 0.

/// The LFO's swing at two phases (cycles, 0..1): a sine in -1..1.
inline DoubleLanes LfoSwing(DoubleLanes phase) {
  return SineTwoOfSlowArgument((phase + phase) * Pi());
}

/// The drift's swing at two positions (radians): a sine in -1..1.
inline DoubleLanes DriftSwing(DoubleLanes position) { return SineTwoOfSlowArgument(position); }

/// Modulation acts on the exponent of the delay time in seconds: t^(swing × depth + 1), where
/// swing is a sine in -1..1. A time of exactly one second is therefore never modulated.
inline DoubleLanes ModulationExponent(DoubleLanes swing, double depth) {
  return swing * depth + 1.0;
}

/// The logarithm of two times in the two parts RaiseTime takes: a time raised more than once (by
/// both modulators, or to both channels' exponents) needs it only once.
struct TimeLogarithm {
  DoubleLanes high;
  DoubleLanes low;
};

inline TimeLogarithm LogarithmOfTime(DoubleLanes seconds) {
  __m128d high, low;
  BaseLogarithmTwo(seconds, high, low);
  return {high, low};
}

/// Two times raised to their exponents, their logarithm given: a modulation, or a channel's
/// share of the stereo offset.
inline DoubleLanes RaiseTime(DoubleLanes seconds, const TimeLogarithm& log,
                             DoubleLanes exponent) {
  return PowerTwoOfLogarithm(seconds, log.high, log.low, exponent);
}

/// The exponent of the left channel's delay time: the stereo offset raises it by half of itself.
inline double LeftDelayExponent(double stereoOffset) { return stereoOffset * 0.5 + 1.0; }

/// The exponent of the right channel's delay time: the stereo offset lowers it by half of itself.
inline double RightDelayExponent(double stereoOffset) { return 1.0 - stereoOffset * 0.5; }

/// One channel's delays in samples for two samples: the modulated time raised to the channel's
/// exponent, times the sample rate. An exponent of exactly 1 (no stereo offset) gives the time
/// itself, as the power would, and leaves the logarithm unread.
inline DoubleLanes ChannelDelaySamples(DoubleLanes seconds, const TimeLogarithm& log,
                                       double exponent, double sampleRate) {
  const DoubleLanes raised =
      exponent == 1.0 ? seconds : RaiseTime(seconds, log, DoubleLanes{exponent, exponent});
  return raised * sampleRate;
}

/// The LFO phase one sample on, kept in 0..1.
inline double AdvancePhase(double phase, double frequency, double dt) {
  phase = frequency * dt + phase;
  while (phase > 1.0) phase = phase - 1.0;
  return phase;
}

/// A generator number mapped to -1..1 (the factor is the double nearest to 2 / (2^32 - 1)).
inline double DriftKick(uint32_t number) {
  return static_cast<double>(number) * (2.0 / 4294967295.0) - 1.0;
}

/// The drift velocity after a random kick proportional to the speed.
inline double KickedDriftVelocity(double velocity, double kick, double speed, double dt) {
  return (((kick * 10000.0) * speed) * dt) + velocity;
}

/// The drift velocity damped by 2·√speed per second; speedRoot is √speed.
inline double DampedDriftVelocity(double velocity, double speedRoot, double dt) {
  return velocity - (speedRoot * (velocity + velocity)) * dt;
}

/// The drift position one sample on.
inline double AdvanceDriftPosition(double position, double velocity, double dt) {
  return dt * velocity + position;
}

/// Rotates a left/right pair by the angle whose cosine is c and sine s (keeps the sum of squares).
inline void Rotate(double c, double s, double& left, double& right) {
  const double rotatedLeft = c * left - s * right;
  const double rotatedRight = c * right + s * left;
  left = rotatedLeft;
  right = rotatedRight;
}

/// The drive's input of one pass, a left and a right value at once (lanes 0 and 1).
inline __m128d DrivenPair(double drive, __m128d wet) { return _mm_mul_pd(_mm_set1_pd(drive), wet); }

/// The drive's folding shaper sin(x²)/x (0 for x = 0), close to x for small x and folding back for
/// large x, applied to a left and a right value at once (lanes 0 and 1).
inline __m128d DriveShapes(__m128d x) {
  const __m128d quotient = _mm_div_pd(SineTwo(_mm_mul_pd(x, x)), x);
  return _mm_andnot_pd(_mm_cmpeq_pd(x, _mm_setzero_pd()), quotient);
}

/// The weights of the shaped pair: half the magnitude of each shaped value plus its partner, times
/// the mix.
inline __m128d DriveWeights(__m128d shaped, __m128d partners, double mix) {
  const __m128d magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), _mm_add_pd(shaped, partners));
  return _mm_mul_pd(_mm_mul_pd(magnitude, _mm_set1_pd(0.5)), _mm_set1_pd(mix));
}

/// The driven pair: the unshaped and the shaped values blended, with the drive gain divided out.
inline __m128d DriveBlends(__m128d driven, __m128d shaped, __m128d weights, double drive) {
  const __m128d unshapedPart = _mm_mul_pd(_mm_sub_pd(_mm_set1_pd(1.0), weights), driven);
  return _mm_div_pd(_mm_add_pd(unshapedPart, _mm_mul_pd(weights, shaped)), _mm_set1_pd(drive));
}

/// What one channel writes into its line before the pan fade: the fed-back wet sample added to
/// the (rotated) input.
inline double FeedbackSum(double feedback, double wet, double input) {
  return feedback * wet + input;
}

/// The ping-pong mode writes each channel's sum into the other line.
inline void RouteForPanMode(int32_t panMode, double& left, double& right) {
  if (panMode == kPanPingPong) std::swap(left, right);
}

/// The wet gain at the output, lowered in proportion to the ducking envelope.
inline double DuckedWetGain(double duckingAmount, double envelope, double wetVolume) {
  return (1.0 - std::min(1.0, duckingAmount * envelope)) * wetVolume;
}

/// One output sample: the dry input and the wet sample at their gains.
inline double MixedOutput(double input, double dryVolume, double wetGain, double wet) {
  return input * dryVolume + wetGain * wet;
}
