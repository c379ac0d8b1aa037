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
/// A feedback at least this strong may keep the loop singing for ever: with a resonant filter kind
/// or a high-pass near its cutoff the loop's gain can reach 1 (FeedbackBound.h).
inline constexpr double kSustainingFeedback = 0.95;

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

/// Seconds until the echoes of the current settings fall below kEchoTailFloor from the loudest the
/// loop holds (kFeedbackCeiling): one delay for the first echo, then one per round of feedback
/// needed to bring that level down; 0 when no echo reaches the output, infinity when the loop may
/// sustain itself.
inline double EchoTailSeconds(const EngineSettings& settings, double tempo) {
  if (settings.wetVolume == 0.0) return 0.0;
  const double feedback = std::fabs(settings.feedback);
  if (feedback >= kSustainingFeedback) return std::numeric_limits<double>::infinity();
  double rounds = 0.0;
  if (feedback > 0.0) rounds = std::ceil(std::log(kEchoTailFloor / kFeedbackCeiling) / std::log(feedback));
  return LongestDelaySeconds(settings, tempo) * (1.0 + rounds);
}
