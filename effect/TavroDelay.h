#pragma once

#include "effect/DelayEngine.h"
#include "effect/EngineSettings.h"
#include "effect/TavroDelayModel.h"

/// The stereo delay effect: two ten-second delay lines read at smoothly moving, modulated,
/// optionally tempo-synchronised delays; two crossfading feedback filters, a drive stage, three
/// stereo modes and ducking of the wet signal. Its 22 parameters are in TavroDelayParams.h.
///
/// The signal path is the DelayEngine; this class gives it the parameter values and the host's
/// tempo once per processing call. It knows no plug-in format: the plugin base it was made for
/// holds its parameters and presets, and that base's adapter speaks to the host.
///
/// Threads: everything here runs under the plugin lock; ProcessBlock on the host's audio thread,
/// the rest on whichever thread the host or the editor uses. The drift generator is the only state
/// shared with other instances (see DriftRandom).
class TavroDelay final : public TavroDelayModel {
public:
  /// Builds the effect on plug with its parameters at their defaults and its seven factory
  /// presets. The delay lines stay empty until the first RestartProcessing. May throw
  /// std::bad_alloc.
  explicit TavroDelay(IPlugBase& plug);
  ~TavroDelay() override;

  /// Sizes both lines for ten seconds at the sample rate (ceil(10 × rate) zeros), rewinds the write
  /// position and puts both delays on their targets. Filters, modulators, pan and ducking state
  /// carry on. A sample rate outside 1000..768000 Hz (or NaN), or memory running out, leaves the
  /// lines empty: the effect then passes the dry signal only. Makes no call to the host: a note
  /// value uses the tempo of the last processing call (kFallbackTempo before the first). Takes the
  /// plugin lock; may allocate (never called on the audio thread by the adapter).
  void RestartProcessing() override;

  /// "Filter mode" switches both feedback filters to the new kind with a crossfade; five parameters
  /// grey out or enable the editor's controls that depend on them (TavroDelayEditor.h). Takes the
  /// plugin lock.
  void ParameterChanged(int index) override;

  /// Processes frames stereo samples (inputs and outputs: left, right; an output may be the input
  /// of its own side). Asks the plugin base for the host's tempo once per call. Input samples that
  /// are not finite or lie beyond the 32-bit float range count as silence, and so do values read
  /// back from the lines beyond that range. The wet signal, fed back and sent to the output, stays
  /// within ±kFeedbackCeiling (FeedbackBound.h). Subnormal results are flushed to zero for the
  /// duration of the call and the caller's floating-point mode is restored.
  /// Audio thread, plugin lock held; allocates nothing.
  void ProcessBlock(double** inputs, double** outputs, int frames) override;

  /// The echo tail of the current settings with the tempo of the last processing call (EchoTail.h).
  double TailSeconds() const override;

  /// The engine's minimum and maximum sample rate, in hertz.
  static constexpr double kMinSampleRate = 1000.0;
  static constexpr double kMaxSampleRate = 768000.0;
  /// The tempo used when the host reports none (or less than 1 BPM), in beats per minute.
  static constexpr double kFallbackTempo = 120.0;

private:
  /// The current parameter values, for one processing call or a restart.
  EngineSettings Settings() const;

  DelayEngine mEngine;
  /// The host's tempo as asked at the start of the current (or last) processing call: the host's
  /// time information describes a whole block, and the host is asked only while processing.
  double mTempo = kFallbackTempo;
};
