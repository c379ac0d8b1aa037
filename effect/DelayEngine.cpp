#include "effect/DelayEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "effect/DelayMath.h"
#include "effect/DenormalGuard.h"
#include "effect/FeedbackBound.h"
#include "effect/TavroDelayParams.h"

namespace {

/// A sample that is NaN, infinite or beyond the range of 32-bit floats counts as silence: no host
/// sends such audio, and once inside the feedback loop or the ducking envelope (where the sum of two
/// huge samples overflows) it would never leave them again.
double SampleOrSilence(double sample) {
  return std::fabs(sample) <= std::numeric_limits<float>::max() ? sample : 0.0;
}

int TenSecondsOfSamples(double sampleRate) { return static_cast<int>(std::ceil(10.0 * sampleRate)); }

/// a > b ? ifGreater : otherwise, by mask rather than by branch: the ducking envelope asks it of
/// every sample, and on noise the answer is as good as random.
inline double SelectGreater(double a, double b, double ifGreater, double otherwise) {
  const __m128d greater = _mm_cmpgt_sd(_mm_set_sd(a), _mm_set_sd(b));
  return _mm_cvtsd_f64(_mm_or_pd(_mm_and_pd(greater, _mm_set_sd(ifGreater)),
                                 _mm_andnot_pd(greater, _mm_set_sd(otherwise))));
}

/// The smallest and largest delay of a run of samples.
struct DelayRange {
  double shortest;
  double longest;

  void Include(double left, double right) {
    shortest = std::min(shortest, std::min(left, right));
    longest = std::max(longest, std::max(left, right));
  }

  /// Whether no read of a run of count samples reaches a sample that an earlier one writes. The
  /// four points of a read reach two samples past its position; one more sample of margin covers
  /// rounding.
  bool AllowsRun(int count, int lineLength) const {
    const double margin = count + 3.0;
    return shortest >= margin && longest <= lineLength - margin;
  }
};

/// The drive's passes over one wet pair (lanes 0 and 1: left and right), the first pass's shapes
/// given. memory: the right channel's shaped value of the pass before; filter: the drive's
/// low-pass.
inline void DrivePasses(const EngineSettings& settings, double filterCoefficient,
                        __m128d firstShapes, double& memory,
                        DualFilter<TwoPoleFilter>::Lanes& filter,
                        double& wetLeft, double& wetRight) {
  const double drive = settings.driveAmount;
  __m128d wet = _mm_set_pd(wetRight, wetLeft);
  for (int pass = 0; pass < settings.driveIterations; ++pass) {
    const __m128d driven = _mm_mul_pd(_mm_set1_pd(drive), wet);
    const __m128d shaped = pass == 0 ? firstShapes : DriveShapes(driven);
    // The left weight takes the right channel's shaped value of the previous pass, the right
    // weight the left one's of this pass.
    const __m128d partners = _mm_unpacklo_pd(_mm_set_sd(memory), shaped);
    const __m128d blended =
        DriveBlends(driven, shaped, DriveWeights(shaped, partners, settings.driveMix), drive);
    memory = _mm_cvtsd_f64(_mm_unpackhi_pd(shaped, shaped));
    wet = filter.Step(filterCoefficient, blended, FilterResponse::LowPass);
  }
  wetLeft = _mm_cvtsd_f64(wet);
  wetRight = _mm_cvtsd_f64(_mm_unpackhi_pd(wet, wet));
}

}  // namespace

bool DelayEngine::Restart(double sampleRate, const EngineSettings& settings, double tempo) {
  mWritePosition = 0;
  if (!mLeftLine.Resize(TenSecondsOfSamples(sampleRate)) ||
      !mRightLine.Resize(TenSecondsOfSamples(sampleRate))) {
    Stop();
    return false;
  }
  mSampleRate = sampleRate;
  mTimeStep = 1.0 / sampleRate;
  SnapDelaysToTargets(settings, ComputeBlockConstants(settings, tempo));
  return true;
}

void DelayEngine::Stop() {
  mWritePosition = 0;
  mLeftLine.Empty();
  mRightLine.Empty();
  mSampleRate = 0.0;
  mTimeStep = 0.0;
}

void DelayEngine::SwitchFilterKind(int kind) {
  mLowPass.SwitchTo(kind);
  mHighPass.SwitchTo(kind);
}

