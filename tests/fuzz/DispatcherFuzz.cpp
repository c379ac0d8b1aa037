// A host session decoded from the input: dispatcher requests with any opcode, index, value and
// option; the three process callbacks with any frame count; parameter set and get; and changes of
// what the host answers about tempo and transport. Values may be hostile, but pointers never are:
// every request carries buffers of the size a real host gives for that opcode, and effClose comes
// only at the end of the session.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>

#include "EffectChecks.h"
#include "FuzzInput.h"
#include "FuzzSeeds.h"
#include "FuzzTargets.h"
#include "vst/VstTextBounds.h"

namespace {

// Replays a bounded number of host steps against one effect instance, then requires sane
// parameters and a stable state. Each step starts with a draw for its kind; its arguments come
// from tables of usual and edge values or from raw input. Chunks the plug-in hands out are kept in
// the Session, so later requests can give them back whole or damaged. HostSessionWriter builds
// inputs through HostSessionCodec, which mirrors the decoder field by field, so a change in what
// the decoder reads, or in which order, has to be made on both sides.
constexpr int kLongestSession = 64;       // steps per input, so one input stays quick
constexpr int kLongestHostCall = 4096;    // frames; longer than several block sizes below
// The most a 16-bit length can state. HostSessionWriter::SetChunk cuts to this before its cast to
// uint16_t, where 65536 bytes would otherwise be announced as 0.
constexpr std::size_t kLongestChunk = 65535;
constexpr std::size_t kLongestText = 300;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The numbers are part of the input format: the codec writes them as a byte and the decoder casts
// its draw back. The three process steps must stay adjacent and in this order, because
// HostSessionWriter::Process adds its callback number to ProcessReplacing: 1 + 2 gives 3,
// ProcessDoubles. kCount bounds the draw and must stay last.
enum class HostStep : uint8_t {
  Request,
  ProcessReplacing,
  ProcessAccumulating,
  ProcessDoubles,
  SetParameter,
  GetParameter,
  Transport,
  Restart,
  kCount
};

// The values hosts use, and the edges around them.
const VstInt32 kIndexes[] = {0, 1, 2, 5, 6, 7, 8, 13, 16, 19, 21, 22, 23, 127, 128, -1};
// Table entries are stored in an input by position, here and in the tables below. Reordering or
// inserting entries changes what an already stored input means, while inputs built by
// HostSessionWriter look the position up anew.
const VstIntPtr kValues[] = {0, 1, 2, 3, 5, 7, 8, 13, 19, 21, 22, 127, 128, -1, 512, 65536, 65537};
const float kSampleRates[] = {44100.0f, 48000.0f, 22050.0f, 88200.0f, 96000.0f, 8000.0f,
                              1000.0f,  999.0f,   192000.0f, 0.0f,    -44100.0f, kNaN, kInfinity};
const VstIntPtr kBlockSizes[] = {512, 1024, 64, 1, 2, 100, 256, 2048, 4096, 0, -1, 65536, 65537};
const VstInt32 kFrameCounts[] = {0, 1, 2, 3, 16, 63, 64, 100, 256, 511, 512, 1000, 1024, 1025, 4096, -1};
const float kNormalised[] = {0.0f, 1.0f, 0.5f, 0.25f, 0.999f, 0.001f, -0.5f, 1.5f, kNaN, kInfinity,
                             -kInfinity, 1e-40f};
const float kOptions[] = {0.0f, 0.5f, 1.0f, -1.0f, 2.0f, 1e30f, -1e30f, kNaN, kInfinity, -0.0f};
const double kTempos[] = {120.0, 60.0, 240.0, 30.0, 1.0, 0.01, 999.0, 0.0, -120.0, 1e-300, 1e300,
                          std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
const double kPositions[] = {0.0, 99.5, 44100.0, -1.0, 1e12, 1e300, std::numeric_limits<double>::quiet_NaN()};
const VstInt32 kTimeFlags[] = {kVstTransportPlaying | kVstPpqPosValid | kVstTempoValid | kVstBarsValid | kVstTimeSigValid,
                               kVstTempoValid, 0, kVstTransportPlaying, -1};
const VstInt32 kSignatureParts[] = {4, 3, 7, 8, 16, 1, 0, -4};
const VstInt32 kProcessLevels[] = {kVstProcessLevelRealtime, kVstProcessLevelOffline, kVstProcessLevelUser, 0};
const VstInt32 kChannelCounts[] = {2, 1, 0, 8, -1, 1000};
const VstInt32 kVendorIndexes[] = {effGetParamDisplay, 8, 0, 1, -1};
const VstInt32 kKeyNumbers[] = {60, 0, 127, 128, -1};
const int32_t kSysExSizes[] = {0, 1, 6, 64, 256};

// What the session keeps between requests: the chunks handed out, to be restored later (whole,
// cut short or with a byte changed).
struct Session {
  // Both stay empty until an effGetChunk returns a positive size; each later one replaces the copy
  // for its kind.
  std::vector<uint8_t> saved[2];  // [0] bank, [1] program
};

// A host text: the input's bytes and the terminating zero.
std::vector<char> TerminatedText(FuzzInput& in) {
  // The bytes may contain zeros themselves, so the plug-in can see a shorter text than was drawn.
  // The zero appended below ends the text in every case.
  const std::vector<uint8_t> bytes = in.Bytes(kLongestText);
  std::vector<char> text(bytes.begin(), bytes.end());
  text.push_back('\0');
  return text;
}

// A buffer the plug-in is to fill, marked so that an untouched one can be told from a filled one.
std::vector<char> MarkedBuffer(std::size_t size) { return std::vector<char>(size, '\x55'); }

// Passes when every byte still holds the mark, or when a zero lies somewhere inside the buffer. A
// text that fills the buffer to its last byte without a zero fails: 256 characters in a 256-byte
// buffer, where 255 and the zero would pass.
void RequireUntouchedOrTerminated(const std::vector<char>& buffer, const char* rule) {
  const bool untouched = std::all_of(buffer.begin(), buffer.end(), [](char c) { return c == '\x55'; });
  FuzzRequire(untouched || std::memchr(buffer.data(), 0, buffer.size()) != nullptr, rule);
}

// The bytes of one effSetChunk: from the input, or a chunk handed out earlier, whole, cut or with
// one byte changed.
std::vector<uint8_t> ChunkBytes(FuzzInput& in, const Session& session, VstInt32 index) {
  // Any index other than 0 means the program chunk, the same rule SendRequest follows when it
  // saves one.
  const std::vector<uint8_t>& saved = session.saved[index == 0 ? 0 : 1];
  switch (in.Below(4)) {
    case 1: return saved;
    case 2: {
      std::vector<uint8_t> cut = saved;
      // The remainder makes the cut chunk strictly shorter than the saved one: a draw of 700 on
      // 300 bytes leaves 100. An empty chunk is tested first because a remainder by zero is
      // undefined, and then nothing is drawn.
      cut.resize(cut.empty() ? 0 : in.Raw<uint16_t>() % cut.size());
      return cut;
    }
    case 3: {
      std::vector<uint8_t> changed = saved;
      const auto at = in.Raw<uint16_t>();
      const uint8_t to = in.Byte();
      // A draw of 1000 on a 300-byte chunk changes byte 100. Position and new value are drawn
      // before the test for empty, so this case takes the same fields from the input either way.
      // The new value may equal the old one, which leaves the chunk whole.
      if (!changed.empty()) changed[at % changed.size()] = to;
      return changed;
    }
    default: return in.Bytes(kLongestChunk);
  }
}

// A VstEvents block of up to eight events of every kind, with sysex dumps of their stated size.
class EventBlock {
public:
  explicit EventBlock(FuzzInput& in) {
    const int count = in.Below(9);
    mBlock.resize(sizeof(VstEvents) + sizeof(VstEvent*) * static_cast<std::size_t>(count));
    auto* events = reinterpret_cast<VstEvents*>(mBlock.data());
    events->numEvents = count;
    // All three vectors get their final size before the first event is built. Event() hands out
    // addresses of their elements, and growing a vector later would leave the slots pointing at
    // freed memory.
    mMidi.resize(static_cast<std::size_t>(count));
    mSysEx.resize(static_cast<std::size_t>(count));
    mDumps.resize(static_cast<std::size_t>(count));
    // The block really holds count pointers, more than the record declares.
    auto** slots = reinterpret_cast<VstEvent**>(mBlock.data() + offsetof(VstEvents, events));
    for (int i = 0; i < count; ++i) slots[i] = Event(in, static_cast<std::size_t>(i));
  }
  VstEvents* Events() { return reinterpret_cast<VstEvents*>(mBlock.data()); }

private:
  VstEvent* Event(FuzzInput& in, std::size_t i) {
    switch (in.Below(4)) {
      // A null slot is still counted in numEvents, so the plug-in meets gaps in the list.
      case 0: return nullptr;
      case 1: {
        VstMidiSysexEvent& sysex = mSysEx[i];
        sysex.type = kVstSysExType;
        sysex.byteSize = sizeof(VstMidiSysexEvent);
        // Sixteen signed bits give offsets from -32768 to 32767, so an event can lie before the
        // block or far behind its end.
        sysex.deltaFrames = in.Raw<int16_t>();
        mDumps[i] = in.Bytes(0);
        mDumps[i].resize(static_cast<std::size_t>(in.Pick(kSysExSizes)), 0xF7);
        // Size and address are taken after the resize, which may move the dump. The stated size is
        // thus the size of the buffer it points to.
        sysex.dumpBytes = static_cast<VstInt32>(mDumps[i].size());
        sysex.sysexDump = reinterpret_cast<char*>(mDumps[i].data());
        return reinterpret_cast<VstEvent*>(&sysex);
      }
      // Two of the four draws, 2 and 3, end here, so MIDI events come up twice as often as sysex
      // or null ones.
      default: {
        VstMidiEvent& midi = mMidi[i];
        midi.type = in.Flag() ? kVstMidiType : in.Raw<VstInt32>();
        midi.byteSize = sizeof(VstMidiEvent);
        midi.deltaFrames = in.Raw<int16_t>();
        for (char& byte : midi.midiData) byte = static_cast<char>(in.Byte());
        return reinterpret_cast<VstEvent*>(&midi);
      }
    }
  }

  std::vector<uint8_t> mBlock;
  std::vector<VstMidiEvent> mMidi;
  std::vector<VstMidiSysexEvent> mSysEx;
  std::vector<std::vector<uint8_t>> mDumps;
};

// Sends one request in three stages: draw the common arguments, replace those the opcode needs in
// a special form and attach its buffer, then check what came back. The buffers are locals of this
// function and live until the checks are done; a chunk worth keeping is copied into the session.
void SendRequest(HostedEffect& effect, FuzzInput& in, Session& session) {
  // A first byte below 240 picks an opcode with Below(80); the other 16 of 256 values take a raw
  // 32-bit opcode. HostSessionCodec::Request writes 255 to reach the raw path and name its opcode
  // exactly.
  const VstInt32 opcode = in.Byte() < 240 ? in.Below(80) : in.Raw<VstInt32>();
  // effClose ends the session (the host's last word); effEditOpen needs a parent window, which a
  // host without a user interface cannot give.
  if (opcode == effClose || opcode == effEditOpen) return;
  // These three are drawn for every opcode that gets this far, even when the switch below replaces
  // them. Their bytes are consumed regardless, so HostSessionCodec::Request writes all three each
  // time.
  VstInt32 index = in.PickOrRaw(kIndexes);
  VstIntPtr value = in.PickOrRaw(kValues);
  float option = in.PickOrRaw(kOptions);
  void* ptr = nullptr;

  // The buffers a real host hands along with each request.
  std::vector<char> text;
  std::vector<uint8_t> bytes(1024, 0);  // a zeroed stand-in for records this code does not declare
  ERect* rectAddress = nullptr;
  ERect drawRect{};
  void* chunkAddress = nullptr;
  VstPinProperties pin{};
  VstSpeakerArrangement arrangements[2]{};
  VstSpeakerArrangement* arrangementAddresses[2] = {nullptr, nullptr};
  MidiKeyName key{};
  VstPatchChunkInfo patch{};
  std::unique_ptr<EventBlock> events;

  switch (opcode) {
    case effSetProgramName:
    case effString2Parameter:
    case effCanDo:
      text = TerminatedText(in);
      ptr = text.data();
      break;
    case effGetProgramName:
    case effGetProgramNameIndexed:
      text = MarkedBuffer(kProgramNameBytes);
      ptr = text.data();
      break;
    case effGetParamLabel:
    case effGetParamDisplay:
    case effGetParamName:
      text = MarkedBuffer(kParameterTextBytes);
      ptr = text.data();
      break;
    case effGetEffectName:
    case effGetVendorString:
    case effGetProductString:
    case effShellGetNextPlugin:
      text = MarkedBuffer(kIdentityTextBytes);
      ptr = text.data();
      break;
    case effGetErrorText:
      text = MarkedBuffer(256);
      ptr = text.data();
      break;
    case effVendorSpecific:
      index = in.PickOrRaw(kVendorIndexes);
      option = in.PickOrRaw(kNormalised);
      // Without the flag ptr stays null and text stays empty, which also skips the text check
      // after the call.
      if (in.Flag()) {
        text = MarkedBuffer(kParameterTextBytes);
        ptr = text.data();
      }
      break;
    case effSetSampleRate:
    case effSetBlockSizeAndSampleRate:
      option = in.PickOrRaw(kSampleRates);
      value = in.PickOrRaw(kBlockSizes);
      break;
    case effSetBlockSize: value = in.PickOrRaw(kBlockSizes); break;
    case effEditGetRect: ptr = &rectAddress; break;
    case effEditDraw: ptr = &drawRect; break;
    case effGetChunk: ptr = &chunkAddress; break;
    case effSetChunk:
      bytes = ChunkBytes(in, session, index);
      // In 240 of 256 cases the true size is stated, otherwise a number from -255 to 0. The stated
      // size therefore never exceeds the buffer.
      value = in.Byte() < 240 ? static_cast<VstIntPtr>(bytes.size()) : -in.Raw<uint8_t>();
      bytes.reserve(1);  // a real buffer even for an empty chunk
      ptr = bytes.data();
      break;
    case effProcessEvents:
      events = std::make_unique<EventBlock>(in);
      ptr = events->Events();
      break;
    case effGetInputProperties:
    case effGetOutputProperties: ptr = &pin; break;
    case effSetSpeakerArrangement:
      arrangements[0].numChannels = in.PickOrRaw(kChannelCounts);
      arrangements[1].numChannels = in.PickOrRaw(kChannelCounts);
      // The two flags are independent, so the plug-in may get both arrangements, either one or
      // none. The channel counts may be negative or as high as 1000 while each record keeps its
      // declared size.
      value = in.Flag() ? reinterpret_cast<VstIntPtr>(&arrangements[0]) : 0;
      ptr = in.Flag() ? &arrangements[1] : nullptr;
      break;
    case effGetSpeakerArrangement:
      // The plug-in is given the addresses of two pointers to fill in. They start as null, and the
      // check after the call skips any that stay so.
      value = reinterpret_cast<VstIntPtr>(&arrangementAddresses[0]);
      ptr = &arrangementAddresses[1];
      break;
    case effGetMidiKeyName:
      key.thisKeyNumber = in.PickOrRaw(kKeyNumbers);
      ptr = &key;
      break;
    case effBeginLoadBank:
    case effBeginLoadProgram: ptr = &patch; break;
    default: ptr = bytes.data(); break;
  }

  const VstIntPtr result = effect.Dispatch(opcode, index, value, ptr, option);

  // Whatever the plug-in hands back must be readable for its whole stated size.
  switch (opcode) {
    case effGetChunk:
      // The copy is made before another request can change or release the plug-in's buffer. It
      // also reads every byte of the stated size, so a size larger than the buffer reads past its
      // end here.
      if (result > 0) {
        FuzzRequire(chunkAddress != nullptr, "a chunk size comes with the chunk's address");
        const auto* first = static_cast<const uint8_t*>(chunkAddress);
        session.saved[index == 0 ? 0 : 1].assign(first, first + result);
      }
      break;
    case effEditGetRect:
      if (result && rectAddress) FuzzRequire(rectAddress->bottom >= rectAddress->top, "the edit rectangle is upright");
      break;
    case effGetSpeakerArrangement:
      for (VstSpeakerArrangement* arrangement : arrangementAddresses) {
        if (arrangement) FuzzRequire(arrangement->numChannels >= 0, "a speaker arrangement counts its channels");
      }
      break;
    case effGetMidiKeyName:
      FuzzRequire(std::memchr(key.keyName, 0, sizeof key.keyName) != nullptr, "a key name ends within its field");
      break;
    case effGetInputProperties:
    case effGetOutputProperties:
      FuzzRequire(std::memchr(pin.label, 0, sizeof pin.label) != nullptr, "a pin label ends within its field");
      break;
    default:
      // An empty text means the request carried no text buffer. Texts passed in by the host come
      // through here too and already hold their own zero.
      if (!text.empty()) RequireUntouchedOrTerminated(text, "a text written to the host ends within its buffer");
      break;
  }
}

// Host audio of the given frame count: silence, noise, an impulse, full-scale square, or raw
// values from the input (which may be NaN or infinite: hosts pass on what they are given).
template <class Sample>
void FillAudio(FuzzInput& in, std::vector<Sample> (&channels)[2]) {
  const int content = in.Below(5);
  // The lowest bit is forced on because xorshift never leaves a state of 0: the noise would be
  // pure silence.
  uint32_t noise = in.Raw<uint32_t>() | 1u;
  std::vector<float> raw;
  if (content == 4) {
    for (int i = 0; i < 8; ++i) raw.push_back(in.Raw<float>());
  }
  for (auto& channel : channels) {
    for (std::size_t i = 0; i < channel.size(); ++i) {
      switch (content) {
        case 0: channel[i] = 0; break;
        case 1:
          // The state runs on from the first channel into the second, so left and right get
          // different noise. Read as signed and divided by 2^31, it lies between -1 and 1.
          noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
          channel[i] = static_cast<Sample>(static_cast<int32_t>(noise)) / Sample(2147483648.0);
          break;
        case 2: channel[i] = i == 0 ? 1 : 0; break;
        // The sign flips every 32 samples: samples 0 to 31 are -1, 32 to 63 are 1, and so on.
        case 3: channel[i] = (i / 32) % 2 ? 1 : -1; break;
        default: channel[i] = static_cast<Sample>(raw[i % raw.size()]); break;
      }
    }
  }
}

void Process(HostedEffect& effect, FuzzInput& in, HostStep step) {
  const VstInt32 frames = std::clamp<VstInt32>(in.PickOrRaw(kFrameCounts), -16, kLongestHostCall);
  // The buffers hold at least one sample even for a count of 0 or below, so the channel pointers
  // are real, while the callback is still told the drawn count: -1 comes with one-sample buffers.
  const std::size_t length = static_cast<std::size_t>(std::max(frames, 1));
  AEffect* record = effect.Record();
  if (step == HostStep::ProcessDoubles) {
    std::vector<double> in64[2] = {std::vector<double>(length), std::vector<double>(length)};
    std::vector<double> out64[2] = {std::vector<double>(length), std::vector<double>(length)};
    FillAudio(in, in64);
    double* inputs[2] = {in64[0].data(), in64[1].data()};
    double* outputs[2] = {out64[0].data(), out64[1].data()};
    // Hosts may process in place: the outputs are then the inputs.
    record->processDoubleReplacing(record, inputs, in.Flag() ? inputs : outputs, frames);
    return;
  }
  std::vector<float> in32[2] = {std::vector<float>(length), std::vector<float>(length)};
  std::vector<float> out32[2] = {std::vector<float>(length), std::vector<float>(length)};
  FillAudio(in, in32);
  float* inputs[2] = {in32[0].data(), in32[1].data()};
  float* outputs[2] = {out32[0].data(), out32[1].data()};
  if (step == HostStep::ProcessReplacing) {
    record->processReplacing(record, inputs, outputs, frames);
  } else {
    record->process(record, inputs, outputs, frames);
  }
}

// The reads follow the order in which HostSessionWriter::Tempo writes them. Assignments in
// separate statements fix that order, so moving a line here changes what existing inputs mean.
void ChangeTransport(TestHost& host, FuzzInput& in) {
  HostTransport transport;
  transport.answers = in.Byte() != 0;
  transport.tempo = in.PickOrRaw(kTempos);
  transport.samplePosition = in.PickOrRaw(kPositions);
  transport.ppqPosition = in.PickOrRaw(kPositions);
  transport.barStart = in.PickOrRaw(kPositions);
  transport.flags = in.PickOrRaw(kTimeFlags);
  transport.numerator = in.PickOrRaw(kSignatureParts);
  transport.denominator = in.PickOrRaw(kSignatureParts);
  host.SetTransport(transport);
  host.SetProcessLevel(in.PickOrRaw(kProcessLevels));
}

void Restart(HostedEffect& effect, FuzzInput& in) {
  const float rate = in.PickOrRaw(kSampleRates);
  const VstIntPtr blockSize = in.PickOrRaw(kBlockSizes);
  // Rate and block size change only while the effect is switched off, and the last call switches
  // it on again, so the following steps meet a running effect.
  effect.Dispatch(effMainsChanged, 0, 0);
  effect.Dispatch(effSetSampleRate, 0, 0, nullptr, rate);
  effect.Dispatch(effSetBlockSize, 0, blockSize);
  effect.Dispatch(effMainsChanged, 0, 1);
}

template <class T, std::size_t N>
uint8_t TableIndex(const T (&table)[N], T value) {
  for (std::size_t i = 0; i < N; ++i) {
    // Compares bytes, not values: a NaN finds its own entry although it is unequal to itself, and
    // -0.0 is kept apart from 0.0. A miss also returns 0, so the caller must compare the entry
    // again.
    if (std::memcmp(&table[i], &value, sizeof(T)) == 0) return static_cast<uint8_t>(i);
  }
  return 0;
}

}  // namespace

// Writes the fields in exactly the order the decoder above reads them.
class HostSessionCodec {
public:
  // Holds a reference to the writer's own bytes, so even a temporary codec appends to the session
  // being built.
  explicit HostSessionCodec(HostSessionWriter& writer) : mBytes(writer.mBytes) {}
  void Step(HostStep step) { mBytes.push_back(static_cast<uint8_t>(step)); }
  void Byte(uint8_t value) { mBytes.push_back(value); }
  template <class T>
  void Raw(T value) {
    const auto* raw = reinterpret_cast<const uint8_t*>(&value);
    mBytes.insert(mBytes.end(), raw, raw + sizeof(T));
  }
  template <class T, std::size_t N>
  void PickOrRaw(const T (&table)[N], T value) {
    const uint8_t at = TableIndex(table, value);
    // Tells a real match at position 0 from a miss. A match is written as 0 and the position,
    // anything else as 255 and the raw value, so a value absent from the table still arrives
    // unchanged.
    if (std::memcmp(&table[at], &value, sizeof(T)) == 0) {
      Byte(0);
      Byte(at);
    } else {
      Byte(255);
      Raw(value);
    }
  }
  // Writes just the part common to all requests. An opcode for which SendRequest draws more, such
  // as effSetChunk, needs its extra fields appended right after this call.
  void Request(VstInt32 opcode, VstInt32 index, VstIntPtr value) {
    Step(HostStep::Request);
    Byte(255);
    Raw(opcode);
    PickOrRaw(kIndexes, index);
    PickOrRaw(kValues, value);
    PickOrRaw(kOptions, 0.0f);
  }

private:
  std::vector<uint8_t>& mBytes;
};

HostSessionWriter& HostSessionWriter::Restart(float sampleRate, int32_t blockSize) {
  HostSessionCodec codec(*this);
  codec.Step(HostStep::Restart);
  codec.PickOrRaw(kSampleRates, sampleRate);
  // The cast gives the value the table's type, which template deduction requires, and makes a raw
  // value as wide as the one Restart reads.
  codec.PickOrRaw(kBlockSizes, static_cast<VstIntPtr>(blockSize));
  return *this;
}

HostSessionWriter& HostSessionWriter::Process(int callback, int32_t frames) {
  HostSessionCodec codec(*this);
  // callback must be 0, 1 or 2, for replacing, accumulating and double processing; 3 would already
  // name SetParameter and shift the meaning of all that follows.
  codec.Step(static_cast<HostStep>(static_cast<int>(HostStep::ProcessReplacing) + callback));
  codec.PickOrRaw(kFrameCounts, frames);
  codec.Byte(1);  // noise
  // The seed depends on how many bytes are already written, so process steps at different places
  // in a session get different noise.
  codec.Raw<uint32_t>(static_cast<uint32_t>(mBytes.size()) * 2654435761u);
  // Only the double callback reads a flag after its audio. Written for the float callbacks, this
  // byte would be taken as the next step.
  if (callback == 2) codec.Byte(0);  // separate output buffers
  return *this;
}

HostSessionWriter& HostSessionWriter::SetParameter(int32_t index, float value) {
  HostSessionCodec codec(*this);
  codec.Step(HostStep::SetParameter);
  codec.PickOrRaw(kIndexes, index);
  codec.PickOrRaw(kNormalised, value);
  return *this;
}

HostSessionWriter& HostSessionWriter::SetProgram(int32_t program) {
  HostSessionCodec(*this).Request(effSetProgram, 0, program);
  return *this;
}

HostSessionWriter& HostSessionWriter::GetChunk(int32_t index) {
  HostSessionCodec(*this).Request(effGetChunk, index, 0);
  return *this;
}

HostSessionWriter& HostSessionWriter::SetChunk(int32_t index, const std::vector<uint8_t>& bytes) {
  HostSessionCodec codec(*this);
  codec.Request(effSetChunk, index, 0);
  // Selects the default case of ChunkBytes, which reads the 16-bit length and the bytes that
  // follow. The closing 0 is below 240 and so makes SendRequest state the true size.
  codec.Byte(0);  // bytes from the input
  const auto length = static_cast<uint16_t>(std::min(bytes.size(), kLongestChunk));
  codec.Raw(length);
  for (std::size_t i = 0; i < length; ++i) codec.Byte(bytes[i]);
  codec.Byte(0);  // the real size
  return *this;
}

HostSessionWriter& HostSessionWriter::Tempo(double beatsPerMinute) {
  HostSessionCodec codec(*this);
  codec.Step(HostStep::Transport);
  // Any nonzero byte makes the host answer time requests; a 0 here would make it withhold the
  // tempo.
  codec.Byte(1);
  codec.PickOrRaw(kTempos, beatsPerMinute);
  codec.PickOrRaw(kPositions, 0.0);
  codec.PickOrRaw(kPositions, 0.0);
  codec.PickOrRaw(kPositions, 0.0);
  codec.PickOrRaw(kTimeFlags, kTimeFlags[0]);
  codec.PickOrRaw(kSignatureParts, 4);
  codec.PickOrRaw(kSignatureParts, 4);
  codec.PickOrRaw(kProcessLevels, static_cast<VstInt32>(kVstProcessLevelRealtime));
  return *this;
}

int FuzzDispatcherSequence(const uint8_t* data, std::size_t size) {
  FuzzedInstance instance;
  HostedEffect& effect = instance.effect;
  if (!data) return 0;
  FuzzInput in(data, size);
  Session session;
  // Ends after 64 steps or when the input is used up, whichever comes first. Each step runs on the
  // state left by the earlier ones.
  for (int step = 0; step < kLongestSession && !in.Empty(); ++step) {
    const auto kind = static_cast<HostStep>(in.Below(static_cast<int>(HostStep::kCount)));
    switch (kind) {
      case HostStep::Request: SendRequest(effect, in, session); break;
      case HostStep::ProcessReplacing:
      case HostStep::ProcessAccumulating:
      case HostStep::ProcessDoubles: Process(effect, in, kind); break;
      case HostStep::SetParameter: {
        // Drawn in a statement of its own because C++ does not fix the order in which call
        // arguments are evaluated. Two draws inside one call could swap index and value between
        // compilers.
        const VstInt32 index = in.PickOrRaw(kIndexes);
        effect.SetParameter(index, in.PickOrRaw(kNormalised));
        break;
      }
      case HostStep::GetParameter: {
        const float value = effect.GetParameter(in.PickOrRaw(kIndexes));
        // A NaN fails this as well, since both comparisons are false for it.
        FuzzRequire(value >= 0.0f && value <= 1.0f, "getParameter answers a value in 0..1");
        break;
      }
      case HostStep::Transport: ChangeTransport(instance.host, in); break;
      case HostStep::Restart: Restart(effect, in); break;
      case HostStep::kCount: break;
    }
  }
  RequireSaneParameters(effect);
  RequireStableState(effect);
  return 0;
}
