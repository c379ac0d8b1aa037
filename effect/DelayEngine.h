#pragma once

#include <cstdint>

#include "effect/DelayLine.h"
#include "effect/DriftRandom.h"
#include "effect/DualFilter.h"
#include "effect/EngineSettings.h"
#include "effect/FilterSwitcher.h"

/// The delay's signal path, apart from any host: two ten-second lines read at smoothly moving,
/// modulated delays, the feedback filters, the drive stage, the stereo modes and ducking. The
/// effect hands it the parameter values and the tempo once per processing call.
///
/// Threads: used under the plugin lock only. Process runs on the audio thread and allocates
/// nothing; Restart may allocate. The drift's random sequence is shared with other instances
/// (see DriftRandom).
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
  /// ±kFeedbackCeiling (FeedbackBound.h). Subnormal results are flushed to zero for the duration of the call
  /// and the caller's floating-point mode is restored. Allocates nothing, calls nothing outside.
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
    double baseLogHigh = 0.0;      ///< ln of baseSeconds in PowerTwo's two parts
    double baseLogLow = 0.0;
    double driftSpeedRoot = 0.0;
    FilterCoefficients lowPass;
    FilterCoefficients highPass;
    double driveCoefficient = 0.0;
  };

  /// A cosine and sine pair kept for the last angle asked for: a settled angle costs nothing.
  struct CachedRotation {
    double angle = 0.0;
    double cosine = 1.0;
    double sine = 0.0;
    void Update(double newAngle);
  };

  BlockConstants ComputeBlockConstants(const EngineSettings& settings, double tempo) const;

  /// Samples prepared together: each step runs as one loop over them (the delay targets two at a
  /// time), and their runs follow.
  static constexpr int kStretchFrames = 64;

  /// The modulation state of a stretch of samples (as each sample sees it, before its own advance),
  /// the delay targets it gives, and what each step of a run of its samples leaves for the next
  /// steps. An extra entry pads an odd stretch to whole pairs. Not over-aligned: the 32-bit
  /// Windows runtime's allocator gives 8-byte alignment only, so the pairs are loaded and stored
  /// unaligned.
  struct Stretch {
    double lfoPhases[kStretchFrames + 1];
    double driftPositions[kStretchFrames + 1];
    double leftTargets[kStretchFrames + 1];
    double rightTargets[kStretchFrames + 1];
    double exponents[kStretchFrames + 1];  ///< of the modulation being applied
    double logHighs[kStretchFrames + 1];   ///< the logarithm of a time, in two parts
    double logLows[kStretchFrames + 1];
    double inputLeft[kStretchFrames];
    double inputRight[kStretchFrames];
    int32_t panModes[kStretchFrames];
    double panFadeGains[kStretchFrames];
    double inputAngles[kStretchFrames];
    double circularAngles[kStretchFrames];
    double leftDelays[kStretchFrames];
    double rightDelays[kStretchFrames];
    double leftPositions[kStretchFrames];   ///< where the lines are read
    double rightPositions[kStretchFrames];
    double duckingEnvelopes[kStretchFrames];
    double wetLeft[kStretchFrames];
    double wetRight[kStretchFrames];
    double firstShapes[kStretchFrames][2];  ///< the drive's first pass, left and right
  };

  /// The steps of the next count samples that follow only the input, the settings and the
  /// free-running modulators: the inputs (from sample start of the call), pan mode, LFO, drift,
  /// ducking, the delay targets and the delays gliding toward them.
  void PrepareStretch(const EngineSettings& settings, const BlockConstants& block,
                      const double* const* inputs, int start, int count);
  void TakeInputs(const double* const* inputs, int start, int count);
  void FollowPanMode(const EngineSettings& settings, int count);
  /// Advances LFO, drift and the ducking envelope, storing the modulators' state as each sample
  /// sees it before its own advance, and the envelope as it leaves it.
  void AdvanceModulatorsAndDucking(const EngineSettings& settings, const BlockConstants& block,
                                   int count);
  void PrepareTargets(const EngineSettings& settings, const BlockConstants& block, int count);
  void ModulateTime(const EngineSettings& settings, const BlockConstants& block, int count);
  /// exponents[k], [k + 1]: a modulator's swing times its depth, plus 1.
  void StoreSwingExponents(int k, __m128d swing, double depth);
  /// leftTargets: the block's base time raised to the exponents.
  void RaiseBaseTime(const BlockConstants& block, int count);
  /// logHighs and logLows: the logarithms of the times in leftTargets.
  void TakeTimeLogarithms(int count);
  /// leftTargets: its times raised to the exponents, with the logarithms taken.
  void RaiseTime(int count);
  void SpreadTimeToChannels(const BlockConstants& block, int count);
  /// The times of samples k and k + 1 raised to a channel's exponent, with the logarithms taken.
  __m128d RaiseToChannel(int k, __m128d t, double exponent) const;
  void GlideDelays(int count);

  /// The samples of the stretch from first on (at most available of them, at least one) whose
  /// reads all precede the writes of the run: the lines' reads reach no sample that an earlier
  /// sample of the run writes. A single sample reads before it writes whatever its delay.
  int SamplesReadingAhead(int first, int available) const;
  /// Processes the samples first .. first + count - 1 of the stretch beginning at sample start of
  /// the call, one step at a time over all of them: each step sees what it would sample by sample,
  /// since the steps keep separate state and the run's reads precede its writes.
  void ProcessRun(const EngineSettings& settings, const BlockConstants& block,
                  double* const* outputs, int start, int first, int count);

  // The steps of a run, in order. Each takes the run's samples first .. end - 1 of the stretch.
  void ReadLines(int first, int end);
  void RotateCircular(int first, int end);
  void FilterFeedback(const BlockConstants& block, int first, int end);
  void Drive(const EngineSettings& settings, const BlockConstants& block, int first, int end);
  /// Bounds the wet pair, writes the lines and the outputs.
  void FinishSamples(const EngineSettings& settings, double* const* outputs, int start, int first,
                     int end);

  // One sample's part of a step that follows the mode through shared state.
  void UpdatePanMode(const EngineSettings& settings);
  bool PanModeSettled(const EngineSettings& settings) const;

  void SnapDelaysToTargets(const EngineSettings& settings, const BlockConstants& block);
  void PassDrySignal(const EngineSettings& settings, const double* const* inputs,
                     double* const* outputs, int frames) const;
  /// Seconds: the block's base time modulated by LFO and drift as they stand.
  double TargetDelayTime(const EngineSettings& settings, const BlockConstants& block) const;
  void TargetDelays(const EngineSettings& settings, const BlockConstants& block, double& left,
                    double& right) const;

  double mTimeStep = 0.0;      ///< seconds per sample
  double mSampleRate = 0.0;    ///< hertz, as of the last Restart
  DelayLine mLeftLine;
  DelayLine mRightLine;
  int32_t mWritePosition = 0;
  double mLeftDelay = 0.0;     ///< samples, smoothed
  double mRightDelay = 0.0;    ///< samples, smoothed
  bool mDelaysInitialised = false;
  int32_t mCurrentPanMode = 0;
  double mPanFadeGain = 1.0;
  double mInputAngle = 0.0;    ///< radians, used halved
  double mCircularAngle = 0.0; ///< radians
  CachedRotation mInputRotation;
  CachedRotation mCircularRotation;
  FilterSwitcher mLowPass;
  FilterSwitcher mHighPass;
  double mDriveMemory = 0.0;
  DualFilter<TwoPoleFilter> mDriveFilter;
  double mDuckingEnvelope = 0.0;
  double mLfoPhase = 0.0;      ///< cycles, 0..1
  double mDriftVelocity = 0.0;
  double mDriftPosition = 0.0; ///< radians
  DriftRandom mDriftRandom;
  Stretch mStretch;
};
