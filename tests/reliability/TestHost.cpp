/*
 * Plays the host for plug-in instances and drives them. Calls from the plug-in enter at the static
 * Callback, which finds the TestHost they belong to and lets Answer reply; time requests go on to
 * TimeRecord, which copies the transport last given to SetTransport. In the other direction,
 * HostedEffect sends opcodes through the record's dispatcher. The two sides meet in the record's
 * resvd1 field, which holds the address of the host, so the host must outlive its effects.
 */
#include "TestHost.h"

#include <algorithm>
#include <cstring>

#include "PluginModule.h"
#include "vst/VstTextBounds.h"

namespace {

// The host of the instance this thread is building: the plug-in may call back before the host has
// had a chance to write itself into the new record.
thread_local TestHost* tConstructingHost = nullptr;

// The texts and version this host gives when asked who it is.
constexpr const char* kProductText = "Reliability host";
constexpr const char* kVendorText = "Veskaro tests";
constexpr VstIntPtr kHostVersion = 1000;

// The capacity counts the closing zero and must be at least 1, since capacity - 1 would wrap
// around at 0. With a capacity of 8, "Reliability host" is cut to "Reliabi" and a zero.
void CopyBounded(void* destination, std::size_t capacity, const char* text) {
  if (!destination) return;
  char* out = static_cast<char*>(destination);
  const std::size_t length = std::min(std::strlen(text), capacity - 1);
  std::memcpy(out, text, length);
  out[length] = '\0';
}

std::string TextFrom(const std::vector<char>& buffer) {
  return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
}

}  // namespace

// The transport is replaced under the lock, so a plug-in asking for the time on another thread
// gets the old state or the new one, not a mixture.
void TestHost::SetTransport(const HostTransport& transport) {
  std::lock_guard<std::mutex> hold(mTransportLock);
  mTransport = transport;
}

VstIntPtr VSTCALLBACK TestHost::Callback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                         VstIntPtr value, void* ptr, float opt) {
  // Until the constructor has filled resvd1, the record is null or its field is zero, and the
  // thread's own pointer names the host instead. That pointer is null on other threads, so their
  // calls at that stage find no host.
  TestHost* host = effect && effect->resvd1 ? reinterpret_cast<TestHost*>(effect->resvd1)
                                            : tConstructingHost;
  // Answered before the host is looked at, so a plug-in can check the version even when no host is
  // found; other opcodes then get 0.
  if (opcode == audioMasterVersion) return kVstVersion;
  return host ? host->Answer(opcode, index, value, ptr, opt) : 0;
}

VstIntPtr TestHost::Answer(VstInt32 opcode, VstInt32 /*index*/, VstIntPtr /*value*/, void* ptr,
                           float /*opt*/) {
  switch (opcode) {
    // A null record turns into 0, which tells the plug-in that no time information is available.
    case audioMasterGetTime: return reinterpret_cast<VstIntPtr>(TimeRecord());
    case audioMasterGetCurrentProcessLevel: return mProcessLevel.load();
    case audioMasterGetProductString: CopyBounded(ptr, kVstMaxProductStrLen, kProductText); return 1;
    case audioMasterGetVendorString: CopyBounded(ptr, kVstMaxVendorStrLen, kVendorText); return 1;
    case audioMasterGetVendorVersion: return kHostVersion;
    case audioMasterProcessEvents: return 1;
    case audioMasterUpdateDisplay: return 1;
    // Edits are acknowledged but not recorded, so a test cannot read them back from the host.
    case audioMasterBeginEdit:
    case audioMasterEndEdit:
    case audioMasterAutomate: return 1;
    default: return 0;
  }
}

const VstTimeInfo* TestHost::TimeRecord() {
  // One record per calling thread, valid until that thread asks again, as hosts guarantee.
  thread_local VstTimeInfo record;
  // The lock guards the shared transport; the record belongs to the calling thread and stays
  // readable after the lock is released.
  std::lock_guard<std::mutex> hold(mTransportLock);
  if (!mTransport.answers) return nullptr;
  // Clearing first keeps values of an earlier request out of the fields that are not filled below.
  record = VstTimeInfo{};
  record.samplePos = mTransport.samplePosition;
  record.sampleRate = mTransport.sampleRate;
  record.ppqPos = mTransport.ppqPosition;
  record.tempo = mTransport.tempo;
  record.barStartPos = mTransport.barStart;
  record.cycleStartPos = mTransport.cycleStart;
  record.cycleEndPos = mTransport.cycleEnd;
  record.timeSigNumerator = mTransport.numerator;
  record.timeSigDenominator = mTransport.denominator;
  record.flags = mTransport.flags;
  return &record;
}

