#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "effect/DelayMath.h"
#include "effect/EngineSettings.h"
#include "effect/FeedbackBound.h"
#include "effect/TavroDelayParams.h"

// How long the echoes of the current settings go on after the input falls silent: the answer the
// formats that ask for a tail give their hosts, so that a host neither cuts the echoes off nor
// keeps processing long after they are gone.

/// The echoes count as gone below -60 dBFS.
inline constexpr double kEchoTailFloor = 0.001;
/// The lines hold ten seconds: no echo comes later than that after its sound.
inline constexpr double kLongestEchoSeconds = 10.0;
/// The most the one-pole kind's loop (both filters and the lines' interpolation) can gain over the
/// feedback amount at any frequency: the filters never raise a frequency, the interpolation raises
/// some by a few hundredths at most.
inline constexpr double kOnePoleLoopGain = 1.05;

/// The longest delay of either channel the settings can reach: the base time (free, or the note
/// value at tempo, beats per minute) raised to the largest or smallest exponent that the LFO, the
/// drift and the stereo offset together can give it, within the lines' length.
inline double LongestDelaySeconds(const EngineSettings& settings, double tempo) {
  const double base = settings.tempoSync == kSyncOff ? settings.delayTime
                                                     : NoteValueSeconds(settings.tempoSync, 60.0 / tempo);
  const double offset = std::fabs(settings.stereoOffset) * 0.5;
  const double widest = (1.0 + settings.lfoAmount) * (1.0 + settings.driftAmount) * (1.0 + offset);
  const double narrowest = (1.0 - settings.lfoAmount) * (1.0 - settings.driftAmount) * (1.0 - offset);
  const double longest = std::max(std::pow(base, widest), std::pow(base, narrowest));
  return std::min(longest, kLongestEchoSeconds);
}

/// Seconds until the echoes of the current settings (filterKind: the feedback filters' FilterKind) fall below kEchoTailFloor from the loudest the
/// loop holds (kFeedbackCeiling): one delay for the first echo, then one per round of feedback
/// needed to bring that level down; 0 when no echo reaches the output. Infinity when the loop may
/// sustain itself, and for the resonant filter kinds: their peaks (a high-pass near its cutoff
/// among them) raise some frequencies two or three times in every round, so no feedback amount
/// bounds how long they ring.
inline double EchoTailSeconds(const EngineSettings& settings, int filterKind, double tempo) {
  if (settings.wetVolume == 0.0) return 0.0;
  const double infinite = std::numeric_limits<double>::infinity();
  if (filterKind != kFilterOnePole) return infinite;
  const double loopGain = std::fabs(settings.feedback) * kOnePoleLoopGain;
  if (loopGain >= 1.0) return infinite;
  double rounds = 0.0;
  if (loopGain > 0.0) rounds = std::ceil(std::log(kEchoTailFloor / kFeedbackCeiling) / std::log(loopGain));
  return LongestDelaySeconds(settings, tempo) * (1.0 + rounds);
}
