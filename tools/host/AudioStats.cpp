/*
 * Measures a finished render in two passes over its samples. The first finds the peak and the end
 * of the audible part; that end then bounds the RMS pass and gives the tail length and the cut-off
 * flag.
 */
#include "AudioStats.h"

#include <algorithm>
#include <cmath>
#include <limits>

double ToDecibels(double level) {
  return level > 0.0 ? 20.0 * std::log10(level) : -std::numeric_limits<double>::infinity();
}

AudioStats MeasureAudio(const AudioData& audio, std::size_t tailStart, double thresholdDb, double quietSeconds) {
  // From decibels to a linear level: -60 gives 0.001.
  const double threshold = std::pow(10.0, thresholdDb / 20.0);
  const std::size_t frames = audio.Frames();
  double peak = 0.0;
  std::size_t audibleEnd = 0;  // one past the last frame above the threshold
  for (const auto& channel : audio.channels) {
    // The first channel's length serves for all, so no channel may be shorter.
    for (std::size_t frame = 0; frame < frames; ++frame) {
      const double magnitude = std::fabs(channel[frame]);
      peak = std::fmax(peak, magnitude);
      if (magnitude > threshold) audibleEnd = std::max(audibleEnd, frame + 1);
    }
  }
  // The level of the sound itself: the quiet padding after the tail does not dilute it.
  const std::size_t measured = std::max(audibleEnd, std::min(tailStart, frames));
  double sumOfSquares = 0.0;
  for (const auto& channel : audio.channels) {
    for (std::size_t frame = 0; frame < measured; ++frame) sumOfSquares += channel[frame] * channel[frame];
  }
  const std::size_t samples = audio.channels.size() * measured;

  AudioStats stats;
  stats.peakDb = ToDecibels(peak);
  stats.rmsDb = ToDecibels(samples ? std::sqrt(sumOfSquares / static_cast<double>(samples)) : 0.0);
  // At 44100 Hz, a tailStart of 44100 and an audibleEnd of 66150 give 0.5 s.
  stats.tailSeconds = audibleEnd > tailStart ? static_cast<double>(audibleEnd - tailStart) / audio.sampleRate : 0.0;
  const auto quietFrames = static_cast<std::size_t>(quietSeconds * audio.sampleRate);
  // A wholly silent render never counts as cut off, however short it is.
  stats.tailCutOff = audibleEnd > 0 && audibleEnd + quietFrames > frames;
  return stats;
}