void DelayEngine::Process(const EngineSettings& settings, double tempo,
                          const double* const* inputs, double* const* outputs, int frames) {
  DenormalGuard flushSubnormals;
  if (!IsRunning()) {
    PassDrySignal(settings, inputs, outputs, frames);
    return;
  }
  const BlockConstants block = ComputeBlockConstants(settings, tempo);
  mDriftRandom.Reserve(frames);
  if (!mDelaysInitialised) {
    SnapDelaysToTargets(settings, block);
    mDelaysInitialised = true;
  }
  for (int start = 0; start < frames; start += kStretchFrames) {
    const int count = std::min(kStretchFrames, frames - start);
    PrepareStretch(settings, block, inputs, start, count);
    for (int first = 0; first < count;) {
      const int run = SamplesReadingAhead(first, count - first);
      ProcessRun(settings, block, outputs, start, first, run);
      first += run;
    }
  }
}

void DelayEngine::PrepareStretch(const EngineSettings& settings, const BlockConstants& block,
                                 const double* const* inputs, int start, int count) {
  // Everything that follows only the input, the settings and the free-running modulators goes
  // first for the whole stretch; each sample sees it as it would in turn. Each step is a loop of
  // its own, and the chains that carry state from sample to sample run side by side.
  TakeInputs(inputs, start, count);
  FollowPanMode(settings, count);
  AdvanceModulatorsAndDucking(settings, block, count);
  PrepareTargets(settings, block, count);
  GlideDelays(count);
}

int DelayEngine::SamplesReadingAhead(int first, int available) const {
  // The delays the reads of the run will use, glided already.
  DelayRange range{std::min(mStretch.leftDelays[first], mStretch.rightDelays[first]),
                   std::max(mStretch.leftDelays[first], mStretch.rightDelays[first])};
  // The usual case, a delay longer than the stretch, takes one test of the whole stretch. Once
  // that has failed, the later runs of the stretch grow sample by sample, so that runs of single
  // samples (delays of a few samples) cost one test each.
  if (first == 0) {
    DelayRange whole = range;
    for (int k = 1; k < available; ++k)
      whole.Include(mStretch.leftDelays[k], mStretch.rightDelays[k]);
    if (whole.AllowsRun(available, mLeftLine.Length())) return available;
  }
  int run = 1;
  for (; run < available; ++run) {
    range.Include(mStretch.leftDelays[first + run], mStretch.rightDelays[first + run]);
    if (!range.AllowsRun(run + 1, mLeftLine.Length())) break;
  }
  return run;
}

void DelayEngine::ProcessRun(const EngineSettings& settings, const BlockConstants& block,
                             double* const* outputs, int start, int first, int count) {
  const int end = first + count;
  ReadLines(first, end);
  RotateCircular(first, end);
  FilterFeedback(block, first, end);
  Drive(settings, block, first, end);
  FinishSamples(settings, outputs, start, first, end);
}

void DelayEngine::TakeInputs(const double* const* inputs, int start, int count) {
  for (int k = 0; k < count; ++k) {
    mStretch.inputLeft[k] = SampleOrSilence(inputs[0][start + k]);
    mStretch.inputRight[k] = SampleOrSilence(inputs[1][start + k]);
  }
}

void DelayEngine::FollowPanMode(const EngineSettings& settings, int count) {
  // Settled, every sample of the stretch sees the same mode, gain and angles.
  const bool settled = PanModeSettled(settings);
  for (int k = 0; k < count; ++k) {
    if (!settled) UpdatePanMode(settings);
    mStretch.panModes[k] = mCurrentPanMode;
    mStretch.panFadeGains[k] = mPanFadeGain;
    mStretch.inputAngles[k] = mInputAngle;
    mStretch.circularAngles[k] = mCircularAngle;
  }
}

void DelayEngine::GlideDelays(int count) {
  double left = mLeftDelay, right = mRightDelay;
  for (int k = 0; k < count; ++k) {
    left = Glide(left, mStretch.leftTargets[k], 10.0, mTimeStep);
    right = Glide(right, mStretch.rightTargets[k], 10.0, mTimeStep);
    mStretch.leftDelays[k] = left;
    mStretch.rightDelays[k] = right;
  }
  mLeftDelay = left;
  mRightDelay = right;
}

