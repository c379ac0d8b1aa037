/*
 * Gives the code the types through which it and a VST 3 host call each other over raw tables of
 * virtual functions, with the interface IDs computed at compile time. A host starts at the
 * factory, creates objects by class ID and reaches their further interfaces through
 * queryInterface, where SameUid can tell the IDs apart. Audio passes through
 * IAudioProcessor::process in a ProcessData record; the editor is an IPlugView that the edit
 * controller creates and an IPlugFrame resizes. Order is the contract: moving a field fails an
 * assertion at the end, but inserting, removing or reordering a virtual method shifts the later
 * slots and no assertion notices.
 */
#pragma once
// Our own declarations of the VST 3 binary interface, as much of it as a stereo effect with an
// editor needs: the scalar types, result codes, interface IDs, the interfaces' method tables and the
// records they exchange. Written from the published layouts; the static_asserts at the end hold
// every record's size and the offsets hosts read, on all three targets (i686 Windows, x86-64
// Windows, x86-64 Linux), so that a layout slip fails the build, not a host.
//
// Every interface is a struct of pure virtual methods in the published order, no destructor and no
// overloads, so that its table of virtual functions is the format's. Methods use the format's
// calling convention (stdcall on 32-bit Windows).

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(_WIN32) && !defined(_WIN64)
// With stdcall the called function pops its arguments, so a method declared without this macro
// would leave caller and callee disagreeing about the stack. On 64-bit Windows and on Linux the
// platform's default convention already fits, and the macro is empty.
#define VST3_CALL __stdcall
#else
#define VST3_CALL
#endif

