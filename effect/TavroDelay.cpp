#include "effect/TavroDelay.h"

#include <cmath>
#include <limits>

#include "core/IPluginLock.h"
#include "effect/DelayMath.h"
#include "effect/DenormalGuard.h"
#include "effect/FeedbackBound.h"
#include "effect/TavroDelayEditor.h"
#include "effect/TavroDelayParameters.h"
#include "vst/IPlugFactory.h"

namespace {

const IPlugIdentity kIdentity{
  "Tavro Delay", "", "Veskaro", VstFourCC("VorD"), VstFourCC("Vora"), 0x10000, "2-2", kNumParams,
  128};

bool IsUsableSampleRate(double rate) {
  return rate >= TavroDelay::kMinSampleRate && rate <= TavroDelay::kMaxSampleRate;
}

/// The host's tempo, or the common default of hosts when it reports none (0) or something that is
/// no musical tempo: below 1 BPM a note value would ask for delays of hours.
double UsableTempo(double hostTempo) {
  return std::isfinite(hostTempo) && hostTempo >= 1.0 ? hostTempo : TavroDelay::kFallbackTempo;
}

/// A sample that is NaN, infinite or beyond the range of 32-bit floats counts as silence: no host
/// sends such audio, and once inside the feedback loop or the ducking envelope (where the sum of two
/// huge samples overflows) it would never leave them again.
double SampleOrSilence(double sample) {
  return std::fabs(sample) <= std::numeric_limits<float>::max() ? sample : 0.0;
}

}  // namespace

IPlugVST* CreatePlugin(audioMasterCallback host) { return new TavroDelay(host); }

TavroDelay::TavroDelay(audioMasterCallback host) : IPlugVST(host, kIdentity) {
  DeclareTavroDelayParameters(*this);
  mGraphics = LayOutEditor(*this);
  MakeFactoryPresets(*this);
}

TavroDelay::~TavroDelay() = default;

void TavroDelay::ParameterChanged(int index) {
  IPluginLockGuard hold(Lock());
  if (index == kFilterMode) {
    const int kind = WholeValue(kFilterMode);
    mLowPass.SwitchTo(kind);
    mHighPass.SwitchTo(kind);
  }
  if (mGraphics) GreyDependentControls(*mGraphics, *this, index);
}

void TavroDelay::RestartProcessing() {
  IPluginLockGuard hold(Lock());
  const double rate = SampleRate();
  mWritePosition = 0;
  const bool usable = IsUsableSampleRate(rate) &&
                      mLeftLine.Resize(static_cast<int>(std::ceil(10.0 * rate))) &&
                      mRightLine.Resize(static_cast<int>(std::ceil(10.0 * rate)));
  if (!usable) {
    mLeftLine.Empty();
    mRightLine.Empty();
    mSampleRate = 0.0;
    mTimeStep = 0.0;
    return;
  }
  mSampleRate = rate;
  mTimeStep = 1.0 / rate;
  // The tempo of the last processing call: a host may have torn its transport down already when
  // it switches the plug-in off or closes it, so the host is asked for its time only while
  // processing.
  SnapDelaysToTargets();
}

void TavroDelay::ProcessBlock(double** inputs, double** outputs, int frames) {
  if (frames <= 0) return;
  DenormalGuard flushSubnormals;
  if (mLeftLine.Length() == 0) {
    PassDrySignal(inputs, outputs, frames);
    return;
  }
  mTempo = UsableTempo(HostTempo());
  mDriftRandom.Reserve(frames);
  for (int i = 0; i < frames; ++i) {
    const double inputLeft = SampleOrSilence(inputs[0][i]);
    const double inputRight = SampleOrSilence(inputs[1][i]);
    if (!mDelaysInitialised) {
      SnapDelaysToTargets();
      mDelaysInitialised = true;
    }
    UpdatePanMode();
    GlideDelays();
    FollowDucking(inputLeft, inputRight);
    AdvanceLfo();
    AdvanceDrift();
    double wetLeft = 0.0, wetRight = 0.0;
    ReadLines(wetLeft, wetRight);
    RotateCircular(wetLeft, wetRight);
    FilterFeedback(wetLeft, wetRight);
    Drive(wetLeft, wetRight);
    BoundFeedback(wetLeft, wetRight);
    double rotatedLeft = inputLeft, rotatedRight = inputRight;
    RotateInput(rotatedLeft, rotatedRight);
    WriteLines(wetLeft, wetRight, rotatedLeft, rotatedRight);
    AdvanceWritePosition();
    const double dry = Value(kDryVolume);
    const double wetGain = WetGain();
    outputs[0][i] = inputLeft * dry + wetGain * wetLeft;
    outputs[1][i] = inputRight * dry + wetGain * wetRight;
  }
}

void TavroDelay::PassDrySignal(double** inputs, double** outputs, int frames) const {
  const double dry = Value(kDryVolume);
  for (int channel = 0; channel < 2; ++channel) {
    for (int i = 0; i < frames; ++i)
      outputs[channel][i] = SampleOrSilence(inputs[channel][i]) * dry;
  }
}

double TavroDelay::TargetDelayTime() const {
  const int note = WholeValue(kTempoSyncTime);
  double t = note == kSyncOff ? Value(kDelayTime) : NoteValueSeconds(note, 60.0 / mTempo);
  const double lfoAmount = Value(kLfoAmount);
  if (lfoAmount != 0.0) t = ModulateExponent(t, LfoSwing(mLfoPhase), lfoAmount);
  const double driftAmount = Value(kDriftAmount);
  if (driftAmount != 0.0) t = ModulateExponent(t, std::sin(mDriftPosition), driftAmount);
  return t;
}

