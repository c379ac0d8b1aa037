#include "effect/DelayEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
    // LFO and drift advance with no regard to the audio, so a stretch of them goes first and the
    // targets of its samples are computed together; each sample sees them as it would in turn.
    PrepareTargets(settings, block, count);
    if (settings.driveAmount > 0.0 && ReadsPrecedeWrites(count)) {
      ProcessStretchReadingAhead(settings, block, inputs, outputs, start, count);
    } else {
      for (int k = 0; k < count; ++k) {
        const SampleFront front = ProcessFront(settings, block, k, inputs, start + k, 0);
        ProcessBack(settings, block, front, nullptr, outputs, start + k);
      }
    }
  }
}

bool DelayEngine::ReadsPrecedeWrites(int count) const {
  // A delay moves from where it is toward its targets and never beyond them, so its smallest and
  // largest value over the stretch are among these. The four points of a read reach two samples
  // past its position; one more sample of margin covers rounding.
  double shortest = std::min(mLeftDelay, mRightDelay);
  double longest = std::max(mLeftDelay, mRightDelay);
  for (int k = 0; k < count; ++k) {
    shortest = std::min({shortest, mStretch.leftTargets[k], mStretch.rightTargets[k]});
    longest = std::max({longest, mStretch.leftTargets[k], mStretch.rightTargets[k]});
  }
  const double margin = count + 3.0;
  return shortest >= margin && longest <= mLeftLine.Length() - margin;
}

void DelayEngine::ProcessStretchReadingAhead(const EngineSettings& settings,
                                             const BlockConstants& block,
                                             const double* const* inputs, double* const* outputs,
                                             int start, int count) {
  // Every read of the stretch lies before its writes, so the reads, rotations and filters of all
  // its samples go first; the drive's first pass then shapes them independently of each other,
  // and the rest of each sample follows in order. Each step sees what it would in turn.
  for (int k = 0; k < count; ++k)
    mStretch.fronts[k] = ProcessFront(settings, block, k, inputs, start + k, k);
  const double drive = settings.driveAmount;
  for (int k = 0; k < count; ++k) {
    const SampleFront& front = mStretch.fronts[k];
    DriveShapePair(drive * front.wetLeft, drive * front.wetRight, mStretch.firstShapes[k][0],
                   mStretch.firstShapes[k][1]);
  }
  for (int k = 0; k < count; ++k)
    ProcessBack(settings, block, mStretch.fronts[k], mStretch.firstShapes[k], outputs, start + k);
}

DelayEngine::SampleFront DelayEngine::ProcessFront(const EngineSettings& settings,
                                                   const BlockConstants& block, int stretchIndex,
                                                   const double* const* inputs, int i,
                                                   int writesAhead) {
  SampleFront front;
  front.inputLeft = SampleOrSilence(inputs[0][i]);
  front.inputRight = SampleOrSilence(inputs[1][i]);
  UpdatePanMode(settings);
  GlideDelays(stretchIndex);
  FollowDucking(settings, front.inputLeft, front.inputRight);
  // (LFO and drift advanced with the stretch, PrepareTargets.)
  int writePosition = mWritePosition + writesAhead;
  if (writePosition >= mLeftLine.Length()) writePosition -= mLeftLine.Length();
  ReadLines(writePosition, front.wetLeft, front.wetRight);
  RotateCircular(front.wetLeft, front.wetRight);
  FilterFeedback(block, front.wetLeft, front.wetRight);
  front.panMode = mCurrentPanMode;
  front.panFadeGain = mPanFadeGain;
  front.inputAngle = mInputAngle;
  front.duckingEnvelope = mDuckingEnvelope;
  return front;
}

