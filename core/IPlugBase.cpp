/*
 * Holds the host-independent state of a plugin and moves audio and parameter values between a
 * host, the attached effect and the editor. The constructor parses the channel text into legal
 * pairs and builds the channel slots and pointer arrays; SetBlockSize later gives the slots their
 * scratch memory. A 32-bit call runs AttachHostInputs and AttachHostOutputs, then ProcessBlock,
 * then ReplaceHostOutputs or AccumulateHostOutputs, while a 64-bit call uses LinkHostBuffers64 and
 * needs no copying back. Parameter changes from the host and the editor are stored in the table
 * and then passed to the effect through ParameterChanged. Some methods take the plugin lock
 * themselves and nest, which relies on the lock being recursive.
 */
#include "core/IPlugBase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/IHostSample.h"
#include "core/ITextCopy.h"
#include "core/ITrace.h"

namespace {
// Absolute, not relative: near 20000 neighbouring floats are about 0.002 apart, so there only
// identical floats match.
constexpr float kStateTolerance = 1e-5f;

// With a block size of 512, 700 frames become 512 and -5 become 0. Before the first SetBlockSize
// the block size is 0, so every count becomes 0 and the still null scratch pointers are not
// written through.
int LimitFrames(int frames, int blockSize) noexcept { return std::clamp(frames, 0, blockSize); }

// Writes through the slot into the plugin's pointer array, so entry must already have been set by
// CreateChannels.
void PointAtScratch(IChannelSlot& channel) noexcept { *channel.entry = channel.scratch; }
}  // namespace

IPlugBase::IPlugBase(const IPlugIdentity& identity)
    : mUniqueId(identity.uniqueId), mMakerId(identity.makerId), mVersion(identity.version) {
  ITRACE("%s:%s", identity.effectName ? identity.effectName : "",
         ITraceTimeStamp(std::time(nullptr)).text);

  // A negative count becomes 0 here; cast directly to size_t it would turn into an enormous size.
  mParameters.resize(static_cast<std::size_t>(std::max(identity.parameterCount, 0)));
  mPresets.resize(static_cast<std::size_t>(std::max(identity.presetCount, 0)));
  for (IPresetSlot& slot : mPresets) {
    std::snprintf(slot.name, sizeof slot.name, "%s", "empty");
  }
  CopyText(mEffectName, identity.effectName);
  CopyText(mProductName, identity.productName);
  CopyText(mVendorName, identity.vendorName);
  ParseChannelText(identity.channels);
}

// Splits the text at spaces and keeps the pairs in order, while tracking the largest count on each
// side. For "1-1 2-2" it stores {1, 1} and {2, 2} and creates 2 inputs and 2 outputs. Null text
// gives no pairs and no channels; an empty text still gives one pair, {0, 0}.
void IPlugBase::ParseChannelText(const char* channels) {
  int inputs = 0;
  int outputs = 0;
  for (const char* text = channels; text;) {
    IChannelPair pair{0, 0};
    // A count that cannot be read stays 0.
    std::sscanf(text, "%d-%d", &pair.inputs, &pair.outputs);
    mChannelPairs.push_back(pair);
    inputs = std::max(inputs, static_cast<int>(pair.inputs));
    outputs = std::max(outputs, static_cast<int>(pair.outputs));
    text = std::strchr(text, ' ');
    if (text) ++text;
  }
  // The maxima are taken separately, so "1-2 2-1" creates 2 inputs and 2 outputs although 2-2 is
  // not a legal pair.
  CreateChannels(inputs, outputs);
}

void IPlugBase::CreateChannels(int inputs, int outputs) {
  mInputArray.assign(static_cast<std::size_t>(inputs), nullptr);
  mOutputArray.assign(static_cast<std::size_t>(outputs), nullptr);
  mInputChannels.resize(mInputArray.size());
  mOutputChannels.resize(mOutputArray.size());
  mInputSlice.assign(mInputArray.size(), nullptr);
  mOutputSlice.assign(mOutputArray.size(), nullptr);
  // Each slot keeps the address of its array element, so the pointer arrays must not be resized
  // afterwards without setting these addresses again.
  for (std::size_t i = 0; i < mInputArray.size(); ++i) mInputChannels[i].entry = &mInputArray[i];
  for (std::size_t i = 0; i < mOutputArray.size(); ++i) mOutputChannels[i].entry = &mOutputArray[i];
}

