/*
 * Gives host and plug-in one shared vocabulary of plain records and numbers, with no state and no
 * code beyond two compile-time helpers. The host calls VSTPluginMain with its callback and gets an
 * AEffect back. It then sends requests through that record's dispatcher as an opcode plus index,
 * value, ptr and opt, whose meaning depends on the opcode. The plug-in calls the host through
 * audioMasterCallback, which has the same shape but its own opcode numbering. Larger data travels
 * as pointers to the records declared here, so field order, widths and enum values are part of the
 * contract and can't be tidied up or renumbered.
 */
#pragma once
// Our own declarations of the VST 2.4 binary interface: the records a host and a plug-in exchange,
// the opcodes in both directions and the constants they carry. Every record keeps the published
// layout on all three targets (i686 Windows, x86-64 Windows, x86-64 Linux); the static_asserts at the
// end hold each size and the offsets hosts read, so a layout slip fails the build, not a host.

#include <cstddef>
#include <cstdint>

using VstInt16 = std::int16_t;
using VstInt32 = std::int32_t;
// As wide as a pointer on every target; never `long`, which is 4 bytes on 64-bit Windows.
using VstIntPtr = std::intptr_t;

// Hosts call us, and we call them, with the C convention. Only 32-bit Windows has a choice of
// conventions; everywhere else the annotation would be ignored (and warned about).
#if defined(_WIN32) && !defined(_WIN64)
#define VSTCALLBACK __cdecl
#else
#define VSTCALLBACK
#endif

