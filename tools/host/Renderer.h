#pragma once
// Streams audio through a plug-in instance block by block, as a host's offline render does.

#include "AudioData.h"
#include "PluginInstance.h"
#include "ProgressLine.h"
#include "Result.h"

struct RenderOptions {
  /// Process 64-bit audio instead of 32-bit.
  bool doublePrecision = false;
  /// Silence fed after the input so that echoes ring out, in seconds.
  double tailSeconds = 0.0;
  /// When above 0, the tail ends early once every output has stayed at or below kTailThresholdDb
  /// for this many seconds: the echoes have died away.
  double stopAfterQuietSeconds = 0.0;
};

/// The level below which an echo tail counts as gone.
inline constexpr double kTailThresholdDb = -60.0;

/// Renders `input` (at the sample rate and block size of the instance's host settings, which must
/// match the input's rate). A mono input feeds every plug-in input; an input with more channels than
/// the plug-in takes is refused. The result has one channel per plug-in output.
Result<AudioData> RenderAudio(PluginInstance& plugin, const AudioData& input, const RenderOptions& options,
                              ProgressLine& progress);