IPlugBase::~IPlugBase() {
  // The editor's controls refer back to the plugin, so it goes while everything else still exists.
  mEditor.reset();
  mEffect.reset();
  while (!mParameters.empty()) mParameters.pop_back();
  mPresets.clear();
  mInputChannels.clear();
  mOutputChannels.clear();
  mScratchMemory.reset();
  mChannelPairs.clear();
}

IParameter* IPlugBase::Parameter(int index) noexcept {
  if (index < 0 || index >= ParameterCount()) return nullptr;
  return &mParameters[static_cast<std::size_t>(index)];
}

const IParameter* IPlugBase::Parameter(int index) const noexcept {
  // Shares the bounds check of the non-const overload, which modifies nothing; the result becomes
  // const again on return.
  return const_cast<IPlugBase*>(this)->Parameter(index);
}

const IChannelSlot* IPlugBase::InputChannel(int index) const noexcept {
  if (index < 0 || index >= InputCount()) return nullptr;
  return &mInputChannels[static_cast<std::size_t>(index)];
}

const IChannelSlot* IPlugBase::OutputChannel(int index) const noexcept {
  if (index < 0 || index >= OutputCount()) return nullptr;
  return &mOutputChannels[static_cast<std::size_t>(index)];
}

IChannelPair IPlugBase::ChannelPair(int position) const noexcept {
  if (position < 0 || position >= ChannelPairCount()) return IChannelPair{0, 0};
  return mChannelPairs[static_cast<std::size_t>(position)];
}

IPresetSlot* IPlugBase::Preset(int index) noexcept {
  if (index < 0 || index >= PresetCount()) return nullptr;
  return &mPresets[static_cast<std::size_t>(index)];
}

const IPresetSlot* IPlugBase::Preset(int index) const noexcept {
  return const_cast<IPlugBase*>(this)->Preset(index);
}

bool IPlugBase::LegalIO(int inputs, int outputs) const {
  // Both counts must match within the same pair: with "1-1 2-2", 1 in and 2 out is illegal, while
  // 2 in with outputs -1 is legal.
  const bool legal = std::any_of(mChannelPairs.begin(), mChannelPairs.end(), [&](IChannelPair pair) {
    return pair.inputs == inputs && (outputs < 0 || pair.outputs == outputs);
  });
  ITRACE("%d:%d:%s", inputs, outputs, legal ? "legal" : "illegal");
  return legal;
}

void IPlugBase::ConnectInputs(int first, int count, bool connected) noexcept {
  // The sum is formed in 64 bits so that a huge count cannot overflow. A negative first still
  // counts towards the end: first -1 and count 3 give end 2, so channels 0 and 1 are marked.
  const int end = static_cast<int>(std::min<int64_t>(int64_t{first} + count, InputCount()));
  for (int i = std::max(first, 0); i < end; ++i) {
    IChannelSlot& channel = mInputChannels[static_cast<std::size_t>(i)];
    channel.connected = connected;
    if (!connected) {
      // The scratch buffer may still hold the last block converted from the host.
      std::fill_n(channel.scratch, mBlockSize, 0.0);
      PointAtScratch(channel);
    }
  }
}

void IPlugBase::ConnectOutputs(int first, int count, bool connected) noexcept {
  const int end = static_cast<int>(std::min<int64_t>(int64_t{first} + count, OutputCount()));
  for (int i = std::max(first, 0); i < end; ++i) {
    IChannelSlot& channel = mOutputChannels[static_cast<std::size_t>(i)];
    channel.connected = connected;
    // A newly connected output keeps its old entry until the next processing call supplies one.
    if (!connected) PointAtScratch(channel);
  }
}

// Goes through the virtual ParameterChanged, so an override sees each index too. The base version
// takes the lock once per index, which nests when the caller already holds it.
void IPlugBase::NotifyAllParametersChanged() {
  for (int i = 0; i < ParameterCount(); ++i) ParameterChanged(i);
}

// The steps of a parameter change, each written once; the callers put them in their own orders.

void IPlugBase::ShowOnEditor(int index, double value, IValueScale scale) {
  if (mEditor) mEditor->ShowParameterValue(index, value, scale == IValueScale::Normalised);
}

