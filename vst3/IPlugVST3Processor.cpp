// The audio processor's side of the adapter: bus arrangements, sample sizes, setup, and the
// process call with its parameter changes, program changes and bypass.

#include <algorithm>
#include <cmath>

#include "vst3/IPlugVST3.h"

namespace {

// At most this many parameter points are taken per process call (the validator sends one every
// 100 samples to each parameter); the rest are ignored.
constexpr int kMaxChangesPerCall = 65536;

}  // namespace

Vst3::tresult IPlugVST3::setBusArrangements(Vst3::SpeakerArrangement* inputs, int32_t numIns,
                                            Vst3::SpeakerArrangement* outputs, int32_t numOuts) noexcept {
  // One stereo bus in and one out is the only arrangement; anything else is refused and stereo
  // stays.
  if (numIns != 1 || numOuts != 1 || !inputs || !outputs) return Vst3::kResultFalse;
  return inputs[0] == Vst3::kSpeakerStereo && outputs[0] == Vst3::kSpeakerStereo ? Vst3::kResultTrue
                                                                                : Vst3::kResultFalse;
}

Vst3::tresult IPlugVST3::getBusArrangement(int32_t dir, int32_t index, Vst3::SpeakerArrangement* arr) noexcept {
  if (!arr || index != 0 || (dir != Vst3::kInput && dir != Vst3::kOutput)) return Vst3::kInvalidArgument;
  *arr = Vst3::kSpeakerStereo;
  return Vst3::kResultTrue;
}

Vst3::tresult IPlugVST3::canProcessSampleSize(int32_t symbolicSampleSize) noexcept {
  return symbolicSampleSize == Vst3::kSample32 || symbolicSampleSize == Vst3::kSample64
             ? Vst3::kResultTrue
             : Vst3::kResultFalse;
}

uint32_t IPlugVST3::getLatencySamples() noexcept {
  IPluginLockGuard hold(Lock());
  // A negative latency is raised to 0 first, since the unsigned cast would turn -1 into
  // 4294967295.
  return static_cast<uint32_t>(std::max(Latency(), 0));
}

// Sizes the buffers that process later fills, so it is refused while the plug-in is active.
// Arguments are checked before the lock is taken, the state after it. The new sample size and rate
// are stored only once the buffers and the block size have been accepted.
Vst3::tresult IPlugVST3::setupProcessing(Vst3::ProcessSetup* setup) noexcept {
  if (!setup) return Vst3::kInvalidArgument;
  if (setup->symbolicSampleSize != Vst3::kSample32 && setup->symbolicSampleSize != Vst3::kSample64) {
    return Vst3::kInvalidArgument;
  }
  // The negated comparison also rejects a NaN rate, which a plain "sampleRate <= 0.0" would let
  // through.
  if (setup->maxSamplesPerBlock <= 0 || !(setup->sampleRate > 0.0)) return Vst3::kInvalidArgument;
  IPluginLockGuard hold(Lock());
  if (!mInitialized) return Vst3::kNotInitialized;
  if (mActive) return Vst3::kResultFalse;
  // The host may announce more than kMaxBlockSize; longer calls are cut into slices by
  // ProcessSlices, so the buffers need to hold just one block.
  const int block = std::min(static_cast<int>(setup->maxSamplesPerBlock), kMaxBlockSize);
  try {
    const std::size_t frames = static_cast<std::size_t>(block);
    // Room for one point per frame for each parameter, and for two more. With 10 parameters and
    // 512 frames that is 512 * 12 = 6144; with 20 parameters and 4096 frames, 90112 is cut to
    // 65536. GatherChanges treats this size as its capacity.
    const std::size_t changes = std::min<std::size_t>(frames * (ParameterCount() + 2), kMaxChangesPerCall);
    mPending.resize(changes);
    mChanges.resize(changes);
    mBypassPoints.resize(std::min<std::size_t>(frames, kMaxChangesPerCall));
    // One allocation holds the dry copies of all channels, one after another.
    mDryMemory.assign(frames * mDry.size(), 0.0);
    mSilence.assign(frames, 0.0);
    mDiscard.assign(frames, 0.0);
  } catch (...) {
    return Vst3::kOutOfMemory;
  }
  // The row pointers are set after assign, which may move the memory. With a block of 512, channel
  // 1 starts at element 512.
  for (std::size_t c = 0; c < mDry.size(); ++c) mDry[c] = mDryMemory.data() + c * static_cast<std::size_t>(block);
  if (!ChangeBlockSize(block)) return Vst3::kOutOfMemory;
  mSampleSize = setup->symbolicSampleSize;
  SetSampleRate(setup->sampleRate);
  // The change of the bypass mix per frame. A fade of 0.01 s at 48000 Hz would take 480 frames, a
  // step of 1/480. The lower bound of 1.0 keeps the step from exceeding the whole fade.
  mBypassStep = 1.0 / std::max(1.0, kBypassFadeSeconds * setup->sampleRate);
  RestartProcessing();
  return Vst3::kResultOk;
}

