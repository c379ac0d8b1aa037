// The dispatcher: every host request that is not audio or a single parameter value.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/IChunkFormat.h"
#include "core/ITextCopy.h"
#include "core/ITrace.h"
#include "vst/IPlugVST.h"
#include "vst/VstTextBounds.h"

namespace {

// Holds the plugin lock for one dispatcher call. effClose lets it go before the object, which
// contains the lock, is destroyed.
class DispatchLock {
public:
  explicit DispatchLock(IPluginLock& lock) noexcept : mLock(&lock) { mLock->Enter(); }
  ~DispatchLock() { Release(); }
  DispatchLock(const DispatchLock&) = delete;
  DispatchLock& operator=(const DispatchLock&) = delete;

  void Release() noexcept {
    if (mLock) mLock->Leave();
    mLock = nullptr;
  }

private:
  IPluginLock* mLock;
};

// The answer to the capability questions of one host's extensions. It travels zero-extended in
// the pointer-sized result: hosts that compare the full value would not know the sign-extended one.
constexpr VstIntPtr kExtensionAnswer = static_cast<VstIntPtr>(std::uint32_t{0xBEEF0000u});
// The answer to the vendor-specific requests that are understood.
constexpr VstIntPtr kVendorAnswer = 0xBEEF;
// The vendor-specific request asking whether a parameter is stepped.
constexpr VstInt32 kVendorIsStepped = 8;
// The vendor-specific request that gives the editor the host's content scale (in opt): index
// 'PreS', value 'AeCs'.
constexpr VstInt32 kVendorScaleIndex = 0x50726553;
constexpr VstIntPtr kVendorScaleValue = 0x41654373;

// The sample rates a host may set; anything else (zero, negative, NaN, absurd) keeps the rate in use.
constexpr double kMinSampleRate = 1000.0;
constexpr double kMaxSampleRate = 768000.0;

// The most that is read of a text the host hands in: the longest field such a text can fill, a
// preset name (255 bytes and the zero). A careless host's text need not end within any length the
// plug-in could know, so it is copied, cut to this, before anything reads it.
constexpr std::size_t kHostTextBytes = 256;

// A host's text, read no further than kHostTextBytes - 1 bytes. Null stays null: some requests
// answer differently without a text.
class BoundedHostText {
public:
  explicit BoundedHostText(const void* text) noexcept : mGiven(text != nullptr) {
    if (mGiven) CopyText(mText, static_cast<const char*>(text));
  }
  const char* Text() const noexcept { return mGiven ? mText : nullptr; }

private:
  char mText[kHostTextBytes];
  bool mGiven;
};

// A pointer-sized value as an index, or -1 when it does not fit one.
int IndexFrom(VstIntPtr value) noexcept {
  return value >= 0 && value <= INT32_MAX ? static_cast<int>(value) : -1;
}

// Effect, vendor and product names: 1 when copied, 0 without a buffer.
VstIntPtr CopyIdentityText(const char* name, char* text) noexcept {
  if (!text) return 0;
  CopyText(text, kIdentityTextBytes, name);
  return 1;
}

bool SameText(const char* text, const char* known) noexcept { return std::strcmp(text, known) == 0; }

}  // namespace

VstIntPtr IPlugVST::VSTDispatcher(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                  void* ptr, float opt) noexcept {
  IPlugVST* plug = FromEffect(effect);
  if (!plug) return 0;
  // The editor's idle work takes the plugin lock only for the edits it makes: the audio never waits
  // for the window system while the editor is served.
  if (opcode == effEditIdle) return plug->EditIdle();
  DispatchLock hold(plug->Lock());
  if (opcode == effClose) {
    hold.Release();
    delete plug;
    return 0;
  }
  if (opcode == effCanDo && ptr) ITRACE("VSTCanDo(%s)", BoundedHostText(ptr).Text());
  try {
    return plug->Dispatch(opcode, index, value, ptr, opt);
  } catch (...) {
    // Only running out of memory can throw here; the request is refused.
    return 0;
  }
}

