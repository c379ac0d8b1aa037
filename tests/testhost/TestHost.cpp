/*
 * Plays the host's side of the VST callback. Callback picks the TestHost that answers, takes its
 * mutex, logs and counts the call, and lets Answer reply from the public answer fields; time
 * requests go on to TimeRecord and sent events to RecordEvents. Those three take no lock
 * themselves and rely on Callback holding it, because the mutex is not recursive. The setters and
 * readers lock the same mutex, and the readers return copies, so a test may look while a plug-in
 * is still calling.
 */
#include "TestHost.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The host of the instance this thread is building: the plug-in may call back before the host has
// had a chance to write itself into the new record.
thread_local TestHost* tConstructingHost = nullptr;

// Like the larger hosts: a text of at most 63 characters and a zero.
constexpr std::size_t kLongestHostText = 63;

// The destination needs room for 64 bytes: a text of 70 characters is cut to 63 and the zero lands
// at index 63. A null destination is skipped.
void CopyHostText(void* destination, const std::string& text) {
  if (!destination) return;
  const std::size_t length = std::min(text.size(), kLongestHostText);
  std::memcpy(destination, text.data(), length);
  static_cast<char*>(destination)[length] = '\0';
}

// The flags are copied as given, so a test can pair a value with a missing validity flag. Fields
// the transport does not carry stay zero.
VstTimeInfo RecordOf(const HostTransport& transport) {
  VstTimeInfo record{};
  record.samplePos = transport.samplePosition;
  record.sampleRate = transport.sampleRate;
  record.ppqPos = transport.ppqPosition;
  record.tempo = transport.tempo;
  record.barStartPos = transport.barStart;
  record.cycleStartPos = transport.cycleStart;
  record.cycleEndPos = transport.cycleEnd;
  record.timeSigNumerator = transport.numerator;
  record.timeSigDenominator = transport.denominator;
  record.flags = transport.flags;
  return record;
}

// Touches only the tempo and its flag. A number after a NaN sets the flag again.
void AnswerTempo(VstTimeInfo& record, double tempo) {
  const bool valid = !std::isnan(tempo);
  record.tempo = valid ? tempo : 0.0;
  record.flags = valid ? (record.flags | kVstTempoValid) : (record.flags & ~kVstTempoValid);
}

}  // namespace

TestHost::TestHost() { SetDefaults(); }

// Takes no lock: Reset calls it with the mutex held, and in the constructor no other thread knows
// the object yet.
void TestHost::SetDefaults() {
  answersTime = true;
  time = RecordOf(HostTransport{});
  changingTempos.clear();
  product.clear();
  vendor.clear();
  vendorVersion = 0;
  processLevel = kVstProcessLevelRealtime;
  eventsAnswer = 1;
  sizeWindowAnswer = 0;
  recordsCalls = true;
}

TestHost& TestHost::Shared() {
  static TestHost host;
  return host;
}

// Stores a plain pointer, so this host must outlive every callback made with the effect.
void TestHost::Adopt(AEffect* effect) {
  if (effect) effect->resvd1 = reinterpret_cast<VstIntPtr>(this);
}

// Keeping the previous host lets these objects nest: when an inner one ends, the outer one's host
// answers again. The pointer is per thread, so destroy the object on the thread that made it.
TestHost::Construction::Construction(TestHost& host) : mPrevious(tConstructingHost) {
  tConstructingHost = &host;
}

TestHost::Construction::~Construction() { tConstructingHost = mPrevious; }

VstIntPtr VSTCALLBACK TestHost::Callback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                         VstIntPtr value, void* ptr, float opt) {
  // An adopted record wins over the thread's constructing host, so an existing plug-in keeps its
  // own host while another is being built.
  TestHost* host = effect && effect->resvd1 ? reinterpret_cast<TestHost*>(effect->resvd1)
                                            : tConstructingHost;
  if (!host) host = &Shared();
  std::lock_guard<std::mutex> hold(host->mMutex);
  if (host->recordsCalls) host->mCalls.push_back({opcode, index, value, opt});
  // Opcodes outside 0 to 63 are still listed and answered, but not counted; CountOf gives 0 for
  // them.
  if (opcode >= 0 && opcode < static_cast<VstInt32>(host->mCounts.size())) ++host->mCounts[opcode];
  return host->Answer(opcode, index, value, ptr, opt);
}