Vst3::tresult IPlugVST3::setProcessing(Vst3::TBool state) noexcept {
  IPluginLockGuard hold(Lock());
  if (!mActive) return Vst3::kNotInitialized;
  mProcessing = state != 0;
  return Vst3::kResultOk;
}

uint32_t IPlugVST3::getTailSamples() noexcept {
  IPluginLockGuard hold(Lock());
  const double samples = std::ceil(TailSeconds() * SampleRate());
  // Written as a negation so that NaN, infinity and values too large for the type all count as an
  // infinite tail, before the cast below could see them. A tail of 1.5 s at 48000 Hz passes and
  // gives 72000.
  if (!(samples < static_cast<double>(Vst3::kInfiniteTail))) return Vst3::kInfiniteTail;
  return samples > 0.0 ? static_cast<uint32_t>(samples) : Vst3::kNoTail;
}

uint32_t IPlugVST3::getProcessContextRequirements() noexcept { return Vst3::kNeedTempo; }

// ---- process ----

Vst3::tresult IPlugVST3::process(Vst3::ProcessData* data) noexcept {
  if (!data) return Vst3::kInvalidArgument;
  IPluginLockGuard hold(Lock());
  if (!mActive) return Vst3::kNotInitialized;
  // The sample size must be the one set up, because the slices cast the host's untyped buffers to
  // float or double according to mSampleSize.
  if (data->symbolicSampleSize != mSampleSize || data->numSamples < 0) return Vst3::kInvalidArgument;
  const int frames = data->numSamples;
  const Vst3::ProcessContext* context = data->processContext;
  const bool tempoValid = context && (context->state & Vst3::kTempoValid) && context->tempo > 0.0;
  // Set on each accepted call, even without a context, so that a tempo from an earlier call does
  // not linger; no valid tempo is passed as 0.0 and false.
  SetHostTransport(IHostTransport{tempoValid ? context->tempo : 0.0, tempoValid});

  GatherChanges(data->inputParameterChanges, frames);
  // The program loads before the parameter points are applied, so points in the same call land on
  // top of the loaded values. -1 means no program point came; the program already current is not
  // loaded again.
  if (mProgramPoint >= 0) {
    const int program = mProgramPoint;
    if (program != CurrentPresetIndex() && LoadProgram(program)) mProgramLoadedInAudio = true;
  }
  if (frames == 0 || !BusesUsable(*data)) {
    // A flush: the values change, no audio is touched.
    ProcessWithChanges(InputArray(), OutputArray(), 0, mChanges.data(), mChangeCount);
    // With no audio to place the points in, only the final state counts. The points are sorted by
    // offset, so the last one holds it.
    if (mBypassPointCount > 0) SetBypass(mBypassPoints[mBypassPointCount - 1].value);
    return Vst3::kResultOk;
  }
  ProcessSlices(*data, frames);
  return Vst3::kResultOk;
}

bool IPlugVST3::BusesUsable(const Vst3::ProcessData& data) const noexcept {
  // Audio is processed when there is somewhere to write it; a missing input is silence.
  if (data.numOutputs < 1 || !data.outputs) return false;
  const Vst3::AudioBusBuffers& out = data.outputs[0];
  return out.numChannels >= OutputCount() && out.channelBuffers;
}

// Resetting the counts is enough to empty the lists: the vectors keep their size, and entries past
// the counts are not read.
void IPlugVST3::ClearFrameChanges() noexcept {
  mChangeCount = 0;
  mBypassPointCount = 0;
  mProgramPoint = -1;
}

