/*
 * Adapts the plug-in base class to a VST 2 host by way of the AEffect record. The constructor
 * fills the record; its audio and parameter callbacks find the object through the record, take the
 * plug-in's lock and call members. Audio is cut into slices no longer than the block size, whose
 * channels are linked to the host's arrays before ProcessBlock runs. Requests to the host go the
 * other way through CallHost. Channel counts, latency and editor size are also held by the base or
 * the editor, so the methods that change them update the record too.
 */
#include "vst/IPlugVST.h"

#include <algorithm>
#include <climits>

#include "core/ITrace.h"
#include "vst/HostKindFromName.h"

namespace {

// Hosts that are told about stereo channels only.
bool HostWantsStereoOnly(IHostKind kind) noexcept {
  return kind == IHostKind::Forte || kind == IHostKind::Audition || kind == IHostKind::Orion ||
         kind == IHostKind::SawStudio;
}

// Layouts beyond stereo get no speaker names of their own: six channels are user-defined, and only
// the channel count tells them from eight.
VstInt32 ArrangementTypeFor(int channels) noexcept {
  switch (channels) {
    case 0: return kSpeakerArrEmpty;
    case 1: return kSpeakerArrMono;
    case 2: return kSpeakerArrStereo;
    default: return kSpeakerArrUserDefined;
  }
}

void DescribeArrangement(VstSpeakerArrangement& arrangement, int channels) noexcept {
  arrangement = VstSpeakerArrangement{};
  arrangement.type = ArrangementTypeFor(channels);
  arrangement.numChannels = channels;
}

// The record's version: major * 10000 + minor * 100 + patch of a version packed major << 16 |
// minor << 8 | patch.
VstInt32 DecimalVersion(int32_t packed) noexcept {
  // 0x00010203 becomes 10203, that is 1.2.3. Minor and patch have two decimal digits each, so
  // values above 99 would run into the next part.
  return (packed >> 16) * 10000 + ((packed >> 8) & 0xFF) * 100 + (packed & 0xFF);
}

struct VersionParts {
  int majorPart, minorPart, patchPart;
};

// A host's vendor version is decimal, 2400 for 0.24.0; hosts give it as a 32-bit number. A
// negative answer is no version at all.
VersionParts SplitDecimalVersion(VstIntPtr answer) noexcept {
  // Narrowed first, so that a 32-bit -1 which arrives as 0xFFFFFFFF in a 64-bit answer is still
  // seen as negative.
  const auto version = static_cast<int32_t>(answer);
  if (version < 0) return {0, 0, 0};
  return {version / 10000, (version % 10000) / 100, version % 100};
}

// Packed like the plug-in's own version: major << 16 | minor << 8 | patch.
int32_t PackVersion(const VersionParts& parts) noexcept {
  // Computed in 64 bits because a decimal version can have a major part above 32767, and that
  // times 65536 overflows an int. Version 0.24.0 packs to 24 * 256 = 6144.
  return static_cast<int32_t>(int64_t{parts.majorPart} * 65536 + int64_t{parts.minorPart} * 256 + parts.patchPart);
}

// The editor's area as the host reads it: top 0, left 0, bottom its height, right its width.
ERect EditRectFor(const IEditorLink& editor) noexcept {
  return ERect{0, 0, static_cast<VstInt16>(editor.Height()), static_cast<VstInt16>(editor.Width())};
}

// The block size in force after construction.
constexpr int kStandardBlockSize = 1024;
// The fields that ReadHostTime asks for. An answer with none of these flags set counts as no
// answer.
constexpr VstInt32 kHostTimeMask =
    kVstPpqPosValid | kVstTempoValid | kVstBarsValid | kVstCyclePosValid | kVstTimeSigValid;

}  // namespace