void DelayEngine::ReadLines(int first, int end) {
  int writePosition = mWritePosition;
  for (int k = first; k < end; ++k) {
    const double position = static_cast<double>(writePosition);
    mStretch.leftPositions[k] = position - mStretch.leftDelays[k];
    mStretch.rightPositions[k] = position - mStretch.rightDelays[k];
    if (++writePosition == mLeftLine.Length()) writePosition = 0;
  }
  DelayLine::ReadBoth(mLeftLine, mRightLine, &mStretch.leftPositions[first],
                      &mStretch.rightPositions[first], end - first, &mStretch.wetLeft[first],
                      &mStretch.wetRight[first]);
  // The bounded loop keeps the lines far inside the 32-bit range, but input samples near its top
  // (which count as audio) plus the fed-back signal can still read back as infinite or NaN. Such
  // values read as silence, so nothing non-finite reaches the filters, which would keep it for good.
  for (int k = first; k < end; ++k) {
    mStretch.wetLeft[k] = SampleOrSilence(mStretch.wetLeft[k]);
    mStretch.wetRight[k] = SampleOrSilence(mStretch.wetRight[k]);
  }
}

void DelayEngine::RotateCircular(int first, int end) {
  for (int k = first; k < end; ++k) {
    mCircularRotation.Update(mStretch.circularAngles[k]);
    Rotate(mCircularRotation.cosine, mCircularRotation.sine, mStretch.wetLeft[k],
           mStretch.wetRight[k]);
  }
}

void DelayEngine::FilterFeedback(const BlockConstants& block, int first, int end) {
  FilterSwitcher::ProcessRunInSeries(mLowPass, FilterResponse::LowPass, block.lowPass, mHighPass,
                                     FilterResponse::HighPass, block.highPass,
                                     &mStretch.wetLeft[first], &mStretch.wetRight[first],
                                     end - first, mTimeStep);
}

void DelayEngine::Drive(const EngineSettings& settings, const BlockConstants& block, int first,
                        int end) {
  const double drive = settings.driveAmount;
  if (!(drive > 0.0)) return;
  // The first pass shapes every sample of the run independently of the others, so those shapes
  // come first and need not wait for each other.
  for (int k = first; k < end; ++k) {
    const __m128d wet = _mm_set_pd(mStretch.wetRight[k], mStretch.wetLeft[k]);
    _mm_storeu_pd(mStretch.firstShapes[k], DriveShapes(_mm_mul_pd(_mm_set1_pd(drive), wet)));
  }
  double memory = mDriveMemory;
  DualFilter<TwoPoleFilter>::Lanes filter = mDriveFilter.JoinedLanes();
  for (int k = first; k < end; ++k) {
    DrivePasses(settings, block.driveCoefficient, _mm_loadu_pd(mStretch.firstShapes[k]), memory,
                filter, mStretch.wetLeft[k], mStretch.wetRight[k]);
  }
  mDriveMemory = memory;
  mDriveFilter.StoreLanes(filter);
}

void DelayEngine::FinishSamples(const EngineSettings& settings, double* const* outputs, int start,
                                int first, int end) {
  // The values in locals: a store to the outputs could otherwise alias them.
  const double feedback = settings.feedback;
  const double dryVolume = settings.dryVolume;
  const double duckingAmount = settings.duckingAmount;
  const double wetVolume = settings.wetVolume;
  double* const outputLeft = outputs[0] + start;
  double* const outputRight = outputs[1] + start;
  int writePosition = mWritePosition;
  for (int k = first; k < end; ++k) {
    double wetLeft = mStretch.wetLeft[k], wetRight = mStretch.wetRight[k];
    BoundFeedback(wetLeft, wetRight);
    const double inputLeft = mStretch.inputLeft[k], inputRight = mStretch.inputRight[k];
    // The same rotation as the circular one: pR = sin(a) inL + cos(a) inR is the same sum.
    double left = inputLeft, right = inputRight;
    mInputRotation.Update(mStretch.inputAngles[k] * 0.5);
    Rotate(mInputRotation.cosine, mInputRotation.sine, left, right);
    left = feedback * wetLeft + left;
    right = feedback * wetRight + right;
    if (mStretch.panModes[k] == kPanPingPong) std::swap(left, right);
    mLeftLine.Store(writePosition, left * mStretch.panFadeGains[k]);
    mRightLine.Store(writePosition, right * mStretch.panFadeGains[k]);
    if (++writePosition == mLeftLine.Length()) writePosition = 0;
    const double wetGain = DuckedWetGain(duckingAmount, mStretch.duckingEnvelopes[k], wetVolume);
    outputLeft[k] = inputLeft * dryVolume + wetGain * wetLeft;
    outputRight[k] = inputRight * dryVolume + wetGain * wetRight;
  }
  mWritePosition = writePosition;
}