VstIntPtr IPlugVST::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  char* text = static_cast<char*>(ptr);
  switch (opcode) {
    case effOpen: return Open();
    case effSetProgram: return SetProgram(value);
    case effGetProgram: return CurrentPresetIndex();
    case effSetProgramName: return SetProgramName(BoundedHostText(ptr).Text());
    case effGetProgramName: return CopyProgramName(text);
    case effGetParamLabel: return CopyParameterLabel(index, text);
    case effGetParamDisplay: return CopyParameterDisplay(index, text);
    case effGetParamName: return CopyParameterName(index, text);
    case effSetSampleRate: return SetSampleRateFromHost(opt);
    case effSetBlockSize: return SetBlockSizeFromHost(value);
    case effMainsChanged: return MainsChanged(value);
    case effEditGetRect: return EditGetRect(ptr);
    case effEditOpen: return EditOpen(ptr);
    case effEditClose: return EditClose();
    case effIdentify: return kEffectIdentity;
    case effGetChunk: return GetChunk(index, ptr);
    case effSetChunk: return SetChunk(index, value, ptr);
    case effProcessEvents: return ProcessEvents(static_cast<const VstEvents*>(ptr));
    case effCanBeAutomated: return 1;
    case effString2Parameter: return String2Parameter(index, BoundedHostText(ptr).Text());
    case effGetProgramNameIndexed: return CopyProgramNameIndexed(index, text);
    case effGetInputProperties:
      return PinProperties(index, InputCount(), "Input %d", static_cast<VstPinProperties*>(ptr));
    case effGetOutputProperties:
      return PinProperties(index, OutputCount(), "Output %d", static_cast<VstPinProperties*>(ptr));
    case effGetPlugCategory: return IsInstrument() ? kPlugCategSynth : kPlugCategEffect;
    case effSetSpeakerArrangement:
      return SetSpeakerArrangement(reinterpret_cast<const VstSpeakerArrangement*>(value),
                                   static_cast<const VstSpeakerArrangement*>(ptr));
    case effGetEffectName: return CopyIdentityText(EffectName(), text);
    case effGetVendorString: return CopyIdentityText(VendorName(), text);
    case effGetProductString: return CopyIdentityText(ProductName(), text);
    case effGetVendorVersion: return mEffect.version;
    case effVendorSpecific: return VendorSpecific(index, value, ptr, opt);
    case effCanDo: return CanDo(BoundedHostText(ptr).Text());
    case effGetTailSize: return TailSize();
    case effGetVstVersion: return kVstVersion;
    case effGetMidiKeyName: return MidiKeyNameFor(static_cast<MidiKeyName*>(ptr));
    case effGetSpeakerArrangement:
      return GetSpeakerArrangement(reinterpret_cast<VstSpeakerArrangement**>(value),
                                   static_cast<VstSpeakerArrangement**>(ptr));
    default:
      // Deprecated, offline, MIDI-program, editor-key and every unknown request: nothing to do.
      return 0;
  }
}

VstIntPtr IPlugVST::Open() {
  PrepareForHost();
  NotifyAllParametersChanged();
  return 0;
}

// ---- Programs ----

VstIntPtr IPlugVST::SetProgram(VstIntPtr index) {
  // Without state chunks the host keeps no copy of the current values: they go into their slot.
  if (!UsesStateChunks()) ModifyCurrentPreset(nullptr);
  LoadPreset(IndexFrom(index));
  return 0;
}

VstIntPtr IPlugVST::SetProgramName(const char* name) {
  if (!name) return 0;
  ModifyCurrentPreset(name);
  PresetListChanged();
  return 0;
}

VstIntPtr IPlugVST::CopyProgramName(char* text) {
  if (text) CopyText(text, kProgramNameBytes, PresetName(CurrentPresetIndex()));
  return 0;
}

VstIntPtr IPlugVST::CopyProgramNameIndexed(VstInt32 index, char* text) {
  if (!text) return 0;
  const char* name = PresetName(index);
  CopyText(text, kProgramNameBytes, name);
  return name[0] != '\0' ? 1 : 0;
}

// ---- Parameter texts ----

VstIntPtr IPlugVST::CopyParameterLabel(int index, char* text) {
  const IParameter* parameter = Parameter(index);
  if (parameter && text) CopyText(text, kParameterTextBytes, parameter->UnitLabel());
  return 0;
}

VstIntPtr IPlugVST::CopyParameterDisplay(int index, char* text) {
  const IParameter* parameter = Parameter(index);
  if (!parameter || !text) return 0;
  char display[IParameter::kFormatSize];
  parameter->FormatCurrent(display);
  CopyText(text, kParameterTextBytes, display);
  return 0;
}

VstIntPtr IPlugVST::CopyParameterName(int index, char* text) {
  const IParameter* parameter = Parameter(index);
  if (parameter && text) CopyText(text, kParameterTextBytes, parameter->Name());
  return 0;
}