IPlugVST::IPlugVST(audioMasterCallback host, const IPlugIdentity& identity)
    : IPlugBase(identity), mHost(host) {
  mEffect.magic = kEffectMagic;
  mEffect.dispatcher = VSTDispatcher;
  mEffect.process = VSTProcess;
  mEffect.setParameter = VSTSetParameter;
  mEffect.getParameter = VSTGetParameter;
  mEffect.numPrograms = PresetCount();
  mEffect.numParams = ParameterCount();
  mEffect.numInputs = InputCount();
  mEffect.numOutputs = OutputCount();
  mEffect.flags = effFlagsCanReplacing | effFlagsCanDoubleReplacing;
  if (LegalIO(1, -1)) mEffect.flags |= effFlagsCanMono;
  mEffect.initialDelay = Latency();
  mEffect.ioRatio = 1.0f;
  // The way back from the record to this object: FromEffect casts the pointer to IPlugVST, so it
  // must hold exactly that type.
  mEffect.object = this;
  mEffect.uniqueID = UniqueId();
  // The record wants the decimal form, while the base keeps its version packed in bytes.
  mEffect.version = DecimalVersion(Version());
  mEffect.processReplacing = VSTProcessReplacing;
  mEffect.processDoubleReplacing = VSTProcessDoubleReplacing;

  DescribeArrangement(mInputArrangement, InputCount());
  DescribeArrangement(mOutputArrangement, OutputCount());
  ConnectInputs(0, InputCount(), true);
  ConnectOutputs(0, OutputCount(), true);
  // When memory runs out the buffers stay empty with block size 0, and processing does nothing.
  if (BlockSize() != kStandardBlockSize) SetBlockSize(kStandardBlockSize);

  // Sized here for every channel, so that audio calls only overwrite the pointers and need not
  // allocate.
  mInputSlice.resize(InputCount());
  mOutputSlice.resize(OutputCount());
  mInputSlice64.resize(InputCount());
  mOutputSlice64.resize(OutputCount());
}

IPlugVST::~IPlugVST() = default;

IPlugVST* IPlugVST::FromEffect(AEffect* effect) noexcept {
  return effect ? static_cast<IPlugVST*>(effect->object) : nullptr;
}

// ---- The record's audio and parameter callbacks ----

void IPlugVST::VSTProcess(AEffect* effect, float** inputs, float** outputs, VstInt32 frames) noexcept {
  // By the VST 2 interface this older call adds to what the output arrays already hold, while
  // processReplacing overwrites it.
  ProcessFloatsFor(effect, inputs, outputs, frames, HostOutputMode::Accumulate);
}

void IPlugVST::VSTProcessReplacing(AEffect* effect, float** inputs, float** outputs,
                                   VstInt32 frames) noexcept {
  ProcessFloatsFor(effect, inputs, outputs, frames, HostOutputMode::Replace);
}

void IPlugVST::ProcessFloatsFor(AEffect* effect, float** inputs, float** outputs, VstInt32 frames,
                                HostOutputMode mode) noexcept {
  IPlugVST* plug = FromEffect(effect);
  if (!plug) return;
  // Held for the whole call, so a parameter change through the record waits until the block is
  // done.
  IPluginLockGuard hold(plug->Lock());
  plug->ProcessHostFloats(inputs, outputs, frames, mode);
}

void IPlugVST::VSTProcessDoubleReplacing(AEffect* effect, double** inputs, double** outputs,
                                         VstInt32 frames) noexcept {
  IPlugVST* plug = FromEffect(effect);
  if (!plug) return;
  IPluginLockGuard hold(plug->Lock());
  plug->ProcessHostDoubles(inputs, outputs, frames);
}

void IPlugVST::VSTSetParameter(AEffect* effect, VstInt32 index, float value) noexcept {
  IPlugVST* plug = FromEffect(effect);
  if (!plug) return;
  IPluginLockGuard hold(plug->Lock());
  plug->ApplyHostValue(index, value, IValueScale::Normalised);
}

float IPlugVST::VSTGetParameter(AEffect* effect, VstInt32 index) noexcept {
  IPlugVST* plug = FromEffect(effect);
  if (!plug) return 0.f;
  IPluginLockGuard hold(plug->Lock());
  const IParameter* parameter = plug->Parameter(index);
  // An index without a parameter reads as 0.
  return parameter ? static_cast<float>(parameter->NormalisedValue()) : 0.f;
}

// ---- Processing ----

int IPlugVST::ConnectedInputCount() const noexcept {
  int count = 0;
  for (int i = 0; i < InputCount(); ++i) count += InputChannel(i)->connected ? 1 : 0;
  return count;
}

int IPlugVST::ConnectedOutputCount() const noexcept {
  int count = 0;
  for (int i = 0; i < OutputCount(); ++i) count += OutputChannel(i)->connected ? 1 : 0;
  return count;
}

