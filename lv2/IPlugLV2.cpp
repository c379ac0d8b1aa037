/*
 * Adapts the effect to LV2. The callbacks for ports, processing and state find the object behind
 * the host's handle, take the plugin lock and pass the call to the matching method. Connecting a
 * port only stores its address; Activate and Run read the control values later. Run splits its
 * frames at tempo events, and ProcessStretch splits them again at the block size. State travels as
 * one binary chunk through a buffer that saving and restoring share, which the lock protects.
 */
#include "lv2/IPlugLV2.h"

#include <algorithm>
#include <cstring>

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>

#include "core/IEffectFactory.h"
#include "core/IStateBlob.h"
#include "lv2/ILV2Features.h"
#include "lv2/ILV2Uris.h"

namespace {

LV2_URID MapUri(const LV2_URID_Map* map, const char* uri) noexcept { return map ? map->map(map->handle, uri) : 0; }

// The host's largest run from the options it offers (buf-size's bounds), or the default when it
// gives none that the base can take.
int BlockSizeFrom(const LV2_Options_Option* options, const LV2_URID_Map* map) noexcept {
  // Option keys and types are mapped numbers, so without the map none can be recognised.
  if (!options || !map) return IPlugLV2::kDefaultBlockSize;
  const LV2_URID maximum = MapUri(map, LV2_BUF_SIZE__maxBlockLength);
  const LV2_URID intType = MapUri(map, LV2_ATOM__Int);
  for (const LV2_Options_Option* option = options; option->key != 0; ++option) {
    if (option->key != maximum || option->type != intType || option->size < sizeof(int32_t) || !option->value) continue;
    int32_t frames = 0;
    std::memcpy(&frames, option->value, sizeof frames);
    // A size out of range is passed over, not clipped, and the search goes on with the next
    // option.
    if (frames >= 1 && frames <= IPlugBase::kMaxBlockSize) return frames;
  }
  return IPlugLV2::kDefaultBlockSize;
}

// Lets port values be compared bit by bit: a NaN equals itself this way, so one left on a port is
// not reported as a change in every run.
uint32_t BitsOf(float value) noexcept {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

IPlugLV2* FromHandle(LV2_Handle instance) noexcept { return static_cast<IPlugLV2*>(instance); }

}  // namespace

// ---- Construction ----

std::unique_ptr<IPlugLV2> IPlugLV2::Create(double sampleRate, const LV2_Feature* const* features) noexcept {
  const auto* map = static_cast<const LV2_URID_Map*>(LV2FeatureData(features, LV2_URID__map));
  // A map without its function counts as no map, since MapUri would call through null. The plug-in
  // then runs with the default block size, without the host's tempo and without saved state.
  if (map && !map->map) map = nullptr;
  const auto* options = static_cast<const LV2_Options_Option*>(LV2FeatureData(features, LV2_OPTIONS__options));
  try {
    auto plug = std::make_unique<IPlugLV2>(EffectIdentity(), map, BlockSizeFrom(options, map));
    if (plug->BlockSize() == 0) return nullptr;
    plug->AttachEffect(CreateEffect(*plug));
    // Declared after plug, so an early return releases the lock before the object is destroyed.
    IPluginLockGuard hold(plug->Lock());
    if (!plug->FillPresets("Empty", plug->PresetCount())) return nullptr;
    // What a plug-in does when a host opens it in every format: the effect hears of every value.
    plug->NotifyAllParametersChanged();
    // The delay lines are made when the host activates the plug-in.
    plug->SetSampleRate(sampleRate);
    return plug;
  } catch (...) {
    // Construction has no failure path but running out of memory.
    return nullptr;
  }
}

IPlugLV2::IPlugLV2(const IPlugIdentity& identity, const LV2_URID_Map* map, int blockSize)
    : IPlugBase(identity),
      mChunkType(MapUri(map, LV2_ATOM__Chunk)),
      mStateKey(MapUri(map, lv2uri::kStateBlob)),
      mTimeReader(map),
      mControlPorts(static_cast<std::size_t>(ParameterCount()), nullptr),
      mTakenControlBits(static_cast<std::size_t>(ParameterCount()), 0),
      mControlTaken(static_cast<std::size_t>(ParameterCount()), false),
      mAudioInputs(static_cast<std::size_t>(InputCount()), nullptr),
      mAudioOutputs(static_cast<std::size_t>(OutputCount()), nullptr),
      mInputSlice(static_cast<std::size_t>(InputCount()), nullptr),
      mOutputSlice(static_cast<std::size_t>(OutputCount()), nullptr) {
  // At most one change per parameter is collected, so with this room reserved CollectPortChanges
  // does not allocate during Run.
  mChanges.reserve(static_cast<std::size_t>(ParameterCount()));
  ConnectInputs(0, InputCount(), true);
  ConnectOutputs(0, OutputCount(), true);
  // When memory runs out the buffers stay empty with block size 0, and Create gives up.
  SetBlockSize(blockSize);
}

IPlugLV2::~IPlugLV2() = default;

// ---- The descriptor ----

const LV2_Descriptor& IPlugLV2::Descriptor() noexcept {
  static const LV2_Descriptor descriptor{lv2uri::kPlugin, Instantiate, ConnectPortCallback, ActivateCallback,
                                         RunCallback, DeactivateCallback, CleanupCallback, ExtensionData};
  return descriptor;
}

LV2_Handle IPlugLV2::Instantiate(const LV2_Descriptor*, double sampleRate, const char*,
                                 const LV2_Feature* const* features) noexcept {
  // Ownership passes to the host until CleanupCallback deletes the object; null tells the host
  // that instantiation failed.
  return Create(sampleRate, features).release();
}

void IPlugLV2::ConnectPortCallback(LV2_Handle instance, uint32_t port, void* data) noexcept {
  IPlugLV2* plug = FromHandle(instance);
  if (!plug) return;
  IPluginLockGuard hold(plug->Lock());
  plug->ConnectPort(port, data);
}

void IPlugLV2::ActivateCallback(LV2_Handle instance) noexcept {
  IPlugLV2* plug = FromHandle(instance);
  if (!plug) return;
  IPluginLockGuard hold(plug->Lock());
  plug->Activate();
}

void IPlugLV2::RunCallback(LV2_Handle instance, uint32_t frames) noexcept {
  IPlugLV2* plug = FromHandle(instance);
  if (!plug) return;
  IPluginLockGuard hold(plug->Lock());
  plug->Run(frames);
}

void IPlugLV2::DeactivateCallback(LV2_Handle instance) noexcept {
  IPlugLV2* plug = FromHandle(instance);
  if (!plug) return;
  IPluginLockGuard hold(plug->Lock());
  plug->Deactivate();
}

void IPlugLV2::CleanupCallback(LV2_Handle instance) noexcept { delete FromHandle(instance); }

const void* IPlugLV2::ExtensionData(const char* uri) noexcept {
  static const LV2_State_Interface state{SaveCallback, RestoreCallback};
  return uri && std::strcmp(uri, LV2_STATE__interface) == 0 ? &state : nullptr;
}

LV2_State_Status IPlugLV2::SaveCallback(LV2_Handle instance, LV2_State_Store_Function store,
                                        LV2_State_Handle handle, uint32_t, const LV2_Feature* const*) noexcept {
  IPlugLV2* plug = FromHandle(instance);
  if (!plug || !store) return LV2_STATE_ERR_UNKNOWN;
  IPluginLockGuard hold(plug->Lock());
  return plug->SaveState(store, handle);
}

LV2_State_Status IPlugLV2::RestoreCallback(LV2_Handle instance, LV2_State_Retrieve_Function retrieve,
                                           LV2_State_Handle handle, uint32_t, const LV2_Feature* const*) noexcept {
  IPlugLV2* plug = FromHandle(instance);
  if (!plug || !retrieve) return LV2_STATE_ERR_UNKNOWN;
  IPluginLockGuard hold(plug->Lock());
  try {
    return plug->RestoreState(retrieve, handle);
  } catch (...) {
    // Only memory running out while the slots' names are read.
    return LV2_STATE_ERR_UNKNOWN;
  }
}

// ---- Ports and processing ----

void IPlugLV2::ConnectPort(uint32_t port, void* data) noexcept {
  const ILV2PortLayout ports = Ports();
  // Compared as unsigned before the cast, so a port number past the last one becomes -1, which
  // matches none of the ranges below and is ignored.
  const int index = port <= static_cast<uint32_t>(ports.TimePort()) ? static_cast<int>(port) : -1;
  if (ports.IsControl(index)) {
    mControlPorts[static_cast<std::size_t>(index)] = static_cast<const float*>(data);
  } else if (ports.IsAudioInput(index)) {
    mAudioInputs[static_cast<std::size_t>(index - ports.FirstAudioInput())] = static_cast<const float*>(data);
  } else if (ports.IsAudioOutput(index)) {
    mAudioOutputs[static_cast<std::size_t>(index - ports.FirstAudioOutput())] = static_cast<float*>(data);
  } else if (index == ports.TimePort()) {
    mTimePort = static_cast<const LV2_Atom_Sequence*>(data);
  }
}

// Fills mChanges with every connected port the first time it is read, later only with ports whose
// bits differ from the value last taken. A port that stays put therefore does not override a state
// restored since then; it counts again once the host moves it. Unconnected ports are left out, and
// their parameters stay as they are.
int IPlugLV2::CollectPortChanges() noexcept {
  mChanges.clear();
  for (std::size_t i = 0; i < mControlPorts.size(); ++i) {
    if (!mControlPorts[i]) continue;
    const float value = *mControlPorts[i];
    const uint32_t bits = BitsOf(value);
    if (mControlTaken[i] && mTakenControlBits[i] == bits) continue;
    mControlTaken[i] = true;
    mTakenControlBits[i] = bits;
    // The base limits the value to the range and keeps the previous one for a NaN.
    mChanges.push_back(IParameterChange{0, static_cast<int32_t>(i), value, IValueScale::OwnUnits});
  }
  return static_cast<int>(mChanges.size());
}

// The port values go in before processing restarts, so the effect starts from the host's settings.
// They are marked as taken by then, and the first Run does not send them again unless they move.
void IPlugLV2::Activate() {
  const int count = CollectPortChanges();
  for (int i = 0; i < count; ++i) ApplyHostValue(mChanges[i].index, mChanges[i].value, mChanges[i].scale);
  ActivationChanged(true);
  RestartProcessing();
}

void IPlugLV2::Deactivate() {
  ActivationChanged(false);
  RestartProcessing();
}

void IPlugLV2::Run(uint32_t frames) {
  const int total = static_cast<int>(std::min<uint32_t>(frames, INT32_MAX));
  int changeCount = CollectPortChanges();
  int done = 0;
  // The call is split where the host's tempo changes, each part with the transport as it stood.
  mTimeReader.ForEachTempo(mTimePort, total, [&](const ILV2TimeReader::TempoEvent& event) {
    // For 256 frames with a tempo event at 100, frames 0 to 99 run with the old transport and the
    // port changes, frames 100 to 255 with the new transport and no changes. An event at the
    // current position cuts nothing and only replaces the transport, so of two on one frame the
    // later counts.
    if (event.frame > done) {
      ProcessStretch(done, event.frame, changeCount);
      changeCount = 0;
      done = event.frame;
    }
    mTransport = IHostTransport{event.tempo, event.tempoValid};
  });
  ProcessStretch(done, total, changeCount);
}

void IPlugLV2::ProcessStretch(int start, int end, int changeCount) {
  SetHostTransport(mTransport);
  int at = start;
  // The body runs once even when start equals end, so port changes are still handed on in a call
  // of 0 frames. With a block size of 512, a stretch of 1200 frames goes through as 512, 512 and
  // 176.
  do {
    const int frames = std::min(end - at, BlockSize());
    for (std::size_t c = 0; c < mInputSlice.size(); ++c) {
      // An unconnected port must stay null in every slice; adding the offset would turn it into a
      // pointer that no longer tests as null.
      mInputSlice[c] = mAudioInputs[c] ? const_cast<float*>(mAudioInputs[c]) + at : nullptr;
    }
    for (std::size_t c = 0; c < mOutputSlice.size(); ++c) {
      mOutputSlice[c] = mAudioOutputs[c] ? mAudioOutputs[c] + at : nullptr;
    }
    // Inputs are converted into the channels' own buffers before any output is written, so a host
    // that hands the same buffer for an input and an output loses nothing.
    AttachHostInputs(InputCount(), mInputSlice.data(), frames);
    AttachHostOutputs(mOutputSlice.data());
    ProcessWithChanges(InputArray(), OutputArray(), frames, mChanges.data(), changeCount);
    ReplaceHostOutputs(frames);
    // The changes went with the first block and must not be applied again in the next.
    changeCount = 0;
    at += frames;
  } while (at < end);
}

// ---- State ----

LV2_State_Status IPlugLV2::SaveState(LV2_State_Store_Function store, LV2_State_Handle handle) {
  mStateChunk.Clear();
  if (mStateKey == 0 || mChunkType == 0) return LV2_STATE_ERR_NO_FEATURE;
  if (!IStateBlob().Write(*this, mStateChunk)) return LV2_STATE_ERR_UNKNOWN;
  // The flags promise that the bytes can be copied as they are and read on another machine, so the
  // blob must hold no pointers and not depend on native byte order.
  return store(handle, mStateKey, mStateChunk.Data(), static_cast<size_t>(mStateChunk.Size()), mChunkType,
               LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

LV2_State_Status IPlugLV2::RestoreState(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle) {
  size_t size = 0;
  uint32_t type = 0;
  uint32_t flags = 0;
  if (mStateKey == 0 || mChunkType == 0) return LV2_STATE_ERR_NO_FEATURE;
  const void* data = retrieve(handle, mStateKey, &size, &type, &flags);
  if (!data) return LV2_STATE_ERR_NO_PROPERTY;
  if (type != mChunkType) return LV2_STATE_ERR_BAD_TYPE;
  if (size > static_cast<size_t>(INT32_MAX)) return LV2_STATE_ERR_UNKNOWN;
  // The checks on key, presence, type and size come before this point, so a refusal there leaves
  // both the buffer and the parameters untouched.
  mStateChunk.Clear();
  if (!mStateChunk.PutBytes(data, static_cast<int>(size))) return LV2_STATE_ERR_UNKNOWN;
  return IStateBlob().Read(*this, mStateChunk) ? LV2_STATE_SUCCESS : LV2_STATE_ERR_UNKNOWN;
}