VstIntPtr IPlugVST::String2Parameter(int index, const char* text) {
  IParameter* parameter = Parameter(index);
  if (!parameter) return 0;
  if (!text) return 1;  // the host asks whether texts can be converted at all
  double value = 0.0;
  if (!parameter->ValueFromText(text, &value)) return 0;
  ApplyHostValue(index, value, IValueScale::OwnUnits);
  return 1;
}

// ---- Processing set-up ----

VstIntPtr IPlugVST::SetSampleRateFromHost(float rate) {
  if (rate >= kMinSampleRate && rate <= kMaxSampleRate) SetSampleRate(rate);
  RestartProcessing();
  return 0;
}

VstIntPtr IPlugVST::SetBlockSizeFromHost(VstIntPtr frames) {
  // Sizes the base refuses (below 1, above its maximum) keep the buffers in use; longer host calls
  // are processed in slices anyway.
  ChangeBlockSize(IndexFrom(frames));
  RestartProcessing();
  return 0;
}

VstIntPtr IPlugVST::MainsChanged(VstIntPtr value) {
  if (value == 0) {
    ActivationChanged(false);
    RestartProcessing();
  } else {
    ActivationChanged(true);
  }
  return 0;
}

VstIntPtr IPlugVST::EditGetRect(void* ptr) {
  if (!WindowedEditor() || !ptr) return 0;
  *static_cast<ERect**>(ptr) = &mEditRect;
  return 1;
}

VstIntPtr IPlugVST::EditOpen(void* parentWindow) {
  IEditorLink* editor = WindowedEditor();
  if (!editor) return 0;
  // The host sized its window from the edit rectangle; a size the editor takes while its window
  // opens (the monitor's scale) is asked of the host.
  mHostWindow.Take(editor->Width(), editor->Height());
  mEditorOpen = true;
  if (!editor->OpenEditorWindow(parentWindow)) {
    mEditorOpen = false;
    return 0;
  }
  EditorOpened();
  return 1;
}

VstIntPtr IPlugVST::EditIdle() noexcept {
  IEditorLink* editor = WindowedEditor();
  if (!editor) return 0;
  try {
    editor->ServeEditorWindow();
  } catch (...) {
    // Only running out of memory can throw here; the rest of this idle call is skipped.
  }
  return 0;
}

VstIntPtr IPlugVST::EditClose() {
  IEditorLink* editor = WindowedEditor();
  if (!editor) return 0;
  EditorClosing();
  editor->CloseEditorWindow();
  mEditorOpen = false;
  return 1;
}

// ---- State chunks ----

VstIntPtr IPlugVST::GetChunk(VstInt32 index, void* ptr) {
  if (!ptr) return 0;
  const bool bank = index == 0;
  IChunkBuffer& chunk = bank ? mBankChunk : mProgramChunk;
  bool written = WriteChunkHeader(chunk);
  if (written && bank) {
    ModifyCurrentPreset(nullptr);
    written = SerializePresets(chunk);
  } else if (written) {
    written = SerializeParams(chunk);
  }
  if (!written || chunk.Size() == 0) return 0;
  *static_cast<void**>(ptr) = chunk.Data();
  return chunk.Size();
}

VstIntPtr IPlugVST::SetChunk(VstInt32 index, VstIntPtr size, const void* data) {
  if (!data || size > INT32_MAX) return 0;
  const int bytes = size < 0 ? 0 : static_cast<int>(size);
  const bool bank = index == 0;
  IChunkBuffer& chunk = bank ? mBankChunk : mProgramChunk;
  // A host may hand back the very bytes its last effGetChunk received. They are already in place
  // and a resize keeps them, while copying them onto themselves (or from a block the resize moved)
  // would be undefined.
  const bool alreadyInPlace = data == chunk.Data();
  if (!chunk.Resize(bytes)) return 0;
  if (bytes > 0 && !alreadyInPlace) std::memcpy(chunk.Data(), data, bytes);
  int position = 0;
  const int32_t version = ReadChunkHeader(chunk, &position);
  if (bank && version >= kChunkVersion) {
    position = UnserializePresets(chunk, position);
  } else {
    position = UnserializeParams(chunk, position);
    ModifyCurrentPreset(nullptr);
  }
  if (position < 0) return 0;
  RefreshEditorValues();
  return 1;
}

// ---- Events ----