void TavroDelay::SnapDelaysToTargets() {
  const double t = TargetDelayTime();
  const double offset = Value(kStereoOffset);
  mLeftDelay = LeftDelaySamples(t, offset, mSampleRate);
  mRightDelay = RightDelaySamples(t, offset, mSampleRate);
}

void TavroDelay::UpdatePanMode() {
  const int requested = WholeValue(kPanMode);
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
  const double panning = Value(kPanning);
  const bool rotatesInput = mCurrentPanMode == kPanStatic || mCurrentPanMode == kPanPingPong;
  mInputAngle = Glide(mInputAngle, rotatesInput ? panning : 0.0, 100.0, mTimeStep);
  mCircularAngle =
      Glide(mCircularAngle, mCurrentPanMode == kPanCircular ? panning : 0.0, 100.0, mTimeStep);
}

void TavroDelay::GlideDelays() {
  const double t = TargetDelayTime();
  const double offset = Value(kStereoOffset);
  mLeftDelay = Glide(mLeftDelay, LeftDelaySamples(t, offset, mSampleRate), 10.0, mTimeStep);
  mRightDelay = Glide(mRightDelay, RightDelaySamples(t, offset, mSampleRate), 10.0, mTimeStep);
}

void TavroDelay::FollowDucking(double inputLeft, double inputRight) {
  const double level = std::fabs(inputLeft + inputRight);
  const double rate =
      level > mDuckingEnvelope ? Value(kDuckingAttack) : Value(kDuckingRelease);
  mDuckingEnvelope = Glide(mDuckingEnvelope, level, rate, mTimeStep);
}

void TavroDelay::AdvanceLfo() {
  mLfoPhase = AdvancePhase(mLfoPhase, Value(kLfoFrequency), mTimeStep);
}

void TavroDelay::AdvanceDrift() {
  const double speed = Value(kDriftSpeed);
  const double kick = DriftKick(mDriftRandom.Next());
  const double velocity = KickedDriftVelocity(mDriftVelocity, kick, speed, mTimeStep);
  mDriftVelocity = DampedDriftVelocity(velocity, speed, mTimeStep);
  mDriftPosition = AdvanceDriftPosition(mDriftPosition, mDriftVelocity, mTimeStep);
}

void TavroDelay::ReadLines(double& wetLeft, double& wetRight) const {
  const double writePosition = static_cast<double>(mWritePosition);
  // The bounded loop keeps the lines far inside the 32-bit range, but input samples near its top
  // (which count as audio) plus the fed-back signal can still read back as infinite or NaN. Such
  // values read as silence, so nothing non-finite reaches the filters, which would keep it for good.
  wetLeft = SampleOrSilence(mLeftLine.Read(writePosition - mLeftDelay));
  wetRight = SampleOrSilence(mRightLine.Read(writePosition - mRightDelay));
}

void TavroDelay::RotateCircular(double& wetLeft, double& wetRight) const {
  Rotate(mCircularAngle, wetLeft, wetRight);
}

void TavroDelay::FilterFeedback(double& wetLeft, double& wetRight) {
  mLowPass.Process(&wetLeft, &wetRight, FilterResponse::LowPass, mTimeStep,
                   Value(kLowPassCutoff));
  mHighPass.Process(&wetLeft, &wetRight, FilterResponse::HighPass, mTimeStep,
                    Value(kHighPassCutoff));
}

void TavroDelay::Drive(double& wetLeft, double& wetRight) {
  const double drive = Value(kDriveAmount);
  if (!(drive > 0.0)) return;
  const double mix = Value(kDriveMix);
  const double cutoff = Value(kDriveFilterCutoff);
  const int passes = WholeValue(kDriveIterations);
  for (int pass = 0; pass < passes; ++pass) {
    // Left first: its blend weight takes the right channel's shaped value of the previous pass.
    const double drivenLeft = drive * wetLeft;
    const double shapedLeft = DriveShape(drivenLeft);
    wetLeft = DriveBlend(drivenLeft, shapedLeft, DriveWeight(mDriveMemory, shapedLeft, mix), drive);
    const double drivenRight = drive * wetRight;
    const double shapedRight = DriveShape(drivenRight);
    mDriveMemory = shapedRight;
    wetRight =
        DriveBlend(drivenRight, shapedRight, DriveWeight(shapedRight, shapedLeft, mix), drive);
    mDriveFilter.Process(mTimeStep, wetLeft, wetRight, cutoff, &wetLeft, &wetRight,
                         FilterResponse::LowPass);
  }
}

void TavroDelay::RotateInput(double& left, double& right) const {
  // The same rotation as the circular one: pR = sin(a) inL + cos(a) inR is the same sum.
  Rotate(mInputAngle * 0.5, left, right);
}

void TavroDelay::WriteLines(double wetLeft, double wetRight, double inputLeft,
                            double inputRight) {
  const double feedback = Value(kFeedbackAmount);
  const double left = feedback * wetLeft + inputLeft;
  const double right = feedback * wetRight + inputRight;
  if (mCurrentPanMode == kPanPingPong) {
    mLeftLine.Store(mWritePosition, right * mPanFadeGain);
    mRightLine.Store(mWritePosition, left * mPanFadeGain);
  } else {
    mLeftLine.Store(mWritePosition, left * mPanFadeGain);
    mRightLine.Store(mWritePosition, right * mPanFadeGain);
  }
}

void TavroDelay::AdvanceWritePosition() {
  mWritePosition = (mWritePosition + 1) % mLeftLine.Length();
}

double TavroDelay::WetGain() const {
  return DuckedWetGain(Value(kDuckingAmount), mDuckingEnvelope, Value(kWetVolume));
}
