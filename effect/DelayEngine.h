#pragma once

#include <cstdint>

#include "effect/DelayLine.h"
#include "effect/DriftRandom.h"
#include "effect/DriveStage.h"
#include "effect/EngineSettings.h"
#include "effect/FilterSwitcher.h"

/// The delay's signal path, apart from any host: two ten-second lines read at smoothly moving,
/// modulated delays, the feedback filters, the drive stage, the stereo modes and ducking. The
/// effect hands it the parameter values and the tempo once per processing call.
///
/// Threads: used under the plugin lock only. Process runs on the audio thread and allocates
/// nothing; Restart may allocate. The drift's random sequence is shared with other instances
/// (see DriftRandom).
///
/// The signal path, one sample after the other, in this order. The numbers name the steps here,
/// in the code and in the tests' reference model (tests/effect/ReferenceDelay), which runs them in
/// this order one sample at a time. After each step: the function that does it and its phase,
/// stretch or run (see below).
///
///   0  Once after a restart, before the first sample: the delays snap to their targets (step 3
///      as the next sample sees it). SnapDelaysToTargets, from Restart and Process.
///   1  Input samples that are not finite or lie beyond the float range count as silence.
///      TakeInputs, stretch.
///   2  Pan mode: the writes fade out before a mode switch and back in after it; the input and
///      circular angles glide toward the mode's angles. FollowPanMode, stretch.
///   3  Delay targets: the base time (free, or the note value at the call's tempo) raised by the
///      LFO's and then the drift's exponent, as the modulators stand before this sample's steps 6
///      and 7; each channel's share of the stereo offset; in samples. PrepareTargets, stretch.
///   4  The delays glide toward their targets. GlideDelays, stretch.
///   5  The ducking envelope follows |left + right| of the input.
///   6  The LFO's phase advances.
///   7  The drift is kicked, damped and moves on. Steps 5 to 7: AdvanceModulatorsAndDucking,
///      stretch.
///   8  Both lines are read at the write position less the delays; values beyond the float range
///      read as silence. ReadLines, run.
///   9  The circular mode rotates the wet pair. RotateCircular, run.
///   10 Feedback filters: low-pass, then high-pass, crossfading while the kind changes.
///      FilterFeedback, run.
///   11 Drive passes. Drive (DriveStage), run.
///   12 The wet pair is bounded (FeedbackBound.h). BoundFeedback.
///   13 The input is rotated by half the input angle (step 2). RotateInput.
///   14 Each line's sum: feedback × wet + the rotated input. FeedbackSum.
///   15 Ping-pong: each channel's sum goes into the other line. RouteForPanMode.
///   16 Both lines are written, times the pan fade gain; the write position moves on. WriteLines.
///   17 The wet gain, lowered by the ducking envelope. DuckedWetGain.
///   18 Output: the dry input and the wet pair at their gains. MixedOutput. Steps 12 to 18:
///      FinishSamples, run.
///
/// Process cuts each call into stretches of kStretchFrames samples. The stretch phase runs each of
/// steps 1 to 7 as a loop over the whole stretch (PrepareStretch), since none of them depends on
/// what the lines hold. One exception to the order: the modulators' loop (5 to 7) goes before the
/// targets (3), since sample k's targets need the modulators as samples 0 .. k - 1 left them. The
/// loop stores each sample's LFO phase and drift position before that sample's own advance, and
/// step 3 reads those, so every sample's targets are what the order above gives. The run phase
/// then takes steps 8 to 18 over runs of the stretch's samples whose reads all precede the run's
/// writes (SamplesReadingAhead), each step a loop over the run (ProcessRun); steps 12 to 18 share
/// one loop, one named function each.
///
/// To add a step or change one: a step that reads the lines, or the wet pair read from them, goes
/// into the run phase; anything else (following only the inputs, the settings and the engine's own
/// state) into the stretch phase, in its place in the order. Change the reference model in the
/// same change: the engine must match it bit for bit (tests/effect/ReferenceMatchTest).
class DelayEngine final {
public:
  /// Sizes both lines for ten seconds at sampleRate (ceil(10 × rate) zeros), rewinds the write
  /// position and puts both delays on their targets for settings and tempo (beats per minute,
  /// >= 1). Filters, modulators, pan and ducking state carry on. False, with the lines left empty,
  /// when memory runs out; sampleRate must be usable (the effect checks it).
  [[nodiscard]] bool Restart(double sampleRate, const EngineSettings& settings, double tempo);

  /// Empties the lines: Process then passes the dry signal only.
  void Stop();