VstIntPtr IPlugVST::ProcessEvents(const VstEvents* events) {
  if (!events) return 0;
  // The host allocates the record with numEvents entries; the two the layout declares are only
  // where the list begins, so the list is read through a pointer, not as a two-entry array.
  const VstEvent* const* list = events->events;
  for (VstInt32 i = 0; i < events->numEvents; ++i) {
    const VstEvent* event = list[i];
    if (!event) continue;
    if (event->type == kVstMidiType) {
      const auto* midi = reinterpret_cast<const VstMidiEvent*>(event);
      MidiReceived(IMidiMessage{midi->deltaFrames, static_cast<uint8_t>(midi->midiData[0]),
                                static_cast<uint8_t>(midi->midiData[1]),
                                static_cast<uint8_t>(midi->midiData[2])});
    } else if (event->type == kVstSysExType) {
      const auto* sysex = reinterpret_cast<const VstMidiSysexEvent*>(event);
      SysExReceived(ISysExMessage{sysex->deltaFrames, sysex->dumpBytes,
                                  reinterpret_cast<const uint8_t*>(sysex->sysexDump)});
    }
  }
  return 1;
}

// ---- Pins and speakers ----

VstIntPtr IPlugVST::PinProperties(int index, int channelCount, const char* labelPattern,
                                  VstPinProperties* properties) {
  if (!properties || index < 0 || index >= channelCount) return 0;
  // Channels pair up as stereo 0-1, 2-3, ...; an odd last channel stays mono.
  const bool firstOfPair = index % 2 == 0 && index < channelCount - 1;
  properties->flags = kVstPinIsActive | (firstOfPair ? kVstPinIsStereo : 0);
  std::snprintf(properties->label, sizeof properties->label, labelPattern, index + 1);
  return 1;
}

VstIntPtr IPlugVST::SetSpeakerArrangement(const VstSpeakerArrangement* inputs,
                                          const VstSpeakerArrangement* outputs) {
  if (inputs) {
    const int connected = std::clamp<int>(inputs->numChannels, 0, InputCount());
    ConnectInputs(0, connected, true);
    ConnectInputs(connected, InputCount() - connected, false);
  }
  if (outputs) {
    const int connected = std::clamp<int>(outputs->numChannels, 0, OutputCount());
    ConnectOutputs(0, connected, true);
    ConnectOutputs(connected, OutputCount() - connected, false);
  }
  return 1;
}

VstIntPtr IPlugVST::GetSpeakerArrangement(VstSpeakerArrangement** inputs,
                                          VstSpeakerArrangement** outputs) {
  if (inputs) *inputs = &mInputArrangement;
  if (outputs) *outputs = &mOutputArrangement;
  return 1;
}

// ---- Capabilities ----

VstIntPtr IPlugVST::VendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  const IParameter* parameter = Parameter(IndexFrom(value));
  if (index == effGetParamDisplay) {
    // The display text of a normalised value, without changing the parameter.
    if (!ptr) return 0;
    if (parameter) {
      char display[IParameter::kFormatSize];
      parameter->FormatValue(opt, true, display, true);
      CopyText(static_cast<char*>(ptr), kParameterTextBytes, display);
    }
    return kVendorAnswer;
  }
  if (index == kVendorIsStepped) {
    if (!parameter) return 0;
    return parameter->Kind() == IParameterKind::Continuous ? 0 : kVendorAnswer;
  }
  if (index == kVendorScaleIndex && value == kVendorScaleValue) return TakeHostScale(opt);
  return 0;
}

VstIntPtr IPlugVST::TakeHostScale(float scale) {
  IEditorLink* editor = WindowedEditor();
  if (!editor) return 0;
  editor->SetContentScale(scale);
  return 1;
}

VstIntPtr IPlugVST::CanDo(const char* capability) {
  if (!capability) return 0;
  if (SameText(capability, "receiveVstTimeInfo")) return 1;
  if (DoesMidi()) {
    for (const char* midi : {"sendVstEvents", "sendVstMidiEvent", "receiveVstEvents", "receiveVstMidiEvent"}) {
      if (SameText(capability, midi)) return 1;
    }
  }
  if (SameText(capability, "hasCockosExtensions")) {
    mHostExtensions |= 1u;
    return kExtensionAnswer;
  }
  if (SameText(capability, "hasCockosViewAsConfig")) {
    mHostExtensions |= 2u;
    return kExtensionAnswer;
  }
  return 0;
}

VstIntPtr IPlugVST::MidiKeyNameFor(MidiKeyName* key) {
  if (!key) return 0;
  key->keyName[0] = '\0';
  return NoteNameFor(key->thisKeyNumber, key->keyName) ? 1 : 0;
}