// The host hands one array to each connected channel, in order; a missing one means nothing can
// be processed.
template <typename Sample>
bool IPlugVST::HostArraysPresent(Sample* const* inputs, Sample* const* outputs) const noexcept {
  const auto present = [](Sample* const* arrays, int count) {
    // With no connected channels the array table is not looked at, so a plug-in without inputs
    // runs even when the host passes null for them.
    if (count == 0) return true;
    return arrays && std::all_of(arrays, arrays + count, [](const Sample* array) { return array != nullptr; });
  };
  return present(inputs, ConnectedInputCount()) && present(outputs, ConnectedOutputCount());
}

namespace {

// Points each slice array at the host's arrays from `offset` on.
template <typename Sample>
void PointIntoHostArrays(std::vector<Sample*>& slice, Sample** host, int count, int offset) {
  for (int i = 0; i < count; ++i) slice[i] = host[i] + offset;
}

}  // namespace

// Walks through the host's frames in steps of at most one block. For each step it points the slice
// vectors at the current position and calls processSlice with the step's length. With a block size
// of 1024, 2500 frames become slices of 1024, 1024 and 452.
template <typename Sample, typename ProcessSlice>
void IPlugVST::ForEachHostSlice(Sample** inputs, Sample** outputs, int frames,
                                std::vector<Sample*>& inputSlice, std::vector<Sample*>& outputSlice,
                                ProcessSlice&& processSlice) {
  // Asked in every audio call, before the checks, so a call without frames makes the request too.
  if (DoesMidi()) CallHost(audioMasterWantMidi);
  // A block size of 0 would give slices of no length, and the loop below would not end.
  if (frames <= 0 || BlockSize() <= 0) return;
  // Has to come before the slices are set, which add an offset to each of the host's pointers.
  if (!HostArraysPresent(inputs, outputs)) return;
  const int connectedInputs = ConnectedInputCount();
  const int connectedOutputs = ConnectedOutputCount();
  for (int done = 0; done < frames;) {
    const int slice = std::min(BlockSize(), frames - done);
    PointIntoHostArrays(inputSlice, inputs, connectedInputs, done);
    PointIntoHostArrays(outputSlice, outputs, connectedOutputs, done);
    processSlice(slice);
    done += slice;
  }
}

void IPlugVST::ProcessHostFloats(float** inputs, float** outputs, int frames, HostOutputMode mode) {
  ForEachHostSlice(inputs, outputs, frames, mInputSlice, mOutputSlice, [this, mode](int slice) {
    // Attached anew for every slice, because the pointers have moved on since the one before.
    AttachHostInputs(InputCount(), mInputSlice.data(), slice);
    AttachHostOutputs(mOutputSlice.data());
    ProcessBlock(InputArray(), OutputArray(), slice);
    if (mode == HostOutputMode::Replace) {
      ReplaceHostOutputs(slice);
    } else {
      AccumulateHostOutputs(slice);
    }
  });
}

// Connected channels use the host's arrays directly; the disconnected ones still use their
// block-size buffers, hence the slices here too.
void IPlugVST::ProcessHostDoubles(double** inputs, double** outputs, int frames) {
  ForEachHostSlice(inputs, outputs, frames, mInputSlice64, mOutputSlice64, [this](int slice) {
    LinkHostBuffers64(mInputSlice64.data(), mOutputSlice64.data());
    ProcessBlock(InputArray(), OutputArray(), slice);
  });
}

// ---- Calls into the host ----

VstIntPtr IPlugVST::CallHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  // Without a callback the answer is 0, which the callers below read as a refusal or as missing
  // information.
  return mHost ? mHost(&mEffect, opcode, index, value, ptr, opt) : 0;
}

const VstTimeInfo* IPlugVST::HostTimeInfo(VstInt32 mask) {
  // The answer is an address in the host's memory, and 0 becomes null. Callers read the record at
  // once and do not keep the pointer.
  return reinterpret_cast<const VstTimeInfo*>(CallHost(audioMasterGetTime, 0, mask));
}

void IPlugVST::BeginParameterEdit(int index) { CallHost(audioMasterBeginEdit, index); }

void IPlugVST::ReportParameterValue(int index, double normalised) {
  CallHost(audioMasterAutomate, index, 0, nullptr, static_cast<float>(normalised));
}

void IPlugVST::EndParameterEdit(int index) { CallHost(audioMasterEndEdit, index); }

void IPlugVST::RequestDisplayUpdate() { CallHost(audioMasterUpdateDisplay); }

bool IPlugVST::HostRendersOffline() {
  return CallHost(audioMasterGetCurrentProcessLevel) == kVstProcessLevelOffline;
}