  /// Whether the lines hold audio, that is whether Process delays anything.
  bool IsRunning() const { return mLeftLine.Length() > 0; }

  /// Crossfades both feedback filters to kind (FilterKind); the current kind is ignored.
  void SwitchFilterKind(int kind);

  /// Processes frames > 0 stereo samples (an output may be the input of its own side) with one
  /// set of values and one tempo (beats per minute, >= 1). Input samples that are not finite or
  /// lie beyond the 32-bit float range count as silence, and so do values read back from the
  /// lines beyond that range. The wet pair, fed back and sent to the output, stays within
  /// ±kFeedbackCeiling (FeedbackBound.h). Subnormal results are flushed to zero for the duration
  /// of the call and the caller's floating-point mode is restored. Allocates nothing, calls
  /// nothing outside.
  void Process(const EngineSettings& settings, double tempo, const double* const* inputs,
               double* const* outputs, int frames);

private:
  /// What one processing call computes once: everything that depends only on its values, its
  /// tempo and the sample rate.
  struct BlockConstants {
    double baseSeconds = 0.0;      ///< free or note time, before modulation
    bool modulated = false;        ///< LFO or drift moves the time from sample to sample
    double leftExponent = 1.0;     ///< of the stereo offset
    double rightExponent = 1.0;
    double fixedLeftTarget = 0.0;  ///< samples, when not modulated
    double fixedRightTarget = 0.0;
    double baseLogHigh = 0.0;      ///< ln of baseSeconds in RaiseTime's two parts
    double baseLogLow = 0.0;
    double driftSpeedRoot = 0.0;
    FilterCoefficients lowPass;
    FilterCoefficients highPass;
    DriveStage::Settings drive;
  };

  /// A cosine and sine pair kept for the last angle asked for: a settled angle costs nothing.
  struct CachedRotation {
    double angle = 0.0;
    double cosine = 1.0;
    double sine = 0.0;
    void Update(double newAngle);
  };

  /// The stereo mode as the writes and the rotations follow it (step 2).
  struct PanState {
    int32_t mode = 0;            ///< PanMode in use
    double fadeGain = 1.0;       ///< of the writes: down to 0 for a mode switch, then back to 1
    double inputAngle = 0.0;     ///< radians, used halved
    double circularAngle = 0.0;  ///< radians

    /// One sample's step toward the requested mode and panning (radians); dt: seconds per sample.
    void Advance(int requestedMode, double panning, double dt);
    /// Whether Advance would leave every value as it is, sign of zero included; it then does so at
    /// every sample until the request changes.
    bool IsSettled(int requestedMode, double panning, double dt) const;
  };

  BlockConstants ComputeBlockConstants(const EngineSettings& settings, double tempo) const;

  /// Samples prepared together: each step runs as one loop over them (the delay targets two at a
  /// time), and their runs follow.
  static constexpr int kStretchFrames = 64;
  static_assert(kStretchFrames <= DriveStage::kMaxRun, "a run is at most a stretch");

  /// What the steps leave for the later steps, sample by sample over a stretch; each array holds
  /// one thing. Those the targets compute two samples at a time have an extra entry, which pads an
  /// odd stretch to whole pairs. Not over-aligned: the 32-bit Windows runtime's allocator gives
  /// 8-byte alignment only, so the pairs are loaded and stored unaligned.
  struct Stretch {
    // Step 1.
    double inputLeft[kStretchFrames];
    double inputRight[kStretchFrames];
    // Step 2, as each sample leaves it.
    int32_t panModes[kStretchFrames];
    double panFadeGains[kStretchFrames];
    double inputAngles[kStretchFrames];
    double circularAngles[kStretchFrames];
    // Steps 5 to 7: the envelope as each sample leaves it, the modulators as each sample finds
    // them (before its own advance), which step 3 reads.
    double duckingEnvelopes[kStretchFrames];
    double lfoPhases[kStretchFrames + 1];
    double driftPositions[kStretchFrames + 1];
    // Step 3: each modulator's exponent; in seconds, the base time raised by the LFO alone (when
    // the drift raises it further) and the time with all its modulation, each with its logarithm
    // where another power raises it (the drift's; a stereo offset's); the targets in samples.
    double lfoExponents[kStretchFrames + 1];
    double driftExponents[kStretchFrames + 1];
    double lfoSeconds[kStretchFrames + 1];
    double lfoSecondsLogHigh[kStretchFrames + 1];
    double lfoSecondsLogLow[kStretchFrames + 1];
    double modulatedSeconds[kStretchFrames + 1];
    double modulatedLogHigh[kStretchFrames + 1];
    double modulatedLogLow[kStretchFrames + 1];
    double leftTargets[kStretchFrames + 1];
    double rightTargets[kStretchFrames + 1];
    // Step 4: samples.
    double leftDelays[kStretchFrames];
    double rightDelays[kStretchFrames];
    // Step 8: where the lines are read.
    double leftPositions[kStretchFrames];
    double rightPositions[kStretchFrames];
    // The wet pair as read (step 8) and, in place, as steps 9 to 11 leave it.
    double wetLeft[kStretchFrames];
    double wetRight[kStretchFrames];
  };