HostedEffect::HostedEffect(TestHost& host) : mHost(host) {
  tConstructingHost = &host;
  mEffect = LoadedEntryPoint()(&TestHost::Callback);
  // Cleared as soon as the entry point returns, so that a later call without a host in its record
  // is not credited to this one.
  tConstructingHost = nullptr;
  if (mEffect) mEffect->resvd1 = reinterpret_cast<VstIntPtr>(&mHost);
}

// The plug-in may call back while it closes, so the host has to be alive here too.
HostedEffect::~HostedEffect() {
  if (mEffect) Dispatch(effClose);
}

VstIntPtr HostedEffect::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                 float opt) {
  return mEffect->dispatcher(mEffect, opcode, index, value, ptr, opt);
}

void HostedEffect::Start(double sampleRate, int blockSize) {
  // effOpen comes first and processing is switched on last, when rate and block size are already
  // known. The rate travels in the float argument, the block size in the value.
  Dispatch(effOpen);
  Dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
  Dispatch(effSetBlockSize, 0, blockSize);
  Dispatch(effMainsChanged, 0, 1);
}

void HostedEffect::Restart(double sampleRate, int blockSize) {
  Dispatch(effMainsChanged, 0, 0);
  Dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
  Dispatch(effSetBlockSize, 0, blockSize);
  Dispatch(effMainsChanged, 0, 1);
}

std::vector<uint8_t> HostedEffect::GetChunk(ChunkKind kind) {
  void* data = nullptr;
  const VstIntPtr size = Dispatch(effGetChunk, static_cast<VstInt32>(kind), 0, &data);
  // A refused request and an empty chunk look the same to the caller: both give an empty vector.
  if (size <= 0 || !data) return {};
  const auto* bytes = static_cast<const uint8_t*>(data);
  return std::vector<uint8_t>(bytes, bytes + size);
}

VstIntPtr HostedEffect::SetChunk(ChunkKind kind, const std::vector<uint8_t>& bytes) {
  // A copy the plug-in may not keep: hosts free their buffer after the call.
  std::vector<uint8_t> copy(bytes);
  return Dispatch(effSetChunk, static_cast<VstInt32>(kind), static_cast<VstIntPtr>(copy.size()),
                  copy.data());
}

std::string HostedEffect::ParameterName(int index) {
  // The buffer starts as zeros, so a plug-in that writes nothing yields an empty string.
  std::vector<char> text(kParameterTextBytes, '\0');
  Dispatch(effGetParamName, index, 0, text.data());
  return TextFrom(text);
}

std::string HostedEffect::ParameterDisplay(int index) {
  std::vector<char> text(kParameterTextBytes, '\0');
  Dispatch(effGetParamDisplay, index, 0, text.data());
  return TextFrom(text);
}

std::string HostedEffect::ProgramName() {
  std::vector<char> text(kProgramNameBytes, '\0');
  Dispatch(effGetProgramName, 0, 0, text.data());
  return TextFrom(text);
}

std::string HostedEffect::ProgramNameIndexed(int index) {
  std::vector<char> text(kProgramNameBytes, '\0');
  Dispatch(effGetProgramNameIndexed, index, 0, text.data());
  return TextFrom(text);
}

std::vector<NamedProgram> DistinctPrograms(HostedEffect& effect) {
  std::vector<NamedProgram> programs;
  for (int slot = 0; slot < effect.Record()->numPrograms; ++slot) {
    effect.Dispatch(effSetProgram, 0, slot);
    std::vector<uint8_t> chunk = effect.GetChunk(ChunkKind::Program);
    const bool known = std::any_of(programs.begin(), programs.end(),
                                   [&](const NamedProgram& program) { return program.chunk == chunk; });
    // The name is asked for while this slot is still the current one, as ProgramName takes no slot
    // number.
    if (!known) programs.push_back({effect.ProgramName(), std::move(chunk)});
  }
  // Slot 0 becomes current whatever slot was selected before the call, so a caller that needs
  // another one must select it again.
  effect.Dispatch(effSetProgram, 0, 0);
  return programs;
}