void DelayEngine::PassDrySignal(const EngineSettings& settings, const double* const* inputs,
                                double* const* outputs, int frames) const {
  for (int channel = 0; channel < 2; ++channel) {
    for (int i = 0; i < frames; ++i)
      outputs[channel][i] = SampleOrSilence(inputs[channel][i]) * settings.dryVolume;
  }
}

DelayEngine::BlockConstants DelayEngine::ComputeBlockConstants(const EngineSettings& settings,
                                                               double tempo) const {
  BlockConstants block;
  const int note = settings.tempoSync;
  block.baseSeconds =
      note == kSyncOff ? settings.delayTime : NoteValueSeconds(note, 60.0 / tempo);
  block.modulated = settings.lfoAmount != 0.0 || settings.driftAmount != 0.0;
  block.leftExponent = LeftDelayExponent(settings.stereoOffset);
  block.rightExponent = RightDelayExponent(settings.stereoOffset);
  if (!block.modulated) {
    block.fixedLeftTarget = DelaySamples(block.baseSeconds, block.leftExponent, mSampleRate);
    block.fixedRightTarget = DelaySamples(block.baseSeconds, block.rightExponent, mSampleRate);
  }
  __m128d baseLogHigh, baseLogLow;
  BaseLogarithmTwo(_mm_set_sd(block.baseSeconds), baseLogHigh, baseLogLow);
  block.baseLogHigh = _mm_cvtsd_f64(baseLogHigh);
  block.baseLogLow = _mm_cvtsd_f64(baseLogLow);
  block.driftSpeedRoot = std::sqrt(settings.driftSpeed);
  block.lowPass = FilterCoefficients::For(mTimeStep, settings.lowPassCutoff);
  block.highPass = FilterCoefficients::For(mTimeStep, settings.highPassCutoff);
  block.driveCoefficient = DualFilter<TwoPoleFilter>::Coefficient(mTimeStep, settings.driveFilterCutoff);
  return block;
}

double DelayEngine::TargetDelayTime(const EngineSettings& settings,
                                    const BlockConstants& block) const {
  double t = block.baseSeconds;
  if (settings.lfoAmount != 0.0) t = ModulateExponent(t, LfoSwing(mLfoPhase), settings.lfoAmount);
  if (settings.driftAmount != 0.0)
    t = ModulateExponent(t, Sine(mDriftPosition), settings.driftAmount);
  return t;
}

void DelayEngine::TargetDelays(const EngineSettings& settings, const BlockConstants& block,
                               double& left, double& right) const {
  if (!block.modulated) {
    left = block.fixedLeftTarget;
    right = block.fixedRightTarget;
    return;
  }
  const double t = TargetDelayTime(settings, block);
  left = DelaySamples(t, block.leftExponent, mSampleRate);
  right = DelaySamples(t, block.rightExponent, mSampleRate);
}

void DelayEngine::SnapDelaysToTargets(const EngineSettings& settings,
                                      const BlockConstants& block) {
  TargetDelays(settings, block, mLeftDelay, mRightDelay);
}

void DelayEngine::UpdatePanMode(const EngineSettings& settings) {
  const int requested = settings.panMode;
  if (mCurrentPanMode != requested) {
    // Fade the writes out before the routing changes, so the switch leaves a gap, not a click.
    mPanFadeGain = mPanFadeGain - mTimeStep * 100.0;
    if (mPanFadeGain <= 0.0) {
      mPanFadeGain = 0.0;
      mCurrentPanMode = requested;
    }
  } else if (mPanFadeGain < 1.0) {
    mPanFadeGain = mTimeStep * 100.0 + mPanFadeGain;
    if (mPanFadeGain > 1.0) mPanFadeGain = 1.0;
  }
  const double panning = settings.panning;
  const bool rotatesInput = mCurrentPanMode == kPanStatic || mCurrentPanMode == kPanPingPong;
  mInputAngle = Glide(mInputAngle, rotatesInput ? panning : 0.0, 100.0, mTimeStep);
  mCircularAngle =
      Glide(mCircularAngle, mCurrentPanMode == kPanCircular ? panning : 0.0, 100.0, mTimeStep);
}