void IPlugBase::Store(IParameter& parameter, double value, IValueScale scale) noexcept {
  if (scale == IValueScale::Normalised) {
    parameter.AssignNormalised(value);
  } else {
    parameter.Assign(value);
  }
}

void IPlugBase::AttachEffect(std::unique_ptr<IPlugEffect> effect) noexcept {
  // A second effect replaces and destroys the first.
  if (effect) mEffect = std::move(effect);
}

double IPlugBase::TailSeconds() const { return mEffect ? mEffect->TailSeconds() : 0.0; }

bool IPlugBase::ApplyHostValue(int index, double value, IValueScale scale) {
  IParameter* parameter = Parameter(index);
  if (!parameter) return false;
  // The editor gets the value as the host gave it, before Store applies it to the parameter. The
  // scale goes along so that both read the number in the same units.
  ShowOnEditor(index, value, scale);
  Store(*parameter, value, scale);
  ParameterChanged(index);
  return true;
}

void IPlugBase::AttachHostInputs(int count, float** inputs, int frames) noexcept {
  frames = LimitFrames(frames, mBlockSize);
  // count limits channel indexes, not the number of connected channels. A null inputs array gives
  // 0 channels, leaving scratch buffers and entries untouched.
  const int channels = inputs ? std::min(count, InputCount()) : 0;
  float** next = inputs;
  for (int i = 0; i < channels; ++i) {
    IChannelSlot& channel = mInputChannels[static_cast<std::size_t>(i)];
    if (!channel.connected) continue;
    // The host array advances only for connected channels. With channels 0 and 2 connected and
    // count 3, inputs[0] feeds channel 0 and inputs[1] feeds channel 2.
    const float* source = *next++;
    double* scratch = channel.scratch;
    if (source) {
      std::copy_n(source, frames, scratch);
    } else {
      std::fill_n(scratch, frames, 0.0);
    }
    PointAtScratch(channel);
  }
}

void IPlugBase::AttachHostOutputs(float** outputs) noexcept {
  float** next = outputs;
  for (IChannelSlot& channel : mOutputChannels) {
    if (!channel.connected) continue;
    PointAtScratch(channel);
    // Set to null when there is no host array, so that a destination from an earlier call is not
    // written again.
    channel.hostDestination = next ? *next++ : nullptr;
  }
}

void IPlugBase::ReplaceHostOutputs(int frames) noexcept {
  frames = LimitFrames(frames, mBlockSize);
  for (IChannelSlot& channel : mOutputChannels) {
    if (!channel.connected || !channel.hostDestination) continue;
    // Reads through the entry that ProcessBlock was given, which AttachHostOutputs pointed at the
    // scratch buffer.
    const double* samples = *channel.entry;
    for (int k = 0; k < frames; ++k) channel.hostDestination[k] = ToHostSample(samples[k]);
  }
}

void IPlugBase::AccumulateHostOutputs(int frames) noexcept {
  frames = LimitFrames(frames, mBlockSize);
  for (IChannelSlot& channel : mOutputChannels) {
    if (!channel.connected || !channel.hostDestination) continue;
    const double* samples = *channel.entry;
    for (int k = 0; k < frames; ++k) {
      // Needs the host's existing samples in the destination, since the plugin's output is mixed
      // into them.
      channel.hostDestination[k] = AddToHostSample(channel.hostDestination[k], samples[k]);
    }
  }
}

// Consumes host pointers for connected channels only, in channel order. With a null array the
// entries on that side keep their previous pointers.
void IPlugBase::LinkHostBuffers64(double** inputs, double** outputs) noexcept {
  double** nextInput = inputs;
  for (IChannelSlot& channel : mInputChannels) {
    if (channel.connected && nextInput) *channel.entry = *nextInput++;
  }
  double** nextOutput = outputs;
  for (IChannelSlot& channel : mOutputChannels) {
    if (channel.connected && nextOutput) *channel.entry = *nextOutput++;
  }
}