VstIntPtr TestHost::Answer(VstInt32 opcode, VstInt32, VstIntPtr, void* ptr, float) {
  switch (opcode) {
    case audioMasterVersion: return kVstVersion;
    case audioMasterGetTime: return reinterpret_cast<VstIntPtr>(TimeRecord());
    case audioMasterGetCurrentProcessLevel: return processLevel;
    case audioMasterGetVendorVersion: return vendorVersion;
    case audioMasterGetProductString: CopyHostText(ptr, product); return 1;
    case audioMasterGetVendorString: CopyHostText(ptr, vendor); return 1;
    case audioMasterProcessEvents:
      // Recorded whatever eventsAnswer says, so a refused event can be inspected too.
      RecordEvents(static_cast<const VstEvents*>(ptr));
      return eventsAnswer;
    case audioMasterSizeWindow: return sizeWindowAnswer;
    case audioMasterUpdateDisplay:
    case audioMasterBeginEdit:
    case audioMasterEndEdit:
    case audioMasterAutomate: return 1;
    default: return 0;
  }
}

const VstTimeInfo* TestHost::TimeRecord() {
  // One record per calling thread, valid until that thread asks again, as hosts guarantee.
  thread_local VstTimeInfo record;
  // A refused request returns before the counter moves, so it uses up none of changingTempos.
  if (!answersTime) return nullptr;
  record = time;
  if (!changingTempos.empty()) {
    // Alters the copy only, not time. With {100, NaN}, requests 0, 1 and 2 answer 100, no valid
    // tempo, and 100.
    AnswerTempo(record, changingTempos[static_cast<std::size_t>(mTimeRequests) % changingTempos.size()]);
  }
  ++mTimeRequests;
  return &record;
}

void TestHost::RecordEvents(const VstEvents* events) {
  for (VstInt32 i = 0; events && i < events->numEvents; ++i) {
    const VstEvent* event = events->events[i];
    if (!event) continue;
    if (event->type == kVstMidiType) {
      mMidi.push_back(*reinterpret_cast<const VstMidiEvent*>(event));
    } else if (event->type == kVstSysExType) {
      const auto* sysex = reinterpret_cast<const VstMidiSysexEvent*>(event);
      const auto* bytes = reinterpret_cast<const uint8_t*>(sysex->sysexDump);
      // The bytes are copied because the plug-in's buffer need not outlive the call. A negative
      // length is kept as an empty message.
      mSysEx.push_back({sysex->byteSize, sysex->deltaFrames,
                        std::vector<uint8_t>(bytes, bytes + std::max(sysex->dumpBytes, 0))});
    }
  }
}

void TestHost::SetTransport(const HostTransport& transport) {
  std::lock_guard<std::mutex> hold(mMutex);
  answersTime = transport.answers;
  time = RecordOf(transport);
}

void TestHost::SetTempo(double tempo) {
  std::lock_guard<std::mutex> hold(mMutex);
  AnswerTempo(time, tempo);
}

void TestHost::SetProcessLevel(VstInt32 level) {
  std::lock_guard<std::mutex> hold(mMutex);
  processLevel = level;
}

void TestHost::Reset() {
  // Must come before the lock below: ForgetCalls locks the same mutex itself.
  ForgetCalls();
  std::lock_guard<std::mutex> hold(mMutex);
  SetDefaults();
}

void TestHost::ForgetCalls() {
  std::lock_guard<std::mutex> hold(mMutex);
  mCalls.clear();
  mCounts.fill(0);
  mTimeRequests = 0;
  mMidi.clear();
  mSysEx.clear();
}

std::vector<HostCall> TestHost::Calls() const {
  std::lock_guard<std::mutex> hold(mMutex);
  return mCalls;
}

int TestHost::CountOf(VstInt32 opcode) const {
  std::lock_guard<std::mutex> hold(mMutex);
  return opcode >= 0 && opcode < static_cast<VstInt32>(mCounts.size()) ? mCounts[opcode] : 0;
}

std::vector<VstMidiEvent> TestHost::SentMidi() const {
  std::lock_guard<std::mutex> hold(mMutex);
  return mMidi;
}

std::vector<SentSysEx> TestHost::SentSysExMessages() const {
  std::lock_guard<std::mutex> hold(mMutex);
  return mSysEx;
}