bool DelayEngine::PanModeSettled(const EngineSettings& settings) const {
  // A glide that leaves its value as it is, sign of zero included, does so at every sample.
  const auto stays = [this](double angle, double target) {
    const double next = Glide(angle, target, 100.0, mTimeStep);
    return next == angle && std::signbit(next) == std::signbit(angle);
  };
  const bool rotatesInput = mCurrentPanMode == kPanStatic || mCurrentPanMode == kPanPingPong;
  return mCurrentPanMode == settings.panMode && mPanFadeGain == 1.0 &&
         stays(mInputAngle, rotatesInput ? settings.panning : 0.0) &&
         stays(mCircularAngle, mCurrentPanMode == kPanCircular ? settings.panning : 0.0);
}

void DelayEngine::PrepareTargets(const EngineSettings& settings, const BlockConstants& block,
                                 int count) {
  if (!block.modulated) {
    for (int k = 0; k < count; ++k) {
      mStretch.leftTargets[k] = block.fixedLeftTarget;
      mStretch.rightTargets[k] = block.fixedRightTarget;
    }
    return;
  }
  // An odd stretch computes its last pair with a copy of its last sample.
  if (count % 2 != 0) {
    mStretch.lfoPhases[count] = mStretch.lfoPhases[count - 1];
    mStretch.driftPositions[count] = mStretch.driftPositions[count - 1];
  }
  // The formulas of TargetDelayTime and TargetDelays, two samples at a time, one power to a loop:
  // the pairs of a loop are independent of each other, so the processor works on several at once.
  ModulateTime(settings, block, count);
  SpreadTimeToChannels(block, count);
}

void DelayEngine::ModulateTime(const EngineSettings& settings, const BlockConstants& block,
                               int count) {
  // The modulated time in seconds goes to leftTargets. The first power raises the block's base
  // time, whose logarithm is computed once per call. Sines, logarithms and powers each take a loop
  // of their own: a loop doing all of them would hold a chain too long for the processor to work
  // on several pairs at once.
  const bool lfo = settings.lfoAmount != 0.0;
  if (lfo) {
    for (int k = 0; k < count; k += 2) {
      const __m128d phase = _mm_loadu_pd(&mStretch.lfoPhases[k]);
      const __m128d angle = _mm_mul_pd(_mm_add_pd(phase, phase), _mm_set1_pd(Pi()));
      StoreSwingExponents(k, SineTwoOfSlowArgument(angle), settings.lfoAmount);
    }
    RaiseBaseTime(block, count);
  }
  if (settings.driftAmount != 0.0) {
    for (int k = 0; k < count; k += 2) {
      const __m128d swing = SineTwoOfSlowArgument(_mm_loadu_pd(&mStretch.driftPositions[k]));
      StoreSwingExponents(k, swing, settings.driftAmount);
    }
    if (lfo) {
      TakeTimeLogarithms(count);
      RaiseTime(count);
    } else {
      RaiseBaseTime(block, count);
    }
  }
}

void DelayEngine::StoreSwingExponents(int k, __m128d swing, double depth) {
  _mm_storeu_pd(&mStretch.exponents[k],
                _mm_add_pd(_mm_mul_pd(swing, _mm_set1_pd(depth)), _mm_set1_pd(1.0)));
}

void DelayEngine::RaiseBaseTime(const BlockConstants& block, int count) {
  const __m128d base = _mm_set1_pd(block.baseSeconds);
  const __m128d logHigh = _mm_set1_pd(block.baseLogHigh);
  const __m128d logLow = _mm_set1_pd(block.baseLogLow);
  for (int k = 0; k < count; k += 2) {
    const __m128d exponent = _mm_loadu_pd(&mStretch.exponents[k]);
    _mm_storeu_pd(&mStretch.leftTargets[k], PowerTwoOfLogarithm(base, logHigh, logLow, exponent));
  }
}