bool IPlugBase::SetBlockSize(int frames) noexcept {
  // Comes before the range check, so asking for 0 succeeds while no block size has been set.
  if (frames == mBlockSize) return true;
  if (frames < 1 || frames > kMaxBlockSize) return false;

  // All channels share one block, had before the old one is given up, so a failure changes
  // nothing. calloc gives zero bits, which are 0.0 in IEEE 754.
  const std::size_t channels = mInputChannels.size() + mOutputChannels.size();
  std::unique_ptr<double[], IFreeDeleter> memory(
      static_cast<double*>(std::calloc(channels * static_cast<std::size_t>(frames), sizeof(double))));
  // calloc may return null for a size of zero, so null counts as a failure only when there are
  // channels.
  if (!memory && channels > 0) return false;

  // Hands out consecutive stretches, inputs first. With 2 inputs, 2 outputs and 512 frames the
  // block holds 2048 samples: input 1 starts at 512 and output 0 at 1024.
  double* scratch = memory.get();
  for (std::vector<IChannelSlot>* list : {&mInputChannels, &mOutputChannels}) {
    for (IChannelSlot& channel : *list) {
      channel.scratch = scratch;
      scratch += frames;
      // A connected channel's entry is set again by the next processing call.
      if (!channel.connected) PointAtScratch(channel);
    }
  }
  // Frees the old block, so it comes after the slots and the disconnected entries have moved to
  // the new one.
  mScratchMemory = std::move(memory);
  mBlockSize = frames;
  return true;
}

// ---- Virtual operations ----

void IPlugBase::RestartProcessing() {
  IPluginLockGuard hold(mLock);
  if (mEffect) mEffect->RestartProcessing();
}

void IPlugBase::ParameterChanged(int index) {
  IPluginLockGuard hold(mLock);
  if (mEffect) mEffect->ParameterChanged(index);
}

void IPlugBase::ProcessBlock(double** inputs, double** outputs, int frames) {
  // An effect is therefore not called for an empty block through this method.
  if (frames <= 0) return;
  if (mEffect) {
    mEffect->ProcessBlock(inputs, outputs, frames);
    return;
  }
  const auto bytes = static_cast<std::size_t>(frames) * sizeof(double);
  // With 1 input and 2 outputs, output 0 gets a copy of input 0 and output 1 gets silence.
  const int passed = std::min(InputCount(), OutputCount());
  for (int i = 0; i < OutputCount(); ++i) {
    // memmove: a 64-bit host may hand the same arrays as inputs and outputs.
    if (i < passed) {
      std::memmove(outputs[i], inputs[i], bytes);
    } else {
      std::memset(outputs[i], 0, bytes);
    }
  }
}

void IPlugBase::EditorOpened() {}

void IPlugBase::EditorClosing() {}

void IPlugBase::SpareHook() {}

// Taking the lock makes the call wait until another thread that holds it has let go.
void IPlugBase::ActivationChanged(bool) { IPluginLockGuard hold(mLock); }

// The base SendMidiToHost drops the message and returns false; the result is ignored here.
void IPlugBase::MidiReceived(const IMidiMessage& message) { SendMidiToHost(message); }

void IPlugBase::SysExReceived(const ISysExMessage&) {}

bool IPlugBase::NoteNameFor(int, char* name) {
  if (name) name[0] = '\0';
  return false;
}

bool IPlugBase::SerializeParams(IChunkBuffer& chunk) {
  IPluginLockGuard hold(mLock);
  // One allocation for the whole state, so a failure leaves the chunk as it was.
  const int start = chunk.Size();
  // Computed in 64 bits to avoid overflow: 10 parameters appended at size 16 need 96 bytes.
  if (!chunk.Reserve(int64_t{start} + int64_t{ParameterCount()} * int64_t{sizeof(double)})) {
    return false;
  }
  for (const IParameter& parameter : mParameters) chunk.PutDouble(parameter.Value());
  ITRACE("%d values, %d bytes", ParameterCount(), chunk.Size() - start);
  return true;
}

int IPlugBase::UnserializeParams(const IChunkBuffer& chunk, int position) {
  IPluginLockGuard hold(mLock);
  for (IParameter& parameter : mParameters) {
    // Tested before each read, so the parameter whose read fails is still assigned below, and the
    // loop stops at the one after it.
    if (position < 0) break;
    double value = 0.0;
    position = chunk.GetDouble(&value, position);
    parameter.Assign(value);
  }
  ITRACE("position %d", position);
  // Runs after the whole table is loaded, so the effect does not see a mixture of old and new
  // values. The lock is still held, keeping other threads out until the effect has caught up.
  NotifyAllParametersChanged();
  return position;
}

