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

DoubleLanes LoadPair(const double* values) { return _mm_loadu_pd(values); }
void StorePair(double* values, DoubleLanes pair) { _mm_storeu_pd(values, pair); }

/// The angles the pan glides head for: the input rotation's in the static and ping-pong modes, the
/// circular rotation's in the circular mode, 0 for the others.
struct PanAngles {
  double input;
  double circular;
};

PanAngles PanAnglesOfMode(int32_t mode, double panning) {
  const bool rotatesInput = mode == kPanStatic || mode == kPanPingPong;
  return {rotatesInput ? panning : 0.0, mode == kPanCircular ? panning : 0.0};
}

/// The same value, sign of zero included.
bool SameValue(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }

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

DelayEngine::BlockConstants DelayEngine::ComputeBlockConstants(const EngineSettings& settings,
                                                               double tempo) const {
  BlockConstants block;
  const int note = settings.tempoSync;
  block.baseSeconds =
      note == kSyncOff ? settings.delayTime : NoteValueSeconds(note, 60.0 / tempo);
  block.modulated = settings.lfoAmount != 0.0 || settings.driftAmount != 0.0;
  block.leftExponent = LeftDelayExponent(settings.stereoOffset);
  block.rightExponent = RightDelayExponent(settings.stereoOffset);
  const DoubleLanes base = {block.baseSeconds, block.baseSeconds};
  const TimeLogarithm baseLog = LogarithmOfTime(base);
  block.baseLogHigh = baseLog.high[0];
  block.baseLogLow = baseLog.low[0];
  if (!block.modulated) {
    // Step 3 without modulation gives every sample the same targets: the pair formula once, in
    // lane 0.
    block.fixedLeftTarget = ChannelDelaySamples(base, baseLog, block.leftExponent, mSampleRate)[0];
    block.fixedRightTarget =
        ChannelDelaySamples(base, baseLog, block.rightExponent, mSampleRate)[0];
  }
  block.driftSpeedRoot = std::sqrt(settings.driftSpeed);
  block.lowPass = FilterCoefficients::For(mTimeStep, settings.lowPassCutoff);
  block.highPass = FilterCoefficients::For(mTimeStep, settings.highPassCutoff);
  block.drive = {settings.driveAmount, settings.driveMix, settings.driveIterations,
                 DriveStage::FilterCoefficient(mTimeStep, settings.driveFilterCutoff)};
  return block;
}

void DelayEngine::SnapDelaysToTargets(const EngineSettings& settings,
                                      const BlockConstants& block) {
  // Step 3 over a stretch of one sample, with the modulators as they stand.
  mStretch.lfoPhases[0] = mLfoPhase;
  mStretch.driftPositions[0] = mDriftPosition;
  PrepareTargets(settings, block, 1);
  mLeftDelay = mStretch.leftTargets[0];
  mRightDelay = mStretch.rightTargets[0];
}

void DelayEngine::PassDrySignal(const EngineSettings& settings, const double* const* inputs,
                                double* const* outputs, int frames) const {
  for (int channel = 0; channel < 2; ++channel) {
    for (int i = 0; i < frames; ++i)
      outputs[channel][i] = SampleOrSilence(inputs[channel][i]) * settings.dryVolume;
  }
}

void DelayEngine::PrepareStretch(const EngineSettings& settings, const BlockConstants& block,
                                 const double* const* inputs, int start, int count) {
  // Each step is a loop of its own over the stretch; the chains that carry state from sample to
  // sample share loops where they can, so that they advance side by side. The modulators go
  // before the targets that read what they store (see the order in DelayEngine.h).
  TakeInputs(inputs, start, count);                      // 1
  FollowPanMode(settings, count);                        // 2
  AdvanceModulatorsAndDucking(settings, block, count);   // 5 to 7
  PrepareTargets(settings, block, count);                // 3
  GlideDelays(count);                                    // 4
}

void DelayEngine::TakeInputs(const double* const* inputs, int start, int count) {
  for (int k = 0; k < count; ++k) {
    mStretch.inputLeft[k] = SampleOrSilence(inputs[0][start + k]);
    mStretch.inputRight[k] = SampleOrSilence(inputs[1][start + k]);
  }
}

void DelayEngine::FollowPanMode(const EngineSettings& settings, int count) {
  const int requested = settings.panMode;
  const double panning = settings.panning;
  PanState pan = mPan;
  // Settled, every sample of the stretch sees the same mode, gain and angles.
  const bool settled = pan.IsSettled(requested, panning, mTimeStep);
  for (int k = 0; k < count; ++k) {
    if (!settled) pan.Advance(requested, panning, mTimeStep);
    mStretch.panModes[k] = pan.mode;
    mStretch.panFadeGains[k] = pan.fadeGain;
    mStretch.inputAngles[k] = pan.inputAngle;
    mStretch.circularAngles[k] = pan.circularAngle;
  }
  mPan = pan;
}

