#include "effect/TavroDelay.h"

#include <cmath>

#include "core/IPlugBase.h"
#include "core/IPluginLock.h"
#include "effect/EchoTail.h"

namespace {

bool IsUsableSampleRate(double rate) {
  return rate >= TavroDelay::kMinSampleRate && rate <= TavroDelay::kMaxSampleRate;
}

/// The host's tempo, or the common default of hosts when it reports none (0) or something that is
/// no musical tempo: below 1 BPM a note value would ask for delays of hours.
double UsableTempo(double hostTempo) {
  return std::isfinite(hostTempo) && hostTempo >= 1.0 ? hostTempo : TavroDelay::kFallbackTempo;
}

}  // namespace

TavroDelay::TavroDelay(IPlugBase& plug) : TavroDelayModel(plug) {}

TavroDelay::~TavroDelay() = default;

void TavroDelay::ParameterChanged(int index) {
  IPluginLockGuard hold(Plug().Lock());
  if (index == kFilterMode) mEngine.SwitchFilterKind(WholeValue(kFilterMode));
  TavroDelayModel::ParameterChanged(index);
}

void TavroDelay::RestartProcessing() {
  IPluginLockGuard hold(Plug().Lock());
  const double rate = Plug().SampleRate();
  if (!IsUsableSampleRate(rate)) {
    mEngine.Stop();
    return;
  }
  // The tempo of the last processing call: a host may have torn its transport down already when
  // it switches the plug-in off or closes it, so the host is asked for its time only while
  // processing.
  if (!mEngine.Restart(rate, Settings(), mTempo)) mEngine.Stop();
}

void TavroDelay::ProcessBlock(double** inputs, double** outputs, int frames) {
  if (frames <= 0) return;
  if (mEngine.IsRunning()) mTempo = UsableTempo(Plug().HostTempo());
  mEngine.Process(Settings(), mTempo, inputs, outputs, frames);
}

double TavroDelay::TailSeconds() const { return EchoTailSeconds(Settings(), WholeValue(kFilterMode), mTempo); }

EngineSettings TavroDelay::Settings() const {
  EngineSettings settings;
  settings.delayTime = Value(kDelayTime);
  settings.lfoAmount = Value(kLfoAmount);
  settings.lfoFrequency = Value(kLfoFrequency);
  settings.driftAmount = Value(kDriftAmount);
  settings.driftSpeed = Value(kDriftSpeed);
  settings.tempoSync = WholeValue(kTempoSyncTime);
  settings.feedback = Value(kFeedbackAmount);
  settings.stereoOffset = Value(kStereoOffset);
  settings.panMode = WholeValue(kPanMode);
  settings.panning = Value(kPanning);
  settings.duckingAmount = Value(kDuckingAmount);
  settings.duckingAttack = Value(kDuckingAttack);
  settings.duckingRelease = Value(kDuckingRelease);
  settings.lowPassCutoff = Value(kLowPassCutoff);
  settings.highPassCutoff = Value(kHighPassCutoff);
  settings.driveAmount = Value(kDriveAmount);
  settings.driveMix = Value(kDriveMix);
  settings.driveFilterCutoff = Value(kDriveFilterCutoff);
  settings.driveIterations = WholeValue(kDriveIterations);
  settings.dryVolume = Value(kDryVolume);
  settings.wetVolume = Value(kWetVolume);
  return settings;
}