bool IPlugBase::StateMatches(const double* values, int start) {
  for (int i = 0; i < ParameterCount(); ++i) {
    const float current = static_cast<float>(mParameters[static_cast<std::size_t>(i)].Value());
    const float stored = static_cast<float>(values[start + i]);
    // Written as a negated less-than so that a NaN on either side counts as a mismatch.
    if (!(std::fabs(current - stored) < kStateTolerance)) return false;
  }
  return true;
}

void IPlugBase::EditorSizeAdopted() {}

bool IPlugBase::SpareQuery() { return false; }

void IPlugBase::HostIdentified() {}

void IPlugBase::ParameterContextMenu(int, int, int) {}

void IPlugBase::ApplyEditorValue(int index, double normalised) {
  IPluginLockGuard hold(mLock);
  IParameter* parameter = Parameter(index);
  if (!parameter) return;
  // Stored before it is reported, so the table already holds the new value if the report leads to
  // a read. The editor is not shown the value, as the edit came from there.
  Store(*parameter, normalised, IValueScale::Normalised);
  ReportParameterValue(index, normalised);
  ParameterChanged(index);
}

void IPlugBase::BeginParameterEdit(int) {}

void IPlugBase::ReportParameterValue(int, double) {}

void IPlugBase::EndParameterEdit(int) {}

void IPlugBase::RequestDisplayUpdate() {}

bool IPlugBase::HostRendersOffline() { return false; }

int IPlugBase::HostSamplePosition() { return 0; }

// Reads the record left by SetHostTransport, so between processing calls it answers with the last
// call's tempo.
double IPlugBase::HostTempo() { return mHostTransport.tempoValid ? mHostTransport.tempo : 0.0; }

void IPlugBase::HostTimeSignature(int*, int*) {}

void IPlugBase::ReadHostTime(IHostTime*) {}

IHostKind IPlugBase::HostKind() { return mHostKind; }

int IPlugBase::InterfaceKind() { return mInterfaceKind; }

void IPlugBase::AdoptEditorSize(int, int) {}

void IPlugBase::PrepareForHost() {}

void IPlugBase::AttachEditor(IEditorLink* editor) {
  if (!editor) return;
  IPluginLockGuard hold(mLock);
  for (int i = 0; i < ParameterCount(); ++i) {
    // Calls the new editor directly because ShowOnEditor would reach the one attached before, if
    // any.
    editor->ShowParameterValue(i, mParameters[static_cast<std::size_t>(i)].NormalisedValue(), true);
  }
  // Resetting to the pointer already owned would delete the editor and leave mEditor dangling. A
  // different editor destroys the previous one.
  if (editor != mEditor.get()) mEditor.reset(editor);
}

void IPlugBase::ChangeLatency(int samples) { mLatency = samples; }

bool IPlugBase::SendMidiToHost(const IMidiMessage&) { return false; }

bool IPlugBase::SendSysExToHost(const ISysExMessage&) { return false; }

// Takes no lock itself; the caller must hold it while the table is read. Unlike AttachEditor it
// sends own units, which ShowOnEditor flags as not normalised.
void IPlugBase::RefreshEditorValues() {
  for (int i = 0; i < ParameterCount(); ++i) {
    ShowOnEditor(i, mParameters[static_cast<std::size_t>(i)].Value(), IValueScale::OwnUnits);
  }
}

void IPlugBase::SpareNotice() {}

void IPlugBase::PresetListChanged() {}

bool IPlugBase::ChangeBlockSize(int frames) { return SetBlockSize(frames); }

bool IPlugBase::RequestEditorResize(int, int) { return false; }

void IPlugBase::RememberEditorScale(double scale) noexcept {
  mEditorScaleChoice = scale;
  mEditorScaleChosen = true;
}

void IPlugBase::RestoreEditorScale(double scale) {
  // Written so that a NaN fails the test.
  if (!(scale > 0.0) || !std::isfinite(scale)) return;
  // Recorded before the editor is told, because TakeRememberedScale passes no number. Infinity
  // would pass the greater-than-zero test, hence the separate isfinite check.
  RememberEditorScale(scale);
  if (mEditor) mEditor->TakeRememberedScale();
}
