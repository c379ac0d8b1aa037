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

  /// Samples whose delay targets are computed together, two at a time.
  static constexpr int kStretchFrames = 64;

  /// What the first half of a sample (up to the feedback filters) leaves for the second: its
  /// input, its filtered wet pair, and the pan and ducking state as the sample set them.
  struct SampleFront {
    double inputLeft = 0.0;
    double inputRight = 0.0;
    double wetLeft = 0.0;
    double wetRight = 0.0;
    int32_t panMode = 0;
    double panFadeGain = 1.0;
    double inputAngle = 0.0;
    double duckingEnvelope = 0.0;
  };

  /// The modulation state of a stretch of samples (as each sample sees it, before its own advance)
  /// and the delay targets it gives. An extra entry pads an odd stretch to whole pairs. Not
  /// over-aligned: the 32-bit Windows runtime's allocator gives 8-byte alignment only, so the
  /// pairs are loaded and stored unaligned.
  struct Stretch {
    double lfoPhases[kStretchFrames + 1];
    double driftPositions[kStretchFrames + 1];
    double leftTargets[kStretchFrames + 1];
    double rightTargets[kStretchFrames + 1];
    SampleFront fronts[kStretchFrames];
    double firstShapes[kStretchFrames][2];  ///< the drive's first pass, left and right
  };

  /// Advances LFO and drift over the next count samples and fills the stretch's targets.
  void PrepareTargets(const EngineSettings& settings, const BlockConstants& block, int count);
  /// Advances LFO and drift by count samples, storing the state each sample sees before its own
  /// advance into lfoPhases and driftPositions unless they are null.
  void AdvanceModulators(const EngineSettings& settings, const BlockConstants& block, int count,
                         double* lfoPhases, double* driftPositions);
  void TargetDelayPair(const EngineSettings& settings, const BlockConstants& block, int k);
  /// Whether no read of the next count samples reaches a sample that one of them writes.
  bool ReadsPrecedeWrites(int count) const;
  /// A stretch whose reads all precede its writes: the first halves of all its samples, then the
  /// drive's first pass for all of them, then the second halves.
  void ProcessStretchReadingAhead(const EngineSettings& settings, const BlockConstants& block,
                                  const double* const* inputs, double* const* outputs, int start,
                                  int count);
  /// The first half of sample i of the call, the stretchIndex-th of its stretch, whose write comes
  /// writesAhead samples after the current write position.
  SampleFront ProcessFront(const EngineSettings& settings, const BlockConstants& block,
                           int stretchIndex, const double* const* inputs, int i, int writesAhead);
  /// The second half of sample i; firstShapes: the drive's first pass if already computed, or null.
  void ProcessBack(const EngineSettings& settings, const BlockConstants& block,
                   const SampleFront& front, const double* firstShapes, double* const* outputs,
                   int i);

  // The steps of one sample, in the order ProcessFront and ProcessBack take them (LFO and drift
  // advance with the stretch).
  void SnapDelaysToTargets(const EngineSettings& settings, const BlockConstants& block);
  void UpdatePanMode(const EngineSettings& settings);
  void GlideDelays(int stretchIndex);
  void FollowDucking(const EngineSettings& settings, double inputLeft, double inputRight);
  void ReadLines(int writePosition, double& wetLeft, double& wetRight) const;
  void RotateCircular(double& wetLeft, double& wetRight);
  void FilterFeedback(const BlockConstants& block, double& wetLeft, double& wetRight);
  void Drive(const EngineSettings& settings, const BlockConstants& block, const double* firstShapes,
             double& wetLeft, double& wetRight);
  // (then BoundFeedback, FeedbackBound.h)
  void RotateInput(double inputAngle, double& left, double& right);
  void WriteLines(const EngineSettings& settings, const SampleFront& front, double wetLeft,
                  double wetRight, double inputLeft, double inputRight);
  void AdvanceWritePosition();
  double WetGain(const EngineSettings& settings, double duckingEnvelope) const;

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