// Sorts the host's points into three places: parameter changes, bypass points and one program
// number. A point that cannot be read or is not finite is skipped, and offsets and values are
// clamped to their ranges. The lists are written up to the sizes set in setupProcessing and do not
// grow here.
void IPlugVST3::GatherChanges(Vst3::IParameterChanges* changes, int frames) noexcept {
  ClearFrameChanges();
  if (!changes) return;
  const int capacity = static_cast<int>(mPending.size());
  const int32_t queues = changes->getParameterCount();
  // Order of arrival, used to break ties: std::sort may swap equal elements, and two points of one
  // parameter at the same offset must keep their order for the later one to win.
  int sequence = 0;
  for (int32_t q = 0; q < queues; ++q) {
    Vst3::IParamValueQueue* queue = changes->getParameterData(q);
    if (!queue) continue;
    const Vst3::ParamID id = queue->getParameterId();
    const int32_t points = queue->getPointCount();
    for (int32_t p = 0; p < points; ++p) {
      int32_t offset = 0;
      double value = 0.0;
      if (queue->getPoint(p, &offset, &value) != Vst3::kResultOk || !std::isfinite(value)) continue;
      // An offset equal to frames is allowed for parameters, meaning just after the last sample;
      // ProcessSlices hands it to the last slice.
      offset = std::clamp(offset, 0, frames);
      value = std::clamp(value, 0.0, 1.0);
      if (id < static_cast<Vst3::ParamID>(ParameterCount())) {
        // A full list drops this point but goes on reading, so bypass and program queues that
        // follow are still seen.
        if (mChangeCount >= capacity) continue;
        mPending[mChangeCount++] = PendingChange{
            sequence++, IParameterChange{offset, static_cast<int32_t>(id), value, IValueScale::Normalised}};
      } else if (id == kBypassId && mBypassPointCount < static_cast<int>(mBypassPoints.size())) {
        // Bypass switches at a sample of the call, the last one at the latest.
        mBypassPoints[mBypassPointCount++] = BypassPoint{std::min(offset, std::max(frames - 1, 0)), value};
      } else if (id == kProgramId) {
        // The offset is not used: the last program point read wins and applies from the start of
        // the call.
        mProgramPoint = ProgramFor(value);
      }
    }
  }
  // The base takes the changes in order of their offsets; points of one parameter keep theirs.
  std::sort(mPending.begin(), mPending.begin() + mChangeCount, [](const PendingChange& a, const PendingChange& b) {
    return a.change.offset != b.change.offset ? a.change.offset < b.change.offset : a.sequence < b.sequence;
  });
  for (int i = 0; i < mChangeCount; ++i) mChanges[i] = mPending[i].change;
  std::stable_sort(mBypassPoints.begin(), mBypassPoints.begin() + mBypassPointCount,
                   [](const BypassPoint& a, const BypassPoint& b) { return a.offset < b.offset; });
}

// Cuts the call into blocks no longer than BlockSize and gives each its own changes. With 1000
// frames and blocks of 512 the slices are 512 and 488 long; a change at 600 goes to the second
// with offset 88, one at 512 to the second with offset 0.
void IPlugVST3::ProcessSlices(const Vst3::ProcessData& data, int frames) noexcept {
  int nextChange = 0;
  for (int done = 0; done < frames;) {
    const int slice = std::min(BlockSize(), frames - done);
    // The changes inside this slice, their offsets made relative to it.
    int end = nextChange;
    // The last slice takes whatever is left, including changes at the very end: offset 1000 in the
    // example becomes 488, the length of that slice.
    while (end < mChangeCount && (mChanges[end].offset < done + slice || done + slice == frames)) {
      // Rewritten in place, once per change, because nextChange then moves past it.
      mChanges[end].offset -= done;
      ++end;
    }
    const IParameterChange* sliceChanges = mChanges.data() + nextChange;
    const int sliceChangeCount = end - nextChange;
    if (mSampleSize == Vst3::kSample64) {
      ProcessSlice64(data, done, slice, sliceChanges, sliceChangeCount);
    } else {
      ProcessSlice32(data, done, slice, sliceChanges, sliceChangeCount);
    }
    nextChange = end;
    done += slice;
  }
}

namespace {

// The host's channel array of a bus, or null when the bus has fewer channels or no buffers.
template <typename Sample>
Sample* HostChannel(const Vst3::AudioBusBuffers* buses, int32_t count, int channel) noexcept {
  if (!buses || count < 1 || buses[0].numChannels <= channel || !buses[0].channelBuffers) return nullptr;
  return static_cast<Sample*>(buses[0].channelBuffers[channel]);
}

}  // namespace

