#pragma once

#include <cmath>

// The bound of the feedback loop. Settings whose loop gain exceeds 1 (a feedback near ±1 through a
// resonant filter kind or a high-pass near its cutoff) would otherwise grow without limit; with the
// bound such a loop swells and then sings at a limited level, and falls back to its ordinary decay
// as soon as the settings bring the loop gain below 1 again.
//
// The curve: every sample within ±kFeedbackKnee passes unchanged, bit for bit, so ordinary material
// is processed exactly as without the bound. The most resonant factory preset ("What", a comb with
// a feedback of 0.9) peaks near 2.1 inside the loop on noise of half full scale; only louder
// material held at its comb's pitches reaches the knee. Above the knee, the excess e is mapped to
// R·s(e / R) with R = kFeedbackCeiling − kFeedbackKnee and s(v) = v / √(1 + v²): slope 1 and
// curvature 0 at the knee, so the onset adds no kink and no edge that would ring through the
// filters, and a strictly rising approach to the ceiling (reached, in double precision, only by
// excesses beyond 10^8). A loop whose gain exceeds 1 grows until the curve's falling slope brings
// its gain back to 1, and there it sings. Square root, division and multiplication are correctly
// rounded on every target, so all three builds compute the same values.

/// Samples up to this magnitude (+9.5 dBFS) are untouched: half again the +6 dBFS that a resonant
/// preset reaches on loud material.
constexpr double kFeedbackKnee = 3.0;
/// No bounded sample exceeds this magnitude (+12 dBFS): a few times full scale, a level meters,
/// limiters and the 32-bit path handle, with room enough above the knee for a gentle curve.
constexpr double kFeedbackCeiling = 4.0;

/// The wet sample bounded to ±kFeedbackCeiling; identical to sample within ±kFeedbackKnee.
/// Infinite samples give the ceiling itself.
inline double FeedbackBound(double sample) noexcept {
  const double magnitude = std::fabs(sample);
  if (magnitude <= kFeedbackKnee) return sample;
  constexpr double kRange = kFeedbackCeiling - kFeedbackKnee;
  const double v = (magnitude - kFeedbackKnee) / kRange;
  // The same s(v) in two forms: the second keeps huge excesses from squaring to infinity.
  const double s = v <= 1.0 ? v / std::sqrt(1.0 + v * v) : 1.0 / std::sqrt(1.0 + 1.0 / (v * v));
  return std::copysign(kFeedbackKnee + kRange * s, sample);
}

/// Bounds the wet pair that is fed back into the lines and sent to the output.
inline void BoundFeedback(double& wetLeft, double& wetRight) noexcept {
  wetLeft = FeedbackBound(wetLeft);
  wetRight = FeedbackBound(wetRight);
}