void DelayEngine::PanState::Advance(int requestedMode, double panning, double dt) {
  if (mode != requestedMode) {
    // Fade the writes out before the routing changes, so the switch leaves a gap, not a click.
    fadeGain = fadeGain - dt * kPanFadeRate;
    if (fadeGain <= 0.0) {
      fadeGain = 0.0;
      mode = requestedMode;
    }
  } else if (fadeGain < 1.0) {
    fadeGain = dt * kPanFadeRate + fadeGain;
    if (fadeGain > 1.0) fadeGain = 1.0;
  }
  const PanAngles targets = PanAnglesOfMode(mode, panning);
  inputAngle = Glide(inputAngle, targets.input, kPanGlideRate, dt);
  circularAngle = Glide(circularAngle, targets.circular, kPanGlideRate, dt);
}

bool DelayEngine::PanState::IsSettled(int requestedMode, double panning, double dt) const {
  PanState next = *this;
  next.Advance(requestedMode, panning, dt);
  return next.mode == mode && SameValue(next.fadeGain, fadeGain) &&
         SameValue(next.inputAngle, inputAngle) && SameValue(next.circularAngle, circularAngle);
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
    // What step 3 reads, then steps 6, 7 and 5. Their order here changes no result; this one
    // measured faster on the 32-bit Windows build, which has eight vector registers to share.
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

void DelayEngine::PrepareTargets(const EngineSettings& settings, const BlockConstants& block,
                                 int count) {
  if (!block.modulated) {
    for (int k = 0; k < count; ++k) {
      mStretch.leftTargets[k] = block.fixedLeftTarget;
      mStretch.rightTargets[k] = block.fixedRightTarget;
    }
    return;
  }
  // Two samples at a time; an odd stretch computes its last pair with a copy of its last sample.
  if (count % 2 != 0) {
    mStretch.lfoPhases[count] = mStretch.lfoPhases[count - 1];
    mStretch.driftPositions[count] = mStretch.driftPositions[count - 1];
  }
  ModulateTime(settings, block, count);
  TargetChannels(block, count);
}

void DelayEngine::ModulateTime(const EngineSettings& settings, const BlockConstants& block,
                               int count) {
  // Sines, logarithms and powers each take a loop of their own: the pairs of a loop are
  // independent of each other, so the processor works on several at once, which a loop doing all
  // of them would hold in a chain too long for it. The first power raises the block's base time,
  // whose logarithm is computed once per call.
  const bool lfo = settings.lfoAmount != 0.0;
  const bool drift = settings.driftAmount != 0.0;
  Stretch& stretch = mStretch;
  if (lfo) {
    for (int k = 0; k < count; k += 2) {
      const DoubleLanes swing = LfoSwing(LoadPair(&stretch.lfoPhases[k]));
      StorePair(&stretch.lfoExponents[k], ModulationExponent(swing, settings.lfoAmount));
    }
    RaiseBaseTime(block, stretch.lfoExponents,
                  drift ? stretch.lfoSeconds : stretch.modulatedSeconds, count);
  }
  if (!drift) return;
  for (int k = 0; k < count; k += 2) {
    const DoubleLanes swing = DriftSwing(LoadPair(&stretch.driftPositions[k]));
    StorePair(&stretch.driftExponents[k], ModulationExponent(swing, settings.driftAmount));
  }
  if (!lfo) {
    RaiseBaseTime(block, stretch.driftExponents, stretch.modulatedSeconds, count);
    return;
  }
  TakeLogarithms(stretch.lfoSeconds, stretch.lfoSecondsLogHigh, stretch.lfoSecondsLogLow, count);
  RaiseTimes(stretch.lfoSeconds, stretch.lfoSecondsLogHigh, stretch.lfoSecondsLogLow,
             stretch.driftExponents, stretch.modulatedSeconds, count);
}

void DelayEngine::RaiseBaseTime(const BlockConstants& block, const double* exponents,
                                double* raised, int count) {
  const DoubleLanes base = {block.baseSeconds, block.baseSeconds};
  const TimeLogarithm log = {DoubleLanes{block.baseLogHigh, block.baseLogHigh},
                             DoubleLanes{block.baseLogLow, block.baseLogLow}};
  for (int k = 0; k < count; k += 2)
    StorePair(&raised[k], RaiseTime(base, log, LoadPair(&exponents[k])));
}

void DelayEngine::TakeLogarithms(const double* seconds, double* logHigh, double* logLow,
                                 int count) {
  for (int k = 0; k < count; k += 2) {
    const TimeLogarithm log = LogarithmOfTime(LoadPair(&seconds[k]));
    StorePair(&logHigh[k], log.high);
    StorePair(&logLow[k], log.low);
  }
}

void DelayEngine::RaiseTimes(const double* seconds, const double* logHigh, const double* logLow,
                             const double* exponents, double* raised, int count) {
  for (int k = 0; k < count; k += 2) {
    const TimeLogarithm log = {LoadPair(&logHigh[k]), LoadPair(&logLow[k])};
    StorePair(&raised[k], RaiseTime(LoadPair(&seconds[k]), log, LoadPair(&exponents[k])));
  }
}

void DelayEngine::TargetChannels(const BlockConstants& block, int count) {
  // Both channels raise the same time, whose logarithm serves both powers. Without a stereo
  // offset neither raises it, and no logarithm is needed.
  Stretch& stretch = mStretch;
  if (block.leftExponent != 1.0 || block.rightExponent != 1.0)
    TakeLogarithms(stretch.modulatedSeconds, stretch.modulatedLogHigh, stretch.modulatedLogLow,
                   count);
  const auto channelDelays = [&](int k, double exponent) {
    const TimeLogarithm log = {LoadPair(&stretch.modulatedLogHigh[k]),
                               LoadPair(&stretch.modulatedLogLow[k])};
    return ChannelDelaySamples(LoadPair(&stretch.modulatedSeconds[k]), log, exponent,
                               mSampleRate);
  };
  for (int k = 0; k < count; k += 2)
    StorePair(&stretch.rightTargets[k], channelDelays(k, block.rightExponent));
  for (int k = 0; k < count; k += 2)
    StorePair(&stretch.leftTargets[k], channelDelays(k, block.leftExponent));
}

void DelayEngine::GlideDelays(int count) {
  double left = mLeftDelay, right = mRightDelay;
  for (int k = 0; k < count; ++k) {
    left = Glide(left, mStretch.leftTargets[k], kDelayGlideRate, mTimeStep);
    right = Glide(right, mStretch.rightTargets[k], kDelayGlideRate, mTimeStep);
    mStretch.leftDelays[k] = left;
    mStretch.rightDelays[k] = right;
  }
  mLeftDelay = left;
  mRightDelay = right;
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
  ReadLines(first, end);                                // 8
  RotateCircular(first, end);                           // 9
  FilterFeedback(block, first, end);                    // 10
  Drive(block, first, end);                             // 11
  FinishSamples(settings, outputs, start, first, end);  // 12 to 18
}

void DelayEngine::ReadLines(int first, int end) {
  int32_t writePosition = mWritePosition;
  for (int k = first; k < end; ++k) {
    const double position = static_cast<double>(writePosition);
    mStretch.leftPositions[k] = position - mStretch.leftDelays[k];
    mStretch.rightPositions[k] = position - mStretch.rightDelays[k];
    writePosition = NextWritePosition(writePosition);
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

void DelayEngine::Drive(const BlockConstants& block, int first, int end) {
  mDrive.ProcessRun(block.drive, &mStretch.wetLeft[first], &mStretch.wetRight[first],
                    end - first);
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
  int32_t writePosition = mWritePosition;
  for (int k = first; k < end; ++k) {
    double wetLeft = mStretch.wetLeft[k], wetRight = mStretch.wetRight[k];
    BoundFeedback(wetLeft, wetRight);                                                // 12
    const double inputLeft = mStretch.inputLeft[k], inputRight = mStretch.inputRight[k];
    double left = inputLeft, right = inputRight;
    RotateInput(mStretch.inputAngles[k], left, right);                               // 13
    left = FeedbackSum(feedback, wetLeft, left);                                     // 14
    right = FeedbackSum(feedback, wetRight, right);
    RouteForPanMode(mStretch.panModes[k], left, right);                              // 15
    WriteLines(writePosition, left, right, mStretch.panFadeGains[k]);                // 16
    writePosition = NextWritePosition(writePosition);
    const double wetGain = DuckedWetGain(duckingAmount, mStretch.duckingEnvelopes[k], wetVolume);
    outputLeft[k] = MixedOutput(inputLeft, dryVolume, wetGain, wetLeft);             // 17, 18
    outputRight[k] = MixedOutput(inputRight, dryVolume, wetGain, wetRight);
  }
  mWritePosition = writePosition;
}

void DelayEngine::RotateInput(double angle, double& left, double& right) {
  // The same rotation as the circular one, by half the angle: pR = sin(a) inL + cos(a) inR is the
  // same sum.
  mInputRotation.Update(angle * 0.5);
  Rotate(mInputRotation.cosine, mInputRotation.sine, left, right);
}

void DelayEngine::WriteLines(int32_t position, double left, double right, double fadeGain) {
  mLeftLine.Store(position, left * fadeGain);
  mRightLine.Store(position, right * fadeGain);
}

int32_t DelayEngine::NextWritePosition(int32_t position) const {
  return position + 1 == mLeftLine.Length() ? 0 : position + 1;
}

void DelayEngine::CachedRotation::Update(double newAngle) {
  if (newAngle == angle) return;
  angle = newAngle;
  cosine = Cosine(newAngle);
  sine = Sine(newAngle);
}