void DelayEngine::TakeTimeLogarithms(int count) {
  for (int k = 0; k < count; k += 2) {
    __m128d high, low;
    BaseLogarithmTwo(_mm_loadu_pd(&mStretch.leftTargets[k]), high, low);
    _mm_storeu_pd(&mStretch.logHighs[k], high);
    _mm_storeu_pd(&mStretch.logLows[k], low);
  }
}

void DelayEngine::RaiseTime(int count) {
  for (int k = 0; k < count; k += 2) {
    const __m128d t = _mm_loadu_pd(&mStretch.leftTargets[k]);
    _mm_storeu_pd(&mStretch.leftTargets[k],
                  PowerTwoOfLogarithm(t, _mm_loadu_pd(&mStretch.logHighs[k]),
                                      _mm_loadu_pd(&mStretch.logLows[k]),
                                      _mm_loadu_pd(&mStretch.exponents[k])));
  }
}

void DelayEngine::SpreadTimeToChannels(const BlockConstants& block, int count) {
  // An exponent of 1 leaves the time as it is (no stereo offset): no power needed. Otherwise both
  // channels raise the same time, whose logarithm serves both powers.
  const bool offset = block.leftExponent != 1.0 || block.rightExponent != 1.0;
  if (offset) TakeTimeLogarithms(count);
  const __m128d rate = _mm_set1_pd(mSampleRate);
  for (int k = 0; k < count; k += 2) {
    const __m128d t = _mm_loadu_pd(&mStretch.leftTargets[k]);
    const __m128d right = RaiseToChannel(k, t, block.rightExponent);
    _mm_storeu_pd(&mStretch.rightTargets[k], _mm_mul_pd(right, rate));
  }
  for (int k = 0; k < count; k += 2) {
    const __m128d t = _mm_loadu_pd(&mStretch.leftTargets[k]);
    const __m128d left = RaiseToChannel(k, t, block.leftExponent);
    _mm_storeu_pd(&mStretch.leftTargets[k], _mm_mul_pd(left, rate));
  }
}

__m128d DelayEngine::RaiseToChannel(int k, __m128d t, double exponent) const {
  if (exponent == 1.0) return t;
  return PowerTwoOfLogarithm(t, _mm_loadu_pd(&mStretch.logHighs[k]),
                             _mm_loadu_pd(&mStretch.logLows[k]), _mm_set1_pd(exponent));
}

void DelayEngine::AdvanceModulatorsAndDucking(const EngineSettings& settings,
                                              const BlockConstants& block, int count) {
  // One loop for the three chains, so that they overlap; each runs on local copies, since a store
  // into the stretch could otherwise alias any of the values they carry, and each sample would
  // wait for them to be read back.
  const double dt = mTimeStep;
  const double lfoFrequency = settings.lfoFrequency;
  const double speed = settings.driftSpeed;
  const double speedRoot = block.driftSpeedRoot;
  const double attack = settings.duckingAttack, release = settings.duckingRelease;
  double lfoPhase = mLfoPhase;
  double driftVelocity = mDriftVelocity;
  double driftPosition = mDriftPosition;
  double envelope = mDuckingEnvelope;
  DriftRandom random = mDriftRandom;
  for (int k = 0; k < count; ++k) {
    mStretch.lfoPhases[k] = lfoPhase;
    mStretch.driftPositions[k] = driftPosition;
    lfoPhase = AdvancePhase(lfoPhase, lfoFrequency, dt);
    const double kick = DriftKick(random.Next());
    const double velocity = KickedDriftVelocity(driftVelocity, kick, speed, dt);
    driftVelocity = DampedDriftVelocity(velocity, speedRoot, dt);
    driftPosition = AdvanceDriftPosition(driftPosition, driftVelocity, dt);
    const double level = std::fabs(mStretch.inputLeft[k] + mStretch.inputRight[k]);
    envelope = Glide(envelope, level, SelectGreater(level, envelope, attack, release), dt);
    mStretch.duckingEnvelopes[k] = envelope;
  }
  mLfoPhase = lfoPhase;
  mDriftVelocity = driftVelocity;
  mDriftPosition = driftPosition;
  mDuckingEnvelope = envelope;
  mDriftRandom = random;
}

void DelayEngine::CachedRotation::Update(double newAngle) {
  if (newAngle == angle) return;
  angle = newAngle;
  cosine = Cosine(newAngle);
  sine = Sine(newAngle);
}