/// A four-character code: the first character in the most significant byte.
constexpr VstInt32 VstFourCC(const char (&code)[5]) {
  // The parameter type accepts only a four-character literal with its closing zero. Each character
  // goes through unsigned char first, so one above 0x7F can't sign-extend over its neighbours, and
  // the shifts are done unsigned. "VstP" gives 0x56, 0x73, 0x74, 0x50, hence 0x56737450.
  return static_cast<VstInt32>((static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
                               (static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
                               (static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
                               static_cast<std::uint32_t>(static_cast<unsigned char>(code[3])));
}

// Declared ahead because the function types below take an AEffect pointer while the record itself
// stores those function types.
struct AEffect;

using audioMasterCallback = VstIntPtr(VSTCALLBACK*)(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                    VstIntPtr value, void* ptr, float opt);
using AEffectDispatcherProc = VstIntPtr(VSTCALLBACK*)(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                      VstIntPtr value, void* ptr, float opt);
using AEffectProcessProc = void(VSTCALLBACK*)(AEffect* effect, float** inputs, float** outputs,
                                              VstInt32 sampleFrames);
using AEffectProcessDoubleProc = void(VSTCALLBACK*)(AEffect* effect, double** inputs, double** outputs,
                                                    VstInt32 sampleFrames);
using AEffectSetParameterProc = void(VSTCALLBACK*)(AEffect* effect, VstInt32 index, float value);
using AEffectGetParameterProc = float(VSTCALLBACK*)(AEffect* effect, VstInt32 index);

// Hosts declare the records under 8-byte packing; on our targets that is the natural layout.
#pragma pack(push, 8)

/// The effect record the entry point returns; the host reaches the plug-in only through it.
struct AEffect {
  // On 64-bit targets four bytes of padding follow, since the dispatcher pointer must start at a
  // multiple of 8.
  VstInt32 magic;  // kEffectMagic
  AEffectDispatcherProc dispatcher;
  AEffectProcessProc process;  // accumulating; deprecated but still called by old hosts
  AEffectSetParameterProc setParameter;
  AEffectGetParameterProc getParameter;
  // BuildEffect raises this to at least 1 before the host sees the record, so an effect without
  // presets still reports one program.
  VstInt32 numPrograms;
  VstInt32 numParams;
  VstInt32 numInputs;
  VstInt32 numOutputs;
  VstInt32 flags;  // effFlags bits
  // Pointer-sized, so it is 4 bytes wide on 32-bit and 8 on 64-bit targets. Declaring it as
  // VstInt32 would shift the fields after it on 64-bit.
  VstIntPtr resvd1;  // the host's; left 0
  VstIntPtr resvd2;  // the host's; left 0
  VstInt32 initialDelay;  // latency in samples
  VstInt32 realQualities;
  VstInt32 offQualities;
  float ioRatio;
  void* object;  // the plug-in's own instance
  void* user;    // some hosts overwrite it: never relied on
  VstInt32 uniqueID;
  // Also returned unchanged as the answer to effGetVendorVersion.
  VstInt32 version;
  AEffectProcessProc processReplacing;
  AEffectProcessDoubleProc processDoubleReplacing;
  // Fills the record up to its full size: 88 + 56 = 144 bytes on 32-bit and 136 + 56 = 192 on
  // 64-bit. A field added before it would move the offsets the host relies on.
  char future[56];
};

/// Transport and tempo, answered by the host to audioMasterGetTime; fields are valid per flags.
struct VstTimeInfo {
  // The eight doubles come first and the six 32-bit integers after them, 64 + 24 = 88 bytes, so no
  // padding arises and the layout does not depend on the pointer size.
  double samplePos;
  double sampleRate;
  double nanoSeconds;
  double ppqPos;
  double tempo;
  double barStartPos;
  double cycleStartPos;
  double cycleEndPos;
  VstInt32 timeSigNumerator;
  VstInt32 timeSigDenominator;
  VstInt32 smpteOffset;
  VstInt32 smpteFrameRate;
  VstInt32 samplesToNextClock;
  VstInt32 flags;
};

/// Generic event header; the type says which record it really is.
struct VstEvent {
  // ProcessEvents reads this field through the generic header and only then casts to the MIDI or
  // SysEx record. That works only while these records begin with the same four fields in the same
  // order.
  VstInt32 type;
  VstInt32 byteSize;
  VstInt32 deltaFrames;
  VstInt32 flags;
  char data[16];
};

/// A block of events; `events` really holds numEvents pointers.
struct VstEvents {
  // Bounds the loop in ProcessEvents; zero or a negative count simply yields no events.
  VstInt32 numEvents;
  VstIntPtr reserved;
  // sizeof(VstEvents) covers two entries only. A block of five events on a 64-bit target takes 16
  // + 5 * 8 = 56 bytes, not 32, so neither a copy by sizeof nor an allocation by it fits a longer
  // list. Entries may be null; ProcessEvents skips those.
  VstEvent* events[2];
};

// The same 32 bytes as VstEvent, with the generic data area split into named fields from offset 16
// on.
struct VstMidiEvent {
  VstInt32 type;  // kVstMidiType
  VstInt32 byteSize;
  VstInt32 deltaFrames;
  VstInt32 flags;
  VstInt32 noteLength;
  VstInt32 noteOffset;
  // Plain char may be signed, so a status byte such as 0x90 can read as -112. ProcessEvents
  // therefore casts to uint8_t, and it takes the first three bytes only.
  char midiData[4];
  char detune;
  char noteOffVelocity;
  char reserved1;
  char reserved2;
};

// Larger than the generic VstEvent on 64-bit targets (48 against 32 bytes), so copying one through
// the generic type would cut off the dump pointer there.
struct VstMidiSysexEvent {
  VstInt32 type;  // kVstSysExType
  VstInt32 byteSize;
  VstInt32 deltaFrames;
  VstInt32 flags;
  // The length of the block behind sysexDump, not of this record. ProcessEvents hands both on
  // together.
  VstInt32 dumpBytes;
  VstIntPtr resvd1;
  // Points to bytes outside the record, so copying the record does not copy the message.
  char* sysexDump;
  VstIntPtr resvd2;
};

// The host supplies the record and the plug-in fills it in. PinProperties writes only label and
// flags; the other fields keep what the host put there.
struct VstPinProperties {
  char label[64];
  // With three channels PinProperties answers 3 (active and stereo) for index 0 and 1 (active) for
  // index 1, the second of the pair. Index 2, the odd last channel, also gets 1.
  VstInt32 flags;
  VstInt32 arrangementType;
  char shortLabel[8];
  char future[48];
};

// One speaker takes 16 + 64 + 4 + 28 = 112 bytes, which is the stride of the speakers array below.
struct VstSpeakerProperties {
  float azimuth;
  float elevation;
  float radius;
  float reserved;
  char name[64];
  VstInt32 type;
  char future[28];
};

/// As declared with eight speakers; blocks from a host may be shorter: read numChannels entries only.
struct VstSpeakerArrangement {
  VstInt32 type;
  // Comes from the host, so SetSpeakerArrangement clamps it to the range from 0 to the plug-in's
  // own channel count before connecting channels.
  VstInt32 numChannels;
  // The full record is 8 + 8 * 112 = 904 bytes, but a two-channel block may be only 8 + 2 * 112 =
  // 232. Assigning or copying the whole struct from a host pointer could read past its end.
  VstSpeakerProperties speakers[8];
};

// Not interchangeable with the Windows RECT, which has 32-bit fields and starts with left.
// EditGetRect gives the host a pointer to the plug-in's own instance rather than a copy, so that
// instance must stay alive while the host uses it.
struct ERect {
  VstInt16 top;
  VstInt16 left;
  VstInt16 bottom;
  VstInt16 right;
};

// Carries both question and answer: the host sets thisKeyNumber, and MidiKeyNameFor empties
// keyName before looking the name up, so old text in the host's buffer is not taken for a name.
struct MidiKeyName {
  VstInt32 thisProgramIndex;
  VstInt32 thisKeyNumber;
  char keyName[64];
  VstInt32 reserved;
  VstInt32 flags;
};

// Goes with effBeginLoadBank and effBeginLoadProgram. Dispatch has no case for either and answers
// 0.
struct VstPatchChunkInfo {
  VstInt32 version;
  VstInt32 pluginUniqueID;
  VstInt32 pluginVersion;
  VstInt32 numElements;
  char future[48];
};

#pragma pack(pop)

constexpr VstInt32 kEffectMagic = VstFourCC("VstP");
constexpr VstInt32 kEffectIdentity = VstFourCC("NvEf");  // the answer to effIdentify
constexpr VstInt32 kVstVersion = 2400;

// Single bits, combined by OR into AEffect.flags: an editor, replacing output and state chunks
// together give 1 + 16 + 32 = 49. Bits 6 and 7 have no name here, so the values do not run on
// without a gap.
enum VstEffectFlags : VstInt32 {
  effFlagsHasEditor = 1 << 0,
  effFlagsHasClip = 1 << 1,
  effFlagsHasVu = 1 << 2,
  effFlagsCanMono = 1 << 3,
  effFlagsCanReplacing = 1 << 4,
  effFlagsProgramChunks = 1 << 5,
  effFlagsIsSynth = 1 << 8,
  effFlagsNoSoundInStop = 1 << 9,
  effFlagsExtIsAsync = 1 << 10,
  effFlagsExtHasBuffer = 1 << 11,
  effFlagsCanDoubleReplacing = 1 << 12,
};

/// Requests from the host to the plug-in (the dispatcher's opcode).
enum VstEffectOpcode : VstInt32 {
  effOpen = 0,
  // Must be the last request through a record: VSTDispatcher deletes the plug-in object, and the
  // AEffect goes with it.
  effClose = 1,
  // The program number arrives in value, not in index. One that does not fit an int becomes -1
  // through IndexFrom.
  effSetProgram = 2,
  effGetProgram = 3,
  effSetProgramName = 4,
  effGetProgramName = 5,
  effGetParamLabel = 6,
  effGetParamDisplay = 7,
  effGetParamName = 8,
  effGetVu = 9,
  // The rate arrives in opt as a float, while the block size of the next request arrives in value.
  effSetSampleRate = 10,
  effSetBlockSize = 11,
  effMainsChanged = 12,
  effEditGetRect = 13,
  effEditOpen = 14,
  effEditClose = 15,
  effEditDraw = 16,
  effEditMouse = 17,
  effEditKey = 18,
  effEditIdle = 19,
  effEditTop = 20,
  effEditSleep = 21,
  effIdentify = 22,
  // An index of 0 asks for the whole bank, anything else for the current program. The answer is
  // the byte count, and ptr receives the address of the plug-in's own buffer. Bank and program
  // have one buffer each, so the next request of the same kind reuses it.
  effGetChunk = 23,
  effSetChunk = 24,
  effProcessEvents = 25,
  effCanBeAutomated = 26,
  // A null text is a question in itself: String2Parameter then answers 1 for an existing parameter
  // without changing it.
  effString2Parameter = 27,
  effGetNumProgramCategories = 28,
  effGetProgramNameIndexed = 29,
  effCopyProgram = 30,
  effConnectInput = 31,
  effConnectOutput = 32,
  effGetInputProperties = 33,
  effGetOutputProperties = 34,
  effGetPlugCategory = 35,
  effGetCurrentPosition = 36,
  effGetDestinationBuffer = 37,
  effOfflineNotify = 38,
  effOfflinePrepare = 39,
  effOfflineRun = 40,
  effProcessVarIo = 41,
  // Two records travel in one call: value holds the pointer to the input arrangement and ptr the
  // one to the output. effGetSpeakerArrangement uses the same places for pointers to pointers,
  // which the plug-in fills.
  effSetSpeakerArrangement = 42,
  effSetBlockSizeAndSampleRate = 43,
  effSetBypass = 44,
  effGetEffectName = 45,
  effGetErrorText = 46,
  effGetVendorString = 47,
  effGetProductString = 48,
  effGetVendorVersion = 49,
  // Here index selects a sub-request. VendorSpecific reuses the number of effGetParamDisplay (7)
  // for one of them, with the parameter index in value and the normalised value in opt.
  effVendorSpecific = 50,
  effCanDo = 51,
  effGetTailSize = 52,
  effIdle = 53,
  effGetIcon = 54,
  effSetViewPosition = 55,
  effGetParameterProperties = 56,
  effKeysRequired = 57,
  effGetVstVersion = 58,
  effEditKeyDown = 59,
  effEditKeyUp = 60,
  effSetEditKnobMode = 61,
  effGetMidiProgramName = 62,
  effGetCurrentMidiProgram = 63,
  effGetMidiProgramCategory = 64,
  effHasMidiProgramsChanged = 65,
  effGetMidiKeyName = 66,
  effBeginSetProgram = 67,
  effEndSetProgram = 68,
  effGetSpeakerArrangement = 69,
  effShellGetNextPlugin = 70,
  effStartProcess = 71,
  effStopProcess = 72,
  effSetTotalSampleToProcess = 73,
  effSetPanLaw = 74,
  effBeginLoadBank = 75,
  effBeginLoadProgram = 76,
  effSetProcessPrecision = 77,
  effGetNumMidiInputChannels = 78,
  effGetNumMidiOutputChannels = 79,
};

/// Requests from the plug-in to the host (the host callback's opcode). 5 was never defined.
enum VstHostOpcode : VstInt32 {
  // These numbers overlap with VstEffectOpcode: 0 is effOpen in one direction and
  // audioMasterAutomate in the other. Both function types take a plain VstInt32, so the compiler
  // does not notice an opcode from the wrong list.
  audioMasterAutomate = 0,
  audioMasterVersion = 1,
  audioMasterCurrentId = 2,
  audioMasterIdle = 3,
  audioMasterPinConnected = 4,
  audioMasterWantMidi = 6,
  // The request mask goes in value, and the result is a VstTimeInfo pointer carried as VstIntPtr,
  // which may be null.
  audioMasterGetTime = 7,
  audioMasterProcessEvents = 8,
  audioMasterSetTime = 9,
  audioMasterTempoAt = 10,
  audioMasterGetNumAutomatableParameters = 11,
  audioMasterGetParameterQuantization = 12,
  audioMasterIOChanged = 13,
  audioMasterNeedIdle = 14,
  audioMasterSizeWindow = 15,
  audioMasterGetSampleRate = 16,
  audioMasterGetBlockSize = 17,
  audioMasterGetInputLatency = 18,
  audioMasterGetOutputLatency = 19,
  audioMasterGetPreviousPlug = 20,
  audioMasterGetNextPlug = 21,
  audioMasterWillReplaceOrAccumulate = 22,
  audioMasterGetCurrentProcessLevel = 23,
  audioMasterGetAutomationState = 24,
  audioMasterOfflineStart = 25,
  audioMasterOfflineRead = 26,
  audioMasterOfflineWrite = 27,
  audioMasterOfflineGetCurrentPass = 28,
  audioMasterOfflineGetCurrentMetaPass = 29,
  audioMasterSetOutputSampleRate = 30,
  audioMasterGetOutputSpeakerArrangement = 31,
  audioMasterGetVendorString = 32,
  audioMasterGetProductString = 33,
  audioMasterGetVendorVersion = 34,
  audioMasterVendorSpecific = 35,
  audioMasterSetIcon = 36,
  audioMasterCanDo = 37,
  audioMasterGetLanguage = 38,
  audioMasterOpenWindow = 39,
  audioMasterCloseWindow = 40,
  audioMasterGetDirectory = 41,
  audioMasterUpdateDisplay = 42,
  audioMasterBeginEdit = 43,
  audioMasterEndEdit = 44,
  audioMasterOpenFileSelector = 45,
  audioMasterCloseFileSelector = 46,
  audioMasterEditFile = 47,
  audioMasterGetChunkFile = 48,
  audioMasterGetInputSpeakerArrangement = 49,
};

/// VstTimeInfo.flags; the same bits form the request mask of audioMasterGetTime.
enum VstTimeInfoFlags : VstInt32 {
  kVstTransportChanged = 1 << 0,
  kVstTransportPlaying = 1 << 1,
  kVstTransportCycleActive = 1 << 2,
  kVstTransportRecording = 1 << 3,
  kVstAutomationWriting = 1 << 6,
  kVstAutomationReading = 1 << 7,
  // From here on the bits say which fields can be read; kVstCyclePosValid and kVstTimeSigValid
  // each cover two. Asking for musical position and tempo means 512 + 1024 = 1536. samplePos and
  // sampleRate have no bit of their own.
  kVstNanosValid = 1 << 8,
  kVstPpqPosValid = 1 << 9,
  kVstTempoValid = 1 << 10,
  kVstBarsValid = 1 << 11,
  kVstCyclePosValid = 1 << 12,
  kVstTimeSigValid = 1 << 13,
  kVstSmpteValid = 1 << 14,
  kVstClockValid = 1 << 15,
};

// ProcessEvents acts on kVstMidiType and kVstSysExType and passes over other types.
enum VstEventTypes : VstInt32 {
  kVstMidiType = 1,
  kVstAudioType = 2,
  kVstVideoType = 3,
  kVstParameterType = 4,
  kVstTriggerType = 5,
  kVstSysExType = 6,
};

constexpr VstInt32 kVstMidiEventIsRealtime = 1;

enum VstPinPropertiesFlags : VstInt32 {
  kVstPinIsActive = 1 << 0,
  kVstPinIsStereo = 1 << 1,
  // Tells the host that arrangementType holds a valid layout. PinProperties leaves both the bit
  // and that field alone.
  kVstPinUseSpeaker = 1 << 2,
};

// The two special layouts are negative, so the value must stay signed.
enum VstSpeakerArrangementType : VstInt32 {
  kSpeakerArrUserDefined = -2,
  kSpeakerArrEmpty = -1,
  kSpeakerArrMono = 0,
  kSpeakerArrStereo = 1,
  kSpeakerArrStereoSurround = 2,
  kSpeakerArrStereoCenter = 3,
  kSpeakerArrStereoSide = 4,
  kSpeakerArrStereoCLfe = 5,
  kSpeakerArr30Cine = 6,
  kSpeakerArr30Music = 7,
  kSpeakerArr31Cine = 8,
  kSpeakerArr31Music = 9,
  kSpeakerArr40Cine = 10,
  kSpeakerArr40Music = 11,
  kSpeakerArr41Cine = 12,
  kSpeakerArr41Music = 13,
  kSpeakerArr50 = 14,
  kSpeakerArr51 = 15,
  kSpeakerArr60Cine = 16,
  kSpeakerArr60Music = 17,
  kSpeakerArr61Cine = 18,
  kSpeakerArr61Music = 19,
  kSpeakerArr70Cine = 20,
  kSpeakerArr70Music = 21,
  kSpeakerArr71Cine = 22,
  kSpeakerArr71Music = 23,
  kSpeakerArr80Cine = 24,
  kSpeakerArr80Music = 25,
  kSpeakerArr81Cine = 26,
  kSpeakerArr81Music = 27,
  kSpeakerArr102 = 28,
  // A count, not a layout: it covers 0 to 28 and leaves out the two negative values.
  kNumSpeakerArr = 29,
};

enum VstSpeakerType : VstInt32 {
  // The largest VstInt32. The next enumerator needs its explicit 0, as counting on from here would
  // overflow the underlying type.
  kSpeakerUndefined = 0x7FFFFFFF,
  kSpeakerM = 0,
  kSpeakerL = 1,
  kSpeakerR = 2,
  kSpeakerC = 3,
  kSpeakerLfe = 4,
  kSpeakerLs = 5,
  kSpeakerRs = 6,
  kSpeakerLc = 7,
  kSpeakerRc = 8,
  kSpeakerS = 9,
  kSpeakerSl = 10,
  kSpeakerSr = 11,
  kSpeakerTm = 12,
  kSpeakerTfl = 13,
  kSpeakerTfc = 14,
  kSpeakerTfr = 15,
  kSpeakerTrl = 16,
  kSpeakerTrc = 17,
  kSpeakerTrr = 18,
  kSpeakerLfe2 = 19,
};

// The effGetPlugCategory answer uses only kPlugCategSynth and kPlugCategEffect, chosen by
// IsInstrument.
enum VstPlugCategory : VstInt32 {
  kPlugCategUnknown = 0,
  kPlugCategEffect = 1,
  kPlugCategSynth = 2,
  kPlugCategAnalysis = 3,
  kPlugCategMastering = 4,
  kPlugCategSpacializer = 5,
  kPlugCategRoomFx = 6,
  kPlugSurroundFx = 7,
  kPlugCategRestoration = 8,
  kPlugCategOfflineProcess = 9,
  kPlugCategShell = 10,
  kPlugCategGenerator = 11,
  kPlugCategMaxCount = 12,
};

enum VstProcessLevels : VstInt32 {
  kVstProcessLevelUnknown = 0,
  kVstProcessLevelUser = 1,
  kVstProcessLevelRealtime = 2,
  kVstProcessLevelPrefetch = 3,
  kVstProcessLevelOffline = 4,
};

enum VstAutomationStates : VstInt32 {
  kVstAutomationUnsupported = 0,
  kVstAutomationOff = 1,
  kVstAutomationRead = 2,
  kVstAutomationWrite = 3,
  // A value of its own, not a union of bits: kVstAutomationRead | kVstAutomationWrite would give
  // 3, which is plain write. Compare these states, don't mask them.
  kVstAutomationReadWrite = 4,
};

// The value sent with effSetProcessPrecision, a request Dispatch answers with 0 like others it has
// no case for.
enum VstProcessPrecision : VstInt32 {
  kVstProcessPrecision32 = 0,
  kVstProcessPrecision64 = 1,
};

/// Nominal text lengths of the interface. Real host buffers differ; the adapter copies with its own
/// bounds (vst/VstTextBounds.h).
enum VstStringLengths : VstInt32 {
  kVstMaxProgNameLen = 24,
  kVstMaxParamStrLen = 8,
  kVstMaxVendorStrLen = 64,
  kVstMaxProductStrLen = 64,
  kVstMaxEffectNameLen = 32,
  kVstMaxNameLen = 64,
  kVstMaxLabelLen = 64,
  kVstMaxShortLabelLen = 8,
  kVstMaxCategLabelLen = 24,
  kVstMaxFileNameLen = 100,
};

// ---- Layout checks --------------------------------------------------------------------------------
// Offsets differ only with the pointer size; x86-64 Windows and x86-64 Linux share one layout.

static_assert(sizeof(VstInt16) == 2 && sizeof(VstInt32) == 4 && sizeof(float) == 4 && sizeof(double) == 8);
// Dispatch turns value back into speaker arrangement pointers, which would lose address bits if
// the integer were narrower than a pointer.
static_assert(sizeof(VstIntPtr) == sizeof(void*));
static_assert(kEffectMagic == 0x56737450 && kEffectIdentity == 0x4E764566);

constexpr bool kVstPointers64 = sizeof(void*) == 8;
// VstLayout knows two columns only; a target with another pointer size stops here instead of being
// checked against the 64-bit figures.
static_assert(sizeof(void*) == 4 || sizeof(void*) == 8);

// Picks the 32-bit or the 64-bit figure of the published tables.
constexpr std::size_t VstLayout(std::size_t offset32, std::size_t offset64) {
  return kVstPointers64 ? offset64 : offset32;
}

static_assert(sizeof(AEffect) == VstLayout(144, 192));
// Catches a tighter packing setting, which would lower the alignment and remove the padding the
// offsets below count on.
static_assert(alignof(AEffect) == VstLayout(4, 8));
static_assert(offsetof(AEffect, magic) == 0);
static_assert(offsetof(AEffect, dispatcher) == VstLayout(4, 8));
static_assert(offsetof(AEffect, process) == VstLayout(8, 16));
static_assert(offsetof(AEffect, setParameter) == VstLayout(12, 24));
static_assert(offsetof(AEffect, getParameter) == VstLayout(16, 32));
static_assert(offsetof(AEffect, numPrograms) == VstLayout(20, 40));
static_assert(offsetof(AEffect, numParams) == VstLayout(24, 44));
static_assert(offsetof(AEffect, numInputs) == VstLayout(28, 48));
static_assert(offsetof(AEffect, numOutputs) == VstLayout(32, 52));
static_assert(offsetof(AEffect, flags) == VstLayout(36, 56));
// On 64-bit, flags ends at 60 and the pointer-sized field moves up to 64; on 32-bit it follows
// directly at 40.
static_assert(offsetof(AEffect, resvd1) == VstLayout(40, 64));
static_assert(offsetof(AEffect, resvd2) == VstLayout(44, 72));
static_assert(offsetof(AEffect, initialDelay) == VstLayout(48, 80));
static_assert(offsetof(AEffect, realQualities) == VstLayout(52, 84));
static_assert(offsetof(AEffect, offQualities) == VstLayout(56, 88));
static_assert(offsetof(AEffect, ioRatio) == VstLayout(60, 92));
static_assert(offsetof(AEffect, object) == VstLayout(64, 96));
static_assert(offsetof(AEffect, user) == VstLayout(68, 104));
static_assert(offsetof(AEffect, uniqueID) == VstLayout(72, 112));
static_assert(offsetof(AEffect, version) == VstLayout(76, 116));
static_assert(offsetof(AEffect, processReplacing) == VstLayout(80, 120));
static_assert(offsetof(AEffect, processDoubleReplacing) == VstLayout(84, 128));
static_assert(offsetof(AEffect, future) == VstLayout(88, 136));

static_assert(sizeof(VstTimeInfo) == 88);
static_assert(offsetof(VstTimeInfo, samplePos) == 0);
static_assert(offsetof(VstTimeInfo, sampleRate) == 8);
static_assert(offsetof(VstTimeInfo, nanoSeconds) == 16);
static_assert(offsetof(VstTimeInfo, ppqPos) == 24);
static_assert(offsetof(VstTimeInfo, tempo) == 32);
static_assert(offsetof(VstTimeInfo, barStartPos) == 40);
static_assert(offsetof(VstTimeInfo, cycleStartPos) == 48);
static_assert(offsetof(VstTimeInfo, cycleEndPos) == 56);
static_assert(offsetof(VstTimeInfo, timeSigNumerator) == 64);
static_assert(offsetof(VstTimeInfo, timeSigDenominator) == 68);
static_assert(offsetof(VstTimeInfo, smpteOffset) == 72);
static_assert(offsetof(VstTimeInfo, smpteFrameRate) == 76);
static_assert(offsetof(VstTimeInfo, samplesToNextClock) == 80);
static_assert(offsetof(VstTimeInfo, flags) == 84);

static_assert(sizeof(VstEvent) == 32);
static_assert(offsetof(VstEvent, deltaFrames) == 8 && offsetof(VstEvent, data) == 16);

// 4 + 4 + 2 * 4 = 16 bytes on 32-bit. On 64-bit it is 4 + 4 of padding + 8 + 2 * 8 = 32.
static_assert(sizeof(VstEvents) == VstLayout(16, 32));
static_assert(offsetof(VstEvents, reserved) == VstLayout(4, 8));
static_assert(offsetof(VstEvents, events) == VstLayout(8, 16));

static_assert(sizeof(VstMidiEvent) == 32);
static_assert(offsetof(VstMidiEvent, deltaFrames) == 8);
static_assert(offsetof(VstMidiEvent, noteLength) == 16);
static_assert(offsetof(VstMidiEvent, noteOffset) == 20);
static_assert(offsetof(VstMidiEvent, midiData) == 24);
static_assert(offsetof(VstMidiEvent, detune) == 28);
static_assert(offsetof(VstMidiEvent, reserved2) == 31);

// 64-bit adds four bytes of padding after dumpBytes and widens three fields from 4 to 8 bytes: 32
// + 4 + 12 = 48.
static_assert(sizeof(VstMidiSysexEvent) == VstLayout(32, 48));
static_assert(offsetof(VstMidiSysexEvent, dumpBytes) == 16);
static_assert(offsetof(VstMidiSysexEvent, resvd1) == VstLayout(20, 24));
static_assert(offsetof(VstMidiSysexEvent, sysexDump) == VstLayout(24, 32));
static_assert(offsetof(VstMidiSysexEvent, resvd2) == VstLayout(28, 40));

static_assert(sizeof(VstPinProperties) == 128);
static_assert(offsetof(VstPinProperties, flags) == 64);
static_assert(offsetof(VstPinProperties, arrangementType) == 68);
static_assert(offsetof(VstPinProperties, shortLabel) == 72);
static_assert(offsetof(VstPinProperties, future) == 80);

static_assert(sizeof(VstSpeakerProperties) == 112);
static_assert(offsetof(VstSpeakerProperties, name) == 16);
static_assert(offsetof(VstSpeakerProperties, type) == 80);
static_assert(offsetof(VstSpeakerProperties, future) == 84);

static_assert(sizeof(VstSpeakerArrangement) == 904);
static_assert(offsetof(VstSpeakerArrangement, numChannels) == 4);
static_assert(offsetof(VstSpeakerArrangement, speakers) == 8);

// An alignment of 2 confirms that the four fields are 16 bits wide and sit without gaps.
static_assert(sizeof(ERect) == 8 && alignof(ERect) == 2);
static_assert(offsetof(ERect, top) == 0 && offsetof(ERect, left) == 2);
static_assert(offsetof(ERect, bottom) == 4 && offsetof(ERect, right) == 6);

static_assert(sizeof(MidiKeyName) == 80);
static_assert(offsetof(MidiKeyName, thisKeyNumber) == 4);
static_assert(offsetof(MidiKeyName, keyName) == 8);
static_assert(offsetof(MidiKeyName, reserved) == 72);
static_assert(offsetof(MidiKeyName, flags) == 76);

static_assert(sizeof(VstPatchChunkInfo) == 64);
static_assert(offsetof(VstPatchChunkInfo, numElements) == 12);