int IPlugVST::HostSamplePosition() {
  const VstTimeInfo* info = HostTimeInfo(0);
  // The negated comparison also catches NaN, which a test for less than zero would let through to
  // the cast.
  if (!info || !(info->samplePos >= 0.0)) return 0;
  // A transport past 2^31 samples (half a day at 48 kHz) does not fit the result: it stays at the
  // largest position rather than wrapping.
  const double rounded = info->samplePos + 0.5;
  // The half added above makes the cast round to the nearest sample: 99.6 becomes 100.
  return rounded < static_cast<double>(INT_MAX) ? static_cast<int>(rounded) : INT_MAX;
}

void IPlugVST::ApplyEditorValue(int index, double normalised) {
  // The base class is named because the bare name would find this method again and recurse.
  IPlugBase::ApplyEditorValue(index, static_cast<float>(normalised));
}

double IPlugVST::HostTempo() {
  if (!mHost) return 0.0;
  const VstTimeInfo* info = HostTimeInfo(kVstTempoValid);
  // 0 stands for an unknown tempo. The flag is checked because a host may return the record
  // without having filled in this field.
  if (!info || !(info->flags & kVstTempoValid) || !(info->tempo >= 0.0)) return 0.0;
  return info->tempo;
}

void IPlugVST::HostTimeSignature(int* numerator, int* denominator) {
  if (!numerator || !denominator) return;
  *numerator = 0;
  *denominator = 0;
  // Both results are already 0 at this point, so each early return below reports an unknown
  // signature as 0/0.
  const VstTimeInfo* info = HostTimeInfo(kVstTimeSigValid);
  if (!info || !(info->flags & kVstTimeSigValid)) return;
  if (info->timeSigNumerator < 0 || info->timeSigDenominator < 0) return;
  *numerator = info->timeSigNumerator;
  *denominator = info->timeSigDenominator;
}

void IPlugVST::ReadHostTime(IHostTime* time) {
  if (!time) return;
  const VstTimeInfo* info = HostTimeInfo(kHostTimeMask);
  if (!info || !(info->flags & kHostTimeMask)) return;
  const VstInt32 flags = info->flags;
  // The sample position has no validity flag in the mask, so it is taken whenever one of the
  // requested fields is valid.
  time->samplePosition = info->samplePos;
  // From here on a field is overwritten only when the host marks it valid and its value is
  // plausible. Otherwise the caller's value stays, so the caller should fill the record with
  // defaults first.
  if ((flags & kVstPpqPosValid) && info->ppqPos >= 0.0) time->ppqPosition = info->ppqPos;
  if ((flags & kVstTempoValid) && info->tempo > 0.0) time->tempo = info->tempo;
  if ((flags & kVstBarsValid) && info->barStartPos >= 0.0) time->lastBarStart = info->barStartPos;
  // Both ends of the loop are taken together or not at all, so an old start is not paired with a
  // new end.
  if ((flags & kVstCyclePosValid) && info->cycleStartPos >= 0.0 && info->cycleEndPos >= 0.0) {
    time->cycleStart = info->cycleStartPos;
    time->cycleEnd = info->cycleEndPos;
  }
  if ((flags & kVstTimeSigValid) && info->timeSigNumerator > 0 && info->timeSigDenominator > 0) {
    time->numerator = info->timeSigNumerator;
    time->denominator = info->timeSigDenominator;
  }
  // These bits describe the transport's state and not a field's validity, so they are not part of
  // the requested mask.
  time->transportRunning = (flags & kVstTransportPlaying) != 0;
  time->loopActive = (flags & kVstTransportCycleActive) != 0;
}

bool IPlugVST::SendMidiToHost(const IMidiMessage& message) {
  VstMidiEvent event{};
  event.type = kVstMidiType;
  event.byteSize = sizeof(VstMidiEvent);
  event.deltaFrames = message.frameOffset;
  event.midiData[0] = static_cast<char>(message.status);
  event.midiData[1] = static_cast<char>(message.data1);
  event.midiData[2] = static_cast<char>(message.data2);
  VstEvents events{};
  events.numEvents = 1;
  // The list holds pointers to the general event type, and the type field tells the host which
  // record it really is. Event and list live on the stack and are gone once this method returns.
  events.events[0] = reinterpret_cast<VstEvent*>(&event);
  // Only an answer of 1 counts as delivered; a missing callback gives false.
  return CallHost(audioMasterProcessEvents, 0, 0, &events) == 1;
}