void DelayEngine::ProcessBack(const EngineSettings& settings, const BlockConstants& block,
                              const SampleFront& front, const double* firstShapes,
                              double* const* outputs, int i) {
  double wetLeft = front.wetLeft, wetRight = front.wetRight;
  Drive(settings, block, firstShapes, wetLeft, wetRight);
  BoundFeedback(wetLeft, wetRight);
  double rotatedLeft = front.inputLeft, rotatedRight = front.inputRight;
  RotateInput(front.inputAngle, rotatedLeft, rotatedRight);
  WriteLines(settings, front, wetLeft, wetRight, rotatedLeft, rotatedRight);
  AdvanceWritePosition();
  const double wetGain = WetGain(settings, front.duckingEnvelope);
  outputs[0][i] = front.inputLeft * settings.dryVolume + wetGain * wetLeft;
  outputs[1][i] = front.inputRight * settings.dryVolume + wetGain * wetRight;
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

void DelayEngine::PrepareTargets(const EngineSettings& settings, const BlockConstants& block,
                                 int count) {
  if (!block.modulated) {
    for (int k = 0; k < count; ++k) {
      mStretch.leftTargets[k] = block.fixedLeftTarget;
      mStretch.rightTargets[k] = block.fixedRightTarget;
    }
    AdvanceModulators(settings, block, count, nullptr, nullptr);
    return;
  }
  AdvanceModulators(settings, block, count, mStretch.lfoPhases, mStretch.driftPositions);
  // An odd stretch computes its last pair with a copy of its last sample.
  if (count % 2 != 0) {
    mStretch.lfoPhases[count] = mStretch.lfoPhases[count - 1];
    mStretch.driftPositions[count] = mStretch.driftPositions[count - 1];
  }
  for (int k = 0; k < count; k += 2) TargetDelayPair(settings, block, k);
}

void DelayEngine::AdvanceModulators(const EngineSettings& settings, const BlockConstants& block,
                                    int count, double* lfoPhases, double* driftPositions) {
  // The chains run on local copies: a store into the stretch could otherwise alias any of the
  // values they carry, and each sample would wait for them to be read back.
  const double dt = mTimeStep;
  const double lfoFrequency = settings.lfoFrequency;
  const double speed = settings.driftSpeed;
  const double speedRoot = block.driftSpeedRoot;
  double lfoPhase = mLfoPhase;
  double driftVelocity = mDriftVelocity;
  double driftPosition = mDriftPosition;
  DriftRandom random = mDriftRandom;
  for (int k = 0; k < count; ++k) {
    if (lfoPhases) {
      lfoPhases[k] = lfoPhase;
      driftPositions[k] = driftPosition;
    }
    lfoPhase = AdvancePhase(lfoPhase, lfoFrequency, dt);
    const double kick = DriftKick(random.Next());
    const double velocity = KickedDriftVelocity(driftVelocity, kick, speed, dt);
    driftVelocity = DampedDriftVelocity(velocity, speedRoot, dt);
    driftPosition = AdvanceDriftPosition(driftPosition, driftVelocity, dt);
  }
  mLfoPhase = lfoPhase;
  mDriftVelocity = driftVelocity;
  mDriftPosition = driftPosition;
  mDriftRandom = random;
}

void DelayEngine::TargetDelayPair(const EngineSettings& settings, const BlockConstants& block,
                                  int k) {
  // The formulas of TargetDelayTime and TargetDelays, two samples at a time.
  const __m128d one = _mm_set1_pd(1.0);
  __m128d t = _mm_set1_pd(block.baseSeconds);
  // The first power raises the block's base time, whose logarithm is computed once per call.
  bool baseUnchanged = true;
  if (settings.lfoAmount != 0.0) {
    const __m128d phase = _mm_loadu_pd(&mStretch.lfoPhases[k]);
    const __m128d swing = SineTwo(_mm_mul_pd(_mm_add_pd(phase, phase), _mm_set1_pd(Pi())));
    t = PowerTwoOfLogarithm(t, _mm_set1_pd(block.baseLogHigh), _mm_set1_pd(block.baseLogLow),
                            _mm_add_pd(_mm_mul_pd(swing, _mm_set1_pd(settings.lfoAmount)), one));
    baseUnchanged = false;
  }
  if (settings.driftAmount != 0.0) {
    const __m128d swing = SineTwo(_mm_loadu_pd(&mStretch.driftPositions[k]));
    const __m128d exponent = _mm_add_pd(_mm_mul_pd(swing, _mm_set1_pd(settings.driftAmount)), one);
    t = baseUnchanged ? PowerTwoOfLogarithm(t, _mm_set1_pd(block.baseLogHigh),
                                            _mm_set1_pd(block.baseLogLow), exponent)
                      : PowerTwo(t, exponent);
  }
  const __m128d rate = _mm_set1_pd(mSampleRate);
  // An exponent of 1 leaves the time as it is (no stereo offset): no power needed.
  const __m128d left = block.leftExponent == 1.0
                           ? t : PowerTwo(t, _mm_set1_pd(block.leftExponent));
  const __m128d right = block.rightExponent == 1.0
                            ? t : PowerTwo(t, _mm_set1_pd(block.rightExponent));
  _mm_storeu_pd(&mStretch.leftTargets[k], _mm_mul_pd(left, rate));
  _mm_storeu_pd(&mStretch.rightTargets[k], _mm_mul_pd(right, rate));
}

void DelayEngine::GlideDelays(int stretchIndex) {
  mLeftDelay = Glide(mLeftDelay, mStretch.leftTargets[stretchIndex], 10.0, mTimeStep);
  mRightDelay = Glide(mRightDelay, mStretch.rightTargets[stretchIndex], 10.0, mTimeStep);
}

void DelayEngine::FollowDucking(const EngineSettings& settings, double inputLeft,
                                double inputRight) {
  const double level = std::fabs(inputLeft + inputRight);
  const double rate = level > mDuckingEnvelope ? settings.duckingAttack : settings.duckingRelease;
  mDuckingEnvelope = Glide(mDuckingEnvelope, level, rate, mTimeStep);
}

void DelayEngine::ReadLines(int writePosition, double& wetLeft, double& wetRight) const {
  // The bounded loop keeps the lines far inside the 32-bit range, but input samples near its top
  // (which count as audio) plus the fed-back signal can still read back as infinite or NaN. Such
  // values read as silence, so nothing non-finite reaches the filters, which would keep it for good.
  const double position = static_cast<double>(writePosition);
  wetLeft = SampleOrSilence(mLeftLine.Read(position - mLeftDelay));
  wetRight = SampleOrSilence(mRightLine.Read(position - mRightDelay));
}

void DelayEngine::CachedRotation::Update(double newAngle) {
  if (newAngle == angle) return;
  angle = newAngle;
  cosine = Cosine(newAngle);
  sine = Sine(newAngle);
}

void DelayEngine::RotateCircular(double& wetLeft, double& wetRight) {
  mCircularRotation.Update(mCircularAngle);
  Rotate(mCircularRotation.cosine, mCircularRotation.sine, wetLeft, wetRight);
}

void DelayEngine::FilterFeedback(const BlockConstants& block, double& wetLeft, double& wetRight) {
  mLowPass.Process(&wetLeft, &wetRight, FilterResponse::LowPass, mTimeStep, block.lowPass);
  mHighPass.Process(&wetLeft, &wetRight, FilterResponse::HighPass, mTimeStep, block.highPass);
}

void DelayEngine::Drive(const EngineSettings& settings, const BlockConstants& block,
                        const double* firstShapes, double& wetLeft, double& wetRight) {
  const double drive = settings.driveAmount;
  if (!(drive > 0.0)) return;
  const double mix = settings.driveMix;
  for (int pass = 0; pass < settings.driveIterations; ++pass) {
    // Both sides are shaped at once; the left blend comes first, as its weight takes the right
    // channel's shaped value of the previous pass.
    const double drivenLeft = drive * wetLeft;
    const double drivenRight = drive * wetRight;
    double shapedLeft = 0.0, shapedRight = 0.0;
    if (pass == 0 && firstShapes) {
      shapedLeft = firstShapes[0];
      shapedRight = firstShapes[1];
    } else {
      DriveShapePair(drivenLeft, drivenRight, shapedLeft, shapedRight);
    }
    wetLeft = DriveBlend(drivenLeft, shapedLeft, DriveWeight(mDriveMemory, shapedLeft, mix), drive);
    mDriveMemory = shapedRight;
    wetRight =
        DriveBlend(drivenRight, shapedRight, DriveWeight(shapedRight, shapedLeft, mix), drive);
    mDriveFilter.Step(block.driveCoefficient, wetLeft, wetRight, &wetLeft, &wetRight,
                      FilterResponse::LowPass);
  }
}

void DelayEngine::RotateInput(double inputAngle, double& left, double& right) {
  // The same rotation as the circular one: pR = sin(a) inL + cos(a) inR is the same sum.
  mInputRotation.Update(inputAngle * 0.5);
  Rotate(mInputRotation.cosine, mInputRotation.sine, left, right);
}

void DelayEngine::WriteLines(const EngineSettings& settings, const SampleFront& front,
                             double wetLeft, double wetRight, double inputLeft,
                             double inputRight) {
  const double feedback = settings.feedback;
  const double left = feedback * wetLeft + inputLeft;
  const double right = feedback * wetRight + inputRight;
  const double gain = front.panFadeGain;
  if (front.panMode == kPanPingPong) {
    mLeftLine.Store(mWritePosition, right * gain);
    mRightLine.Store(mWritePosition, left * gain);
  } else {
    mLeftLine.Store(mWritePosition, left * gain);
    mRightLine.Store(mWritePosition, right * gain);
  }
}

void DelayEngine::AdvanceWritePosition() {
  ++mWritePosition;
  if (mWritePosition == mLeftLine.Length()) mWritePosition = 0;
}

double DelayEngine::WetGain(const EngineSettings& settings, double duckingEnvelope) const {
  return DuckedWetGain(settings.duckingAmount, duckingEnvelope, settings.wetVolume);
}