namespace Vst3 {

using tresult = int32_t;
using TBool = uint8_t;
using char16 = char16_t;
using ParamID = uint32_t;
using ParamValue = double;
using SpeakerArrangement = uint64_t;

// Result codes: COM's values on Windows, small numbers elsewhere.
#if defined(_WIN32)
constexpr tresult kResultOk = 0;
// Shares the value 0 with kResultOk, so a yes-or-no answer and plain success can't be told apart
// by value.
constexpr tresult kResultTrue = 0;
// Not zero, yet not negative either: a "no" is no error code, but a test against kResultOk still
// fails for it.
constexpr tresult kResultFalse = 1;
// The literal exceeds the range of int32_t, so it is written unsigned and cast; the result is
// negative, as COM failure codes are.
constexpr tresult kNoInterface = static_cast<tresult>(0x80004002u);
constexpr tresult kInvalidArgument = static_cast<tresult>(0x80070057u);
constexpr tresult kNotImplemented = static_cast<tresult>(0x80004001u);
constexpr tresult kInternalError = static_cast<tresult>(0x80004005u);
constexpr tresult kNotInitialized = static_cast<tresult>(0x8000FFFFu);
constexpr tresult kOutOfMemory = static_cast<tresult>(0x8007000Eu);
#else
constexpr tresult kResultOk = 0;
constexpr tresult kResultTrue = 0;
constexpr tresult kResultFalse = 1;
// Only this code is negative here, while on Windows every failure code is. Portable code therefore
// compares with the named constants and doesn't test the sign.
constexpr tresult kNoInterface = -1;
constexpr tresult kInvalidArgument = 2;
constexpr tresult kNotImplemented = 3;
constexpr tresult kInternalError = 4;
constexpr tresult kNotInitialized = 5;
constexpr tresult kOutOfMemory = 6;
#endif

/// A 16-byte interface or class ID, in the byte order of this platform.
struct Uid {
  // Plain bytes give the struct an alignment of 1, so it adds no padding inside the records that
  // begin with it, and it can be compared byte for byte.
  uint8_t bytes[16];
};

/// The bytes of the ID written as four words: on Windows the layout of a COM GUID (first word and
/// the halves of the second little-endian), elsewhere all four words big-endian.
constexpr Uid MakeUid(uint32_t w1, uint32_t w2, uint32_t w3, uint32_t w4) {
  Uid uid{};
  const uint32_t words[4] = {w1, w2, w3, w4};
  for (int word = 0; word < 4; ++word) {
    for (int byte = 0; byte < 4; ++byte) {
      // Takes the highest byte of each word first: for 0xE831FF31 the shifts 24, 16, 8 and 0 give
      // E8, 31, FF, 31. Working by shifts makes the result independent of the processor's own byte
      // order.
      uid.bytes[word * 4 + byte] = static_cast<uint8_t>(words[word] >> (24 - 8 * byte));
    }
  }
#if defined(_WIN32)
  // Works on uid in place through the reference capture. A lambda can run in a constant expression
  // from C++17 on, which the IDs below need.
  const auto swap = [&uid](int a, int b) {
    const uint8_t kept = uid.bytes[a];
    uid.bytes[a] = uid.bytes[b];
    uid.bytes[b] = kept;
  };
  // The first two swaps reverse word one, so E8 31 FF 31 becomes 31 FF 31 E8. The next two reverse
  // each half of word two by itself: F2 D5 43 01 becomes D5 F2 01 43. Words three and four stay
  // big-endian, since a GUID ends in eight single bytes.
  swap(0, 3);
  swap(1, 2);
  swap(4, 5);
  swap(6, 7);
#endif
  return uid;
}

/// True when the 16 bytes at id equal uid (a null id matches nothing).
inline bool SameUid(const void* id, const Uid& uid) noexcept {
  // The null test must come first, because memcmp may not be given a null pointer. Otherwise id
  // must point to 16 readable bytes; no alignment is needed.
  return id && std::memcmp(id, uid.bytes, sizeof uid.bytes) == 0;
}

// ---- Interface IDs ----
inline constexpr Uid kFUnknownIid = MakeUid(0x00000000, 0x00000000, 0xC0000000, 0x00000046);
// These are compile-time constants, and inline makes each a single object however many source
// files include the header. A wrong digit still compiles: the interface would merely never be
// found, so the words must match the published ones exactly.
inline constexpr Uid kIPluginBaseIid = MakeUid(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);
inline constexpr Uid kIPluginFactoryIid = MakeUid(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);
// Each later factory interface has its own ID although it extends the one before. As the older
// methods keep their slots, one pointer to the newest interface can answer for all three IDs.
inline constexpr Uid kIPluginFactory2Iid = MakeUid(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
inline constexpr Uid kIPluginFactory3Iid = MakeUid(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);
inline constexpr Uid kIComponentIid = MakeUid(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
inline constexpr Uid kIAudioProcessorIid = MakeUid(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);
inline constexpr Uid kIProcessContextRequirementsIid =
    MakeUid(0x2A654303, 0xEF764E3D, 0x95B5FE83, 0x730EF6D0);
inline constexpr Uid kIEditControllerIid = MakeUid(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);
inline constexpr Uid kIEditController2Iid = MakeUid(0x7F4EFE59, 0xF3204967, 0xAC27A3AE, 0xAFB63038);
inline constexpr Uid kIComponentHandlerIid = MakeUid(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);
inline constexpr Uid kIConnectionPointIid = MakeUid(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);
inline constexpr Uid kIUnitInfoIid = MakeUid(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);
inline constexpr Uid kIBStreamIid = MakeUid(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);
inline constexpr Uid kIPlugViewIid = MakeUid(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);
inline constexpr Uid kIPlugFrameIid = MakeUid(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);
inline constexpr Uid kIPlugViewContentScaleSupportIid =
    MakeUid(0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F);
inline constexpr Uid kIRunLoopIid = MakeUid(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);
inline constexpr Uid kIEventHandlerIid = MakeUid(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);
inline constexpr Uid kITimerHandlerIid = MakeUid(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);
inline constexpr Uid kIHostApplicationIid = MakeUid(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);
inline constexpr Uid kIParameterChangesIid = MakeUid(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);
inline constexpr Uid kIParamValueQueueIid = MakeUid(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);
inline constexpr Uid kIEventListIid = MakeUid(0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44);

// ---- Constants ----
enum MediaType : int32_t { kAudio = 0, kEvent = 1 };
// The fixed underlying type gives these enums the width of the int32_t arguments and fields they
// are used with. They convert to int32_t implicitly, but going back takes a cast. Being unscoped,
// their names share the namespace, so no two may be equal.
enum BusDirection : int32_t { kInput = 0, kOutput = 1 };
enum BusType : int32_t { kMain = 0, kAux = 1 };
// A bit for BusInfo::flags.
constexpr uint32_t kDefaultActive = 0x1;
enum ProcessMode : int32_t { kRealtime = 0, kPrefetch = 1, kOffline = 2 };
enum SymbolicSampleSize : int32_t { kSample32 = 0, kSample64 = 1 };
constexpr SpeakerArrangement kSpeakerEmpty = 0;
// An arrangement is a mask with one bit for each speaker, so the channel count is the number of
// bits set: one here, two in kSpeakerStereo (0x3), none in kSpeakerEmpty. Comparing masks as
// numbers says nothing about which has more channels: mono is the larger value.
constexpr SpeakerArrangement kSpeakerMono = 0x80000;
constexpr SpeakerArrangement kSpeakerStereo = 0x3;

// The largest int32_t, for the cardinality field of the class records: no practical limit on
// instances.
constexpr int32_t kManyInstances = 0x7FFFFFFF;
constexpr int32_t kFactoryUnicode = 0x10;
constexpr uint32_t kDistributable = 0x1;

// ParameterInfo flags.
constexpr int32_t kCanAutomate = 0x1;
// These are single bits, combined with OR in ParameterInfo::flags. A parameter that is both
// automatable and a list, for instance, has 0x1 | 0x8 = 0x9.
constexpr int32_t kIsReadOnly = 0x2;
constexpr int32_t kIsList = 0x8;
constexpr int32_t kIsHidden = 0x10;
constexpr int32_t kIsProgramChange = 0x8000;
constexpr int32_t kIsBypass = 0x10000;

constexpr int32_t kRootUnitId = 0;
// Needed because 0 is already a valid unit, the root; the root unit itself names this as its
// parent.
constexpr int32_t kNoParentUnitId = -1;

// IComponentHandler::restartComponent flags.
constexpr int32_t kParamValuesChanged = 0x4;

// ProcessContext state bits.
constexpr uint32_t kTempoValid = 0x400;
// IProcessContextRequirements bits.
constexpr uint32_t kNeedTempo = 0x40;

constexpr uint32_t kNoTail = 0;
// The largest uint32_t, returned by getTailSamples as a marker and not as a length; adding to it
// would wrap round.
constexpr uint32_t kInfiniteTail = 0xFFFFFFFFu;

// IBStream seek modes.
constexpr int32_t kSeekSet = 0;
// With this mode and kSeekEnd the position is an offset that may be negative, which is why seek
// takes a signed 64-bit value.
constexpr int32_t kSeekCurrent = 1;
constexpr int32_t kSeekEnd = 2;

// Fills the category field of a class record: 18 characters and the terminator, within its 32
// bytes.
inline constexpr char kAudioModuleClass[] = "Audio Module Class";
// The platform types arrive as C strings from the host, so they are compared by content; the
// host's pointer is not this array's.
inline constexpr char kPlatformTypeHwnd[] = "HWND";
inline constexpr char kPlatformTypeX11EmbedWindowId[] = "X11EmbedWindowID";
inline constexpr char kEditorViewName[] = "editor";

// ---- Records ----
// Hosts declare the audio records under 8-byte packing on 32-bit Windows and 16 elsewhere; no
// member needs more than 8, so every record here has the plain natural layout.

struct PFactoryInfo {
  char vendor[64];
  char url[256];
  char email[128];
  // The three texts take 64 + 256 + 128 = 448 bytes, a multiple of 4, so flags follows without
  // padding. The texts have a fixed size: a longer one must be cut to leave room for its
  // terminator.
  int32_t flags;
};

struct PClassInfo {
  Uid cid;
  // Lies at 16, directly after the ID, and takes kManyInstances for a class that may be created
  // any number of times.
  int32_t cardinality;
  char category[32];
  char name[64];
};

struct PClassInfo2 {
  Uid cid;
  int32_t cardinality;
  char category[32];
  char name[64];
  // Up to here the fields and offsets are those of PClassInfo, whose 116 bytes end where this one
  // starts.
  uint32_t classFlags;
  char subCategories[128];
  char vendor[64];
  char version[64];
  char sdkVersion[64];
};

struct PClassInfoW {
  Uid cid;
  int32_t cardinality;
  char category[32];
  // Here the texts begin to differ from PClassInfo2: 64 UTF-16 units take 128 bytes, so classFlags
  // moves from 116 to 180. The category and subcategories remain single-byte, so copying between
  // the two records needs a conversion for some fields only.
  char16 name[64];
  uint32_t classFlags;
  char subCategories[128];
  char16 vendor[64];
  char16 version[64];
  char16 sdkVersion[64];
};

struct ProcessSetup {
  int32_t processMode;
  int32_t symbolicSampleSize;
  int32_t maxSamplesPerBlock;
  // Three 4-byte fields end at 12, and the double's alignment moves this one to 16.
  double sampleRate;
};

struct AudioBusBuffers {
  int32_t numChannels;
  // One bit for each channel, bit 0 being the first. It needs 8-byte alignment, so 4 bytes of
  // padding follow numChannels.
  uint64_t silenceFlags;
  /// float** for 32-bit processing, double** for 64-bit: one slot read as the call's sample size.
  void** channelBuffers;
};

// Declared ahead because ProcessData holds only pointers to them, which need no complete type.
class IParameterChanges;
class IEventList;
struct ProcessContext;

struct ProcessData {
  int32_t processMode;
  int32_t symbolicSampleSize;
  int32_t numSamples;
  // Counts buses, not channels: inputs points to this many AudioBusBuffers, and each of those has
  // its own channel count.
  int32_t numInputs;
  int32_t numOutputs;
  // Five 4-byte fields end at 20. With 32-bit pointers this one starts right there; with 64-bit
  // pointers it starts at 24, and the offsets below spread accordingly.
  AudioBusBuffers* inputs;
  AudioBusBuffers* outputs;
  IParameterChanges* inputParameterChanges;
  IParameterChanges* outputParameterChanges;
  IEventList* inputEvents;
  IEventList* outputEvents;
  ProcessContext* processContext;
};

struct Chord {
  uint8_t keyNote;
  uint8_t rootNote;
  // The 2-byte alignment costs nothing after two single bytes, so the struct is 4 bytes long and
  // fits unpadded into ProcessContext.
  int16_t chordMask;
};

struct FrameRate {
  uint32_t framesPerSecond;
  uint32_t flags;
};

struct ProcessContext {
  // Tells which of the fields below hold something: tempo, for one, is to be read only while
  // kTempoValid is set here. Padding follows, as the next field is a double.
  uint32_t state;
  double sampleRate;
  int64_t projectTimeSamples;
  int64_t systemTime;
  int64_t continuousTimeSamples;
  double projectTimeMusic;
  double barPositionMusic;
  double cycleStartMusic;
  double cycleEndMusic;
  double tempo;
  int32_t timeSigNumerator;
  int32_t timeSigDenominator;
  Chord chord;
  int32_t smpteOffsetSubframes;
  FrameRate frameRate;
  // Ends at 108, and the record is padded to 112 so that its size is a multiple of its 8-byte
  // alignment.
  int32_t samplesToNextClock;
};

struct BusInfo {
  int32_t mediaType;
  int32_t direction;
  int32_t channelCount;
  // 128 units including the terminator, so at most 127 for the text. The same limit holds for the
  // other 128-unit names and titles below.
  char16 name[128];
  int32_t busType;
  uint32_t flags;
};

struct RoutingInfo {
  int32_t mediaType;
  int32_t busIndex;
  int32_t channel;
};

struct ParameterInfo {
  // Identifies the parameter in every later call, whereas getParameterInfo takes an index that
  // runs from 0 to the count less one. The two need not be equal.
  ParamID id;
  char16 title[128];
  char16 shortTitle[128];
  char16 units[128];
  // The number of steps, one less than the number of states: 0 means continuous, 1 a switch, and 3
  // gives four states at the normalized values 0, 1/3, 2/3 and 1.
  int32_t stepCount;
  // Starts at 776 without padding: 4 + 3 * 256 + 4 is a multiple of 8. Lies between 0 and 1, as
  // normalized values do.
  double defaultNormalizedValue;
  int32_t unitId;
  int32_t flags;
};

struct UnitInfo {
  int32_t id;
  // An ID and not an index; kNoParentUnitId ends the chain.
  int32_t parentUnitId;
  char16 name[128];
  int32_t programListId;
};

struct ProgramListInfo {
  int32_t id;
  char16 name[128];
  int32_t programCount;
};

struct ViewRect {
  int32_t left;
  // Edges, not a size: the width is right - left and the height bottom - top.
  int32_t top;
  int32_t right;
  int32_t bottom;
};

// ---- Interfaces ----

class FUnknown {
public:
  // The ID comes as a bare pointer to 16 bytes. On success the pointer stored in obj carries a
  // reference which the caller must release.
  virtual tresult VST3_CALL queryInterface(const uint8_t* iid, void** obj) = 0;
  virtual uint32_t VST3_CALL addRef() = 0;
  // After this call the caller may not use the pointer again unless it holds another reference, as
  // the object may have destroyed itself.
  virtual uint32_t VST3_CALL release() = 0;
};

class IPluginBase : public FUnknown {
public:
  // Takes slot 3 of the table, after the three of FUnknown. The classes derived from IPluginBase
  // begin their own methods at slot 5.
  virtual tresult VST3_CALL initialize(FUnknown* context) = 0;
  virtual tresult VST3_CALL terminate() = 0;
};

class IPluginFactory : public FUnknown {
public:
  virtual tresult VST3_CALL getFactoryInfo(PFactoryInfo* info) = 0;
  virtual int32_t VST3_CALL countClasses() = 0;
  virtual tresult VST3_CALL getClassInfo(int32_t index, PClassInfo* info) = 0;
  // Both IDs are raw bytes: the first chooses the class, the second the interface wanted on the
  // new object. The reference in obj belongs to the caller.
  virtual tresult VST3_CALL createInstance(const uint8_t* cid, const uint8_t* iid, void** obj) = 0;
};

class IPluginFactory2 : public IPluginFactory {
public:
  virtual tresult VST3_CALL getClassInfo2(int32_t index, PClassInfo2* info) = 0;
};

class IPluginFactory3 : public IPluginFactory2 {
public:
  virtual tresult VST3_CALL getClassInfoUnicode(int32_t index, PClassInfoW* info) = 0;
  virtual tresult VST3_CALL setHostContext(FUnknown* context) = 0;
};

class IBStream : public FUnknown {
public:
  // May deliver fewer bytes than asked for, so success alone doesn't prove the buffer full; the
  // count in numBytesRead does.
  virtual tresult VST3_CALL read(void* buffer, int32_t numBytes, int32_t* numBytesRead) = 0;
  virtual tresult VST3_CALL write(void* buffer, int32_t numBytes, int32_t* numBytesWritten) = 0;
  virtual tresult VST3_CALL seek(int64_t pos, int32_t mode, int64_t* result) = 0;
  virtual tresult VST3_CALL tell(int64_t* pos) = 0;
};

class IComponent : public IPluginBase {
public:
  // Writes 16 bytes to classId, which the caller provides. This links the component to a separate
  // controller class where there is one.
  virtual tresult VST3_CALL getControllerClassId(uint8_t* classId) = 0;
  virtual tresult VST3_CALL setIoMode(int32_t mode) = 0;
  virtual int32_t VST3_CALL getBusCount(int32_t type, int32_t dir) = 0;
  virtual tresult VST3_CALL getBusInfo(int32_t type, int32_t dir, int32_t index, BusInfo* bus) = 0;
  virtual tresult VST3_CALL getRoutingInfo(RoutingInfo* inInfo, RoutingInfo* outInfo) = 0;
  virtual tresult VST3_CALL activateBus(int32_t type, int32_t dir, int32_t index, TBool state) = 0;
  virtual tresult VST3_CALL setActive(TBool state) = 0;
  // Has the same signature as IEditController::setState. A class that implements both interfaces
  // has a single override answering for both, so it can't tell which of them the host called; the
  // same goes for getState.
  virtual tresult VST3_CALL setState(IBStream* state) = 0;
  virtual tresult VST3_CALL getState(IBStream* state) = 0;
};

class IAudioProcessor : public FUnknown {
public:
  // The arrays hold one arrangement for each bus, so numIns and numOuts count buses here too.
  virtual tresult VST3_CALL setBusArrangements(SpeakerArrangement* inputs, int32_t numIns,
                                               SpeakerArrangement* outputs, int32_t numOuts) = 0;
  virtual tresult VST3_CALL getBusArrangement(int32_t dir, int32_t index, SpeakerArrangement* arr) = 0;
  virtual tresult VST3_CALL canProcessSampleSize(int32_t symbolicSampleSize) = 0;
  virtual uint32_t VST3_CALL getLatencySamples() = 0;
  // Gives the limits that later process calls keep to: numSamples there is at most
  // maxSamplesPerBlock. It comes before processing starts, so this is the place to allocate, not
  // process.
  virtual tresult VST3_CALL setupProcessing(ProcessSetup* setup) = 0;
  virtual tresult VST3_CALL setProcessing(TBool state) = 0;
  // Called on the host's audio thread, where waiting for a lock or allocating memory can cause a
  // dropout. The record and its buffers are borrowed for the length of the call.
  virtual tresult VST3_CALL process(ProcessData* data) = 0;
  // Returns a sample count, or kNoTail or kInfiniteTail; a tresult would mean nothing here.
  virtual uint32_t VST3_CALL getTailSamples() = 0;
};

class IProcessContextRequirements : public FUnknown {
public:
  virtual uint32_t VST3_CALL getProcessContextRequirements() = 0;
};

// Declared early because IEditController returns a pointer to a view and IPlugFrame takes one, and
// the full interface comes after both.
class IPlugView;

class IComponentHandler : public FUnknown {
public:
  virtual tresult VST3_CALL beginEdit(ParamID id) = 0;
  // Belongs between beginEdit and endEdit for the same ID, so that the host can treat a whole
  // gesture as one change. The value is normalized.
  virtual tresult VST3_CALL performEdit(ParamID id, ParamValue valueNormalized) = 0;
  virtual tresult VST3_CALL endEdit(ParamID id) = 0;
  virtual tresult VST3_CALL restartComponent(int32_t flags) = 0;
};

class IEditController : public IPluginBase {
public:
  // Receives the component's state, not the controller's own, so that the controller's parameter
  // values can follow the component's.
  virtual tresult VST3_CALL setComponentState(IBStream* state) = 0;
  virtual tresult VST3_CALL setState(IBStream* state) = 0;
  virtual tresult VST3_CALL getState(IBStream* state) = 0;
  virtual int32_t VST3_CALL getParameterCount() = 0;
  virtual tresult VST3_CALL getParameterInfo(int32_t paramIndex, ParameterInfo* info) = 0;
  // The text goes into a buffer of 128 UTF-16 units that the caller provides; no length is passed,
  // so the writer must keep to that.
  virtual tresult VST3_CALL getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                                  char16* string) = 0;
  virtual tresult VST3_CALL getParamValueByString(ParamID id, char16* string,
                                                  ParamValue* valueNormalized) = 0;
  virtual ParamValue VST3_CALL normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
  virtual ParamValue VST3_CALL plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
  virtual ParamValue VST3_CALL getParamNormalized(ParamID id) = 0;
  virtual tresult VST3_CALL setParamNormalized(ParamID id, ParamValue value) = 0;
  virtual tresult VST3_CALL setComponentHandler(IComponentHandler* handler) = 0;
  // The view returned carries one reference for the caller; null says there is no view of that
  // name.
  virtual IPlugView* VST3_CALL createView(const char* name) = 0;
};

class IEditController2 : public FUnknown {
public:
  virtual tresult VST3_CALL setKnobMode(int32_t mode) = 0;
  // With onlyCheck set the call just asks whether help exists and must open nothing.
  virtual tresult VST3_CALL openHelp(TBool onlyCheck) = 0;
  virtual tresult VST3_CALL openAboutBox(TBool onlyCheck) = 0;
};

class IUnitInfo : public FUnknown {
public:
  virtual int32_t VST3_CALL getUnitCount() = 0;
  virtual tresult VST3_CALL getUnitInfo(int32_t unitIndex, UnitInfo* info) = 0;
  virtual int32_t VST3_CALL getProgramListCount() = 0;
  virtual tresult VST3_CALL getProgramListInfo(int32_t listIndex, ProgramListInfo* info) = 0;
  virtual tresult VST3_CALL getProgramName(int32_t listId, int32_t programIndex, char16* name) = 0;
  virtual tresult VST3_CALL getProgramInfo(int32_t listId, int32_t programIndex,
                                           const char* attributeId, char16* attributeValue) = 0;
  virtual tresult VST3_CALL hasProgramPitchNames(int32_t listId, int32_t programIndex) = 0;
  virtual tresult VST3_CALL getProgramPitchName(int32_t listId, int32_t programIndex,
                                                int16_t midiPitch, char16* name) = 0;
  virtual int32_t VST3_CALL getSelectedUnit() = 0;
  virtual tresult VST3_CALL selectUnit(int32_t unitId) = 0;
  virtual tresult VST3_CALL getUnitByBus(int32_t type, int32_t dir, int32_t busIndex,
                                         int32_t channel, int32_t* unitId) = 0;
  virtual tresult VST3_CALL setUnitProgramData(int32_t listOrUnitId, int32_t programIndex,
                                               IBStream* data) = 0;
};

class IParamValueQueue : public FUnknown {
public:
  virtual ParamID VST3_CALL getParameterId() = 0;
  virtual int32_t VST3_CALL getPointCount() = 0;
  // The offset counts samples from the start of the block, and the value is normalized. Both are
  // written through pointers because the return value is the result code.
  virtual tresult VST3_CALL getPoint(int32_t index, int32_t* sampleOffset, ParamValue* value) = 0;
  virtual tresult VST3_CALL addPoint(int32_t sampleOffset, ParamValue value, int32_t* index) = 0;
};

class IParameterChanges : public FUnknown {
public:
  virtual int32_t VST3_CALL getParameterCount() = 0;
  virtual IParamValueQueue* VST3_CALL getParameterData(int32_t index) = 0;
  // Takes the ID by pointer, unlike most calls here; the position of the queue is written to
  // index.
  virtual IParamValueQueue* VST3_CALL addParameterData(const ParamID* id, int32_t* index) = 0;
};

class IPlugFrame : public FUnknown {
public:
  // The host may call the view's onSize before this returns, so the caller's state must already be
  // consistent when it asks.
  virtual tresult VST3_CALL resizeView(IPlugView* view, ViewRect* newSize) = 0;
};

class IPlugView : public FUnknown {
public:
  virtual tresult VST3_CALL isPlatformTypeSupported(const char* type) = 0;
  // The meaning of parent depends on type: with "HWND" it is the window handle itself, with
  // "X11EmbedWindowID" a window number carried in the pointer, which must not be dereferenced.
  virtual tresult VST3_CALL attached(void* parent, const char* type) = 0;
  virtual tresult VST3_CALL removed() = 0;
  virtual tresult VST3_CALL onWheel(float distance) = 0;
  virtual tresult VST3_CALL onKeyDown(char16 key, int16_t keyCode, int16_t modifiers) = 0;
  virtual tresult VST3_CALL onKeyUp(char16 key, int16_t keyCode, int16_t modifiers) = 0;
  virtual tresult VST3_CALL getSize(ViewRect* size) = 0;
  virtual tresult VST3_CALL onSize(ViewRect* newSize) = 0;
  virtual tresult VST3_CALL onFocus(TBool state) = 0;
  virtual tresult VST3_CALL setFrame(IPlugFrame* frame) = 0;
  virtual tresult VST3_CALL canResize() = 0;
  // Reads and writes the same rectangle: the host proposes a size and the view changes it in place
  // to one it accepts.
  virtual tresult VST3_CALL checkSizeConstraint(ViewRect* rect) = 0;
};

class IPlugViewContentScaleSupport : public FUnknown {
public:
  // Stands beside IPlugView instead of extending it. An object that implements both has two
  // tables, and its address differs with the interface, so queryInterface must cast to the one
  // asked for before storing the pointer.
  virtual tresult VST3_CALL setContentScaleFactor(float factor) = 0;
};

class IEventHandler : public FUnknown {
public:
  // Receives the descriptor, so one handler can serve several.
  virtual void VST3_CALL onFDIsSet(int fd) = 0;
};

class ITimerHandler : public FUnknown {
public:
  virtual void VST3_CALL onTimer() = 0;
};

class IRunLoop : public FUnknown {
public:
  // The registration is known by the handler's pointer, not by a number, so the same pointer must
  // be passed to unregisterEventHandler. That has to happen before the handler is destroyed, or
  // the run loop would call a dead object.
  virtual tresult VST3_CALL registerEventHandler(IEventHandler* handler, int fd) = 0;
  virtual tresult VST3_CALL unregisterEventHandler(IEventHandler* handler) = 0;
  // The interval is in whole milliseconds: 8 asks for 1000 / 8 = 125 ticks a second at most.
  virtual tresult VST3_CALL registerTimer(ITimerHandler* handler, uint64_t milliseconds) = 0;
  virtual tresult VST3_CALL unregisterTimer(ITimerHandler* handler) = 0;
};

// ---- Layout checks: size, then the offsets of the fields after the first ----

/// The offset on 32-bit targets, or on 64-bit ones.
constexpr std::size_t Layout(std::size_t on32, std::size_t on64) {
  // Only ProcessData needs this, since its run of pointers changes width. AudioBusBuffers has a
  // pointer too, but as its last field; on 32-bit targets padding fills the place of the other
  // half.
  return sizeof(void*) == 4 ? on32 : on64;
}

// Alignment 1 lets an ID stand at any offset.
static_assert(sizeof(Uid) == 16 && alignof(Uid) == 1);
static_assert(sizeof(char16) == 2);

static_assert(sizeof(PFactoryInfo) == 452 && alignof(PFactoryInfo) == 4);
static_assert(offsetof(PFactoryInfo, url) == 64 && offsetof(PFactoryInfo, email) == 320);
static_assert(offsetof(PFactoryInfo, flags) == 448);

static_assert(sizeof(PClassInfo) == 116 && alignof(PClassInfo) == 4);
static_assert(offsetof(PClassInfo, cardinality) == 16 && offsetof(PClassInfo, category) == 20);
static_assert(offsetof(PClassInfo, name) == 52);

static_assert(sizeof(PClassInfo2) == 440 && alignof(PClassInfo2) == 4);
static_assert(offsetof(PClassInfo2, cardinality) == 16 && offsetof(PClassInfo2, category) == 20);
static_assert(offsetof(PClassInfo2, name) == 52 && offsetof(PClassInfo2, classFlags) == 116);
static_assert(offsetof(PClassInfo2, subCategories) == 120 && offsetof(PClassInfo2, vendor) == 248);
static_assert(offsetof(PClassInfo2, version) == 312 && offsetof(PClassInfo2, sdkVersion) == 376);

static_assert(sizeof(PClassInfoW) == 696 && alignof(PClassInfoW) == 4);
static_assert(offsetof(PClassInfoW, cardinality) == 16 && offsetof(PClassInfoW, category) == 20);
static_assert(offsetof(PClassInfoW, name) == 52 && offsetof(PClassInfoW, classFlags) == 180);
static_assert(offsetof(PClassInfoW, subCategories) == 184 && offsetof(PClassInfoW, vendor) == 312);
static_assert(offsetof(PClassInfoW, version) == 440 && offsetof(PClassInfoW, sdkVersion) == 568);

// This relies on doubles aligned to 8 bytes, as on the three targets. A 32-bit Linux build would
// align them to 4 inside a struct, make this one 20 bytes long and stop here.
static_assert(sizeof(ProcessSetup) == 24 && alignof(ProcessSetup) == 8);
static_assert(offsetof(ProcessSetup, symbolicSampleSize) == 4);
static_assert(offsetof(ProcessSetup, maxSamplesPerBlock) == 8 && offsetof(ProcessSetup, sampleRate) == 16);

static_assert(sizeof(AudioBusBuffers) == 24 && alignof(AudioBusBuffers) == 8);
static_assert(offsetof(AudioBusBuffers, silenceFlags) == 8);
static_assert(offsetof(AudioBusBuffers, channelBuffers) == 16);

// Twenty bytes of counts and seven pointers: 20 + 7 * 4 = 48, or 24 + 7 * 8 = 80 once the first
// pointer is aligned.
static_assert(sizeof(ProcessData) == Layout(48, 80) && alignof(ProcessData) == Layout(4, 8));
static_assert(offsetof(ProcessData, symbolicSampleSize) == 4 && offsetof(ProcessData, numSamples) == 8);
static_assert(offsetof(ProcessData, numInputs) == 12 && offsetof(ProcessData, numOutputs) == 16);
static_assert(offsetof(ProcessData, inputs) == Layout(20, 24));
static_assert(offsetof(ProcessData, outputs) == Layout(24, 32));
static_assert(offsetof(ProcessData, inputParameterChanges) == Layout(28, 40));
static_assert(offsetof(ProcessData, outputParameterChanges) == Layout(32, 48));
static_assert(offsetof(ProcessData, inputEvents) == Layout(36, 56));
static_assert(offsetof(ProcessData, outputEvents) == Layout(40, 64));
static_assert(offsetof(ProcessData, processContext) == Layout(44, 72));

static_assert(sizeof(Chord) == 4 && alignof(Chord) == 2);
static_assert(sizeof(FrameRate) == 8 && alignof(FrameRate) == 4);
static_assert(sizeof(ProcessContext) == 112 && alignof(ProcessContext) == 8);
static_assert(offsetof(ProcessContext, sampleRate) == 8 && offsetof(ProcessContext, projectTimeSamples) == 16);
static_assert(offsetof(ProcessContext, systemTime) == 24 && offsetof(ProcessContext, continuousTimeSamples) == 32);
static_assert(offsetof(ProcessContext, projectTimeMusic) == 40 && offsetof(ProcessContext, barPositionMusic) == 48);
static_assert(offsetof(ProcessContext, cycleStartMusic) == 56 && offsetof(ProcessContext, cycleEndMusic) == 64);
static_assert(offsetof(ProcessContext, tempo) == 72 && offsetof(ProcessContext, timeSigNumerator) == 80);
static_assert(offsetof(ProcessContext, timeSigDenominator) == 84 && offsetof(ProcessContext, chord) == 88);
static_assert(offsetof(ProcessContext, smpteOffsetSubframes) == 92 && offsetof(ProcessContext, frameRate) == 96);
static_assert(offsetof(ProcessContext, samplesToNextClock) == 104);

static_assert(sizeof(BusInfo) == 276 && alignof(BusInfo) == 4);
static_assert(offsetof(BusInfo, direction) == 4 && offsetof(BusInfo, channelCount) == 8);
static_assert(offsetof(BusInfo, name) == 12 && offsetof(BusInfo, busType) == 268);
static_assert(offsetof(BusInfo, flags) == 272);

static_assert(sizeof(RoutingInfo) == 12 && alignof(RoutingInfo) == 4);
static_assert(offsetof(RoutingInfo, busIndex) == 4 && offsetof(RoutingInfo, channel) == 8);

static_assert(sizeof(ParameterInfo) == 792 && alignof(ParameterInfo) == 8);
static_assert(offsetof(ParameterInfo, title) == 4 && offsetof(ParameterInfo, shortTitle) == 260);
static_assert(offsetof(ParameterInfo, units) == 516 && offsetof(ParameterInfo, stepCount) == 772);
static_assert(offsetof(ParameterInfo, defaultNormalizedValue) == 776);
static_assert(offsetof(ParameterInfo, unitId) == 784 && offsetof(ParameterInfo, flags) == 788);

static_assert(sizeof(UnitInfo) == 268 && alignof(UnitInfo) == 4);
static_assert(offsetof(UnitInfo, parentUnitId) == 4 && offsetof(UnitInfo, name) == 8);
static_assert(offsetof(UnitInfo, programListId) == 264);

static_assert(sizeof(ProgramListInfo) == 264 && alignof(ProgramListInfo) == 4);
static_assert(offsetof(ProgramListInfo, name) == 4 && offsetof(ProgramListInfo, programCount) == 260);

static_assert(sizeof(ViewRect) == 16);
static_assert(offsetof(ViewRect, top) == 4 && offsetof(ViewRect, right) == 8 && offsetof(ViewRect, bottom) == 12);

// The worked example of the byte order: IComponent's ID.
#if defined(_WIN32)
static_assert(kIComponentIid.bytes[0] == 0x31 && kIComponentIid.bytes[3] == 0xE8 &&
              kIComponentIid.bytes[4] == 0xD5 && kIComponentIid.bytes[7] == 0x43 &&
              kIComponentIid.bytes[8] == 0x92);
#else
// The first two words keep their written order here, E8 31 FF 31 and F2 D5 43 01. Byte 8 is 0x92
// on Windows as well, which shows that the third word is never swapped.
static_assert(kIComponentIid.bytes[0] == 0xE8 && kIComponentIid.bytes[3] == 0x31 &&
              kIComponentIid.bytes[4] == 0xF2 && kIComponentIid.bytes[7] == 0x01 &&
              kIComponentIid.bytes[8] == 0x92);
#endif

}  // namespace Vst3