bool IPlugVST::SendSysExToHost(const ISysExMessage& message) {
  VstMidiSysexEvent event{};
  event.type = kVstSysExType;
  // The record's own size: 32 bytes on 32-bit builds, 48 on 64-bit ones.
  event.byteSize = sizeof(VstMidiSysexEvent);
  event.deltaFrames = message.frameOffset;
  event.dumpBytes = message.size;
  // The record's pointer is not const, hence the cast. The bytes are not copied, so the message's
  // data must stay in place until the host has answered.
  event.sysexDump = const_cast<char*>(reinterpret_cast<const char*>(message.data));
  VstEvents events{};
  events.numEvents = 1;
  events.events[0] = reinterpret_cast<VstEvent*>(&event);
  return CallHost(audioMasterProcessEvents, 0, 0, &events) == 1;
}

// ---- Host identification ----

IHostKind IPlugVST::HostKind() {
  // The host is asked only once. The result is stored even when the name is not recognised, so an
  // unknown host is not asked again either.
  if (StoredHostKind() != IHostKind::NotIdentified) return StoredHostKind();
  // Zeroed, so that a host which does not answer leaves an empty name.
  char product[256] = {};
  CallHost(audioMasterGetProductString, 0, 0, product);
  // Ends the text even when the host has filled the whole buffer.
  product[sizeof product - 1] = '\0';
  VersionParts version{0, 0, 0};
  // Without a product name the version is not asked for and stays 0.0.0.
  if (product[0] != '\0') version = SplitDecimalVersion(CallHost(audioMasterGetVendorVersion));
  const IHostKind kind = HostKindFromName(product);
  SetHostKind(kind);
  SetHostVersion(PackVersion(version));
  ITRACE("v%d.%d.%d", version.majorPart, version.minorPart, version.patchPart);
  return kind;
}

void IPlugVST::PrepareForHost() {
  if (mHostPrepared) return;
  // Set before the work starts, so that a call which comes back in through the host meanwhile
  // returns at once.
  mHostPrepared = true;
  if (HostWantsStereoOnly(HostKind())) {
    if (InputCount() > 2) ConnectInputs(2, InputCount() - 2, false);
    if (OutputCount() > 2) ConnectOutputs(2, OutputCount() - 2, true);
  }
  PublishChannelCounts();
  HostIdentified();
}

void IPlugVST::PublishChannelCounts() noexcept {
  // The record and the speaker arrangement both state the channel count, and they are written
  // together so that the host cannot read two different numbers.
  mEffect.numInputs = mInputArrangement.numChannels = InputCount();
  mEffect.numOutputs = mOutputArrangement.numChannels = OutputCount();
}

// ---- Editor and latency ----

void IPlugVST::AdoptEditorSize(int, int) {
  // The arguments are ignored: the editor itself is asked for its current size.
  IEditorLink* editor = Editor();
  if (!editor) return;
  mEditRect = EditRectFor(*editor);
  // The host is asked only while the editor is open and its size differs from the one last noted
  // for the window, which avoids requests for a size the window already has.
  if (mEditorOpen && mHostWindow.Differs(editor->Width(), editor->Height()))
    RequestEditorResize(editor->Width(), editor->Height());
  EditorSizeAdopted();
}

bool IPlugVST::RequestEditorResize(int width, int height) {
  // The size is noted only when the host agrees. After a refusal the old one stays, so the next
  // AdoptEditorSize can ask again.
  if (CallHost(audioMasterSizeWindow, width, height) != 1) return false;
  mHostWindow.Take(width, height);
  return true;
}

void IPlugVST::AttachEditor(IEditorLink* editor) {
  // The base must take the editor first, because WindowedEditor reads it back from there.
  IPlugBase::AttachEditor(editor);
  IEditorLink* attached = WindowedEditor();
  if (!attached) return;
  // Hosts look at this flag to decide whether to offer an editor, so one that opens no windows
  // leaves it unset.
  mEffect.flags |= effFlagsHasEditor;
  mEditRect = EditRectFor(*attached);
}

IEditorLink* IPlugVST::WindowedEditor() noexcept {
  IEditorLink* editor = Editor();
  return editor && editor->OpensWindows() ? editor : nullptr;
}

void IPlugVST::ChangeLatency(int samples) {
  IPlugBase::ChangeLatency(samples);
  // The host reads the latency from the record, not from the base, so both have to change
  // together.
  mEffect.initialDelay = samples;
}
