#pragma once

#include <cstddef>

#include "AudioData.h"

/// Levels of a render, in dBFS (full scale 1.0); silence reads as -inf.
struct AudioStats {
  double peakDb = 0.0;
  double rmsDb = 0.0;
  /// Seconds from the input's end until the last sample above the threshold (0 when none is after it).
  double tailSeconds = 0.0;
  /// True when the audio is still above the threshold in its last `quietSeconds`: the tail may be longer.
  bool tailCutOff = false;
};

/// Peak over every channel; RMS over every channel up to the end of the tail (at least up to
/// `tailStart`, where the input ended); and how long the signal stays above `thresholdDb` after
/// `tailStart`. A tail still audible within the last `quietSeconds` counts as cut off.
AudioStats MeasureAudio(const AudioData& audio, std::size_t tailStart, double thresholdDb, double quietSeconds);

/// 20 log10 of a linear level.
double ToDecibels(double level);