  /// Steps 1 to 7 for the next count samples, from sample start of the call on.
  void PrepareStretch(const EngineSettings& settings, const BlockConstants& block,
                      const double* const* inputs, int start, int count);
  void TakeInputs(const double* const* inputs, int start, int count);
  void FollowPanMode(const EngineSettings& settings, int count);
  void AdvanceModulatorsAndDucking(const EngineSettings& settings, const BlockConstants& block,
                                   int count);
  /// Step 3 for count samples: the modulated times, then each channel's target.
  void PrepareTargets(const EngineSettings& settings, const BlockConstants& block, int count);
  /// modulatedSeconds: the base time with the LFO's and the drift's exponents applied.
  void ModulateTime(const EngineSettings& settings, const BlockConstants& block, int count);
  /// raised: the block's base time raised to the exponents.
  void RaiseBaseTime(const BlockConstants& block, const double* exponents, double* raised,
                     int count);
  /// The logarithms of the times in seconds, in two parts.
  static void TakeLogarithms(const double* seconds, double* logHigh, double* logLow, int count);
  /// raised: the times in seconds, whose logarithms are given, raised to the exponents.
  static void RaiseTimes(const double* seconds, const double* logHigh, const double* logLow,
                         const double* exponents, double* raised, int count);
  /// leftTargets, rightTargets: the modulated time raised to each channel's exponent, in samples.
  void TargetChannels(const BlockConstants& block, int count);
  void GlideDelays(int count);

  /// The samples of the stretch from first on (at most available of them, at least one) whose
  /// reads all precede the writes of the run: the lines' reads reach no sample that an earlier
  /// sample of the run writes. A single sample reads before it writes whatever its delay.
  int SamplesReadingAhead(int first, int available) const;
  /// Steps 8 to 18 for the samples first .. first + count - 1 of the stretch beginning at sample
  /// start of the call, one step at a time over all of them: each step sees what it would sample
  /// by sample, since the steps keep separate state and the run's reads precede its writes.
  void ProcessRun(const EngineSettings& settings, const BlockConstants& block,
                  double* const* outputs, int start, int first, int count);

  // The steps of a run, in order. Each takes the run's samples first .. end - 1 of the stretch.
  void ReadLines(int first, int end);
  void RotateCircular(int first, int end);
  void FilterFeedback(const BlockConstants& block, int first, int end);
  void Drive(const BlockConstants& block, int first, int end);
  void FinishSamples(const EngineSettings& settings, double* const* outputs, int start, int first,
                     int end);

  // One sample's part of steps 13 and 16.
  void RotateInput(double angle, double& left, double& right);
  void WriteLines(int32_t position, double left, double right, double fadeGain);
  /// The write position one sample on.
  int32_t NextWritePosition(int32_t position) const;

  void SnapDelaysToTargets(const EngineSettings& settings, const BlockConstants& block);
  void PassDrySignal(const EngineSettings& settings, const double* const* inputs,
                     double* const* outputs, int frames) const;

  double mTimeStep = 0.0;      ///< seconds per sample
  double mSampleRate = 0.0;    ///< hertz, as of the last Restart
  DelayLine mLeftLine;
  DelayLine mRightLine;
  int32_t mWritePosition = 0;
  double mLeftDelay = 0.0;     ///< samples, smoothed
  double mRightDelay = 0.0;    ///< samples, smoothed
  bool mDelaysInitialised = false;
  PanState mPan;
  CachedRotation mInputRotation;
  CachedRotation mCircularRotation;
  FilterSwitcher mLowPass;
  FilterSwitcher mHighPass;
  DriveStage mDrive;
  double mDuckingEnvelope = 0.0;
  double mLfoPhase = 0.0;      ///< cycles, 0..1
  double mDriftVelocity = 0.0;
  double mDriftPosition = 0.0; ///< radians
  DriftRandom mDriftRandom;
  /// Zeros at first: without a stereo offset, step 3 loads logarithms it never computes or uses.
  Stretch mStretch{};
};