// Handles a 32-bit slice through the base's 64-bit arrays. Channels the host does not supply stay
// null here, while ProcessSlice64 puts its own buffers in their place.
void IPlugVST3::ProcessSlice32(const Vst3::ProcessData& data, int offset, int frames,
                               const IParameterChange* changes, int changeCount) noexcept {
  for (int c = 0; c < InputCount(); ++c) {
    float* host = mInputBusActive ? HostChannel<float>(data.inputs, data.numInputs, c) : nullptr;
    mHostInputs32[c] = host ? host + offset : nullptr;
  }
  for (int c = 0; c < OutputCount(); ++c) {
    float* host = HostChannel<float>(data.outputs, data.numOutputs, c);
    mHostOutputs32[c] = host ? host + offset : nullptr;
  }
  AttachHostInputs(InputCount(), mHostInputs32.data(), frames);
  AttachHostOutputs(mHostOutputs32.data());
  // The inputs' 64-bit copies stay as they are through processing: they are the dry signal.
  ProcessWithChanges(InputArray(), OutputArray(), frames, changes, changeCount);
  BlendBypass(InputArray(), OutputArray(), offset, frames);
  // Comes after the blend, so that the host receives the output with the bypass mixed in.
  ReplaceHostOutputs(frames);
}

void IPlugVST3::ProcessSlice64(const Vst3::ProcessData& data, int offset, int frames,
                               const IParameterChange* changes, int changeCount) noexcept {
  // Decided before processing, when the dry signal can still be saved. Without a running bypass or
  // a point in this call the copy and the blend are both skipped.
  const bool keepDry = BypassAudible() || mBypassPointCount > 0;
  for (int c = 0; c < InputCount(); ++c) {
    double* host = mInputBusActive ? HostChannel<double>(data.inputs, data.numInputs, c) : nullptr;
    mHostInputs64[c] = host ? host + offset : mSilence.data();
    // The host may hand the same arrays in and out: the dry signal is copied before processing.
    if (keepDry) std::copy(mHostInputs64[c], mHostInputs64[c] + frames, mDry[c]);
  }
  for (int c = 0; c < OutputCount(); ++c) {
    double* host = HostChannel<double>(data.outputs, data.numOutputs, c);
    // BusesUsable has checked the channel count, but a single channel pointer may still be null;
    // its output goes to a spare buffer.
    mHostOutputs64[c] = host ? host + offset : mDiscard.data();
  }
  LinkHostBuffers64(mHostInputs64.data(), mHostOutputs64.data());
  ProcessWithChanges(InputArray(), OutputArray(), frames, changes, changeCount);
  if (keepDry) BlendBypass(mDry.data(), OutputArray(), offset, frames);
}

// Fades between processed and dry signal, one frame at a time. Bypass points keep offsets counted
// from the start of the call, unlike the parameter changes, so the slice's own offset is passed
// in. The mix carries over between slices and calls, which lets a fade run across them.
void IPlugVST3::BlendBypass(double* const* dry, double** outputs, int offset, int frames) noexcept {
  int point = 0;
  // Points before this slice were taken by the slices before it.
  while (point < mBypassPointCount && mBypassPoints[point].offset < offset) ++point;
  if (!BypassAudible() && point == mBypassPointCount) return;
  const int channels = std::min(InputCount(), OutputCount());
  for (int i = 0; i < frames; ++i) {
    // A point at 600 in a slice that starts at 512 is taken at i = 88, before that frame is mixed.
    for (; point < mBypassPointCount && mBypassPoints[point].offset <= offset + i; ++point) {
      SetBypass(mBypassPoints[point].value);
    }
    if (mBypassMix < mBypassTarget) {
      // The limit makes the mix land on its target exactly instead of overshooting, so the
      // comparisons with 0.0 and 1.0 below are met. A step of 0.25 goes 0.25, 0.5, 0.75, 1.0.
      mBypassMix = std::min(mBypassTarget, mBypassMix + mBypassStep);
    } else if (mBypassMix > mBypassTarget) {
      mBypassMix = std::max(mBypassTarget, mBypassMix - mBypassStep);
    }
    if (mBypassMix <= 0.0) continue;
    // Fully bypassed, the input passes exactly as it came.
    for (int c = 0; c < channels; ++c) {
      // With a processed value of 0.2, a dry value of 0.6 and a mix of 0.25 the result is 0.2 +
      // 0.4 * 0.25 = 0.3.
      outputs[c][i] = mBypassMix >= 1.0 ? dry[c][i] : outputs[c][i] + (dry[c][i] - outputs[c][i]) * mBypassMix;
    }
  }
}
