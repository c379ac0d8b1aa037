/*
 * Answers the questions a VST 2 plug-in puts to its host. The plug-ins share one static callback,
 * which looks up the context for the calling effect record in a locked, process-wide table and
 * lets that context answer from its own settings and transport. ExpectConstruction has to come
 * before the plug-in's entry point and Adopt once the record is known, so that calls made in
 * between find a context too. StartTransport, and then AdvanceTransport after each block, set the
 * position that time requests report.
 */
#include "Vst2HostContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Which context answers for which effect record. A plug-in may call back from any thread and may
// (wrongly) write the record fields reserved for the host, so the host keeps its own table.
struct ContextTable {
  std::mutex lock;
  std::vector<std::pair<AEffect*, Vst2HostContext*>> entries;
  // Answers for records the table does not know. There is one slot for the whole process, so
  // constructions must not overlap.
  Vst2HostContext* constructing = nullptr;
};

ContextTable& Contexts() {
  static ContextTable table;
  return table;
}

Vst2HostContext* FindContext(AEffect* effect) {
  ContextTable& table = Contexts();
  std::lock_guard<std::mutex> hold(table.lock);
  // Adopted records come first, so an older instance that calls while another is under
  // construction still reaches its own context.
  for (const auto& [record, context] : table.entries) {
    if (record == effect) return context;
  }
  return table.constructing;
}

// Copies a text into a plug-in's buffer, which the interface promises holds at least 64 bytes.
void CopyToPluginBuffer(void* ptr, const char* text) {
  constexpr std::size_t kBufferSize = 64;
  char* buffer = static_cast<char*>(ptr);
  // Longer texts are cut to 63 characters, leaving room for the terminating zero.
  const std::size_t length = std::min(std::strlen(text), kBufferSize - 1);
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';
}

}  // namespace

Vst2HostContext::Vst2HostContext(const HostSettings& settings, std::string pluginFolder)
    : mSettings(settings), mPluginFolder(std::move(pluginFolder)) {}

Vst2HostContext::~Vst2HostContext() {
  ContextTable& table = Contexts();
  std::lock_guard<std::mutex> hold(table.lock);
  // A later effect may get the same record address, and the search takes the first match, so a
  // stale entry would answer for it.
  std::erase_if(table.entries, [this](const auto& entry) { return entry.second == this; });
  // Still set when loading failed before Adopt; left in place it would dangle.
  if (table.constructing == this) table.constructing = nullptr;
}

void Vst2HostContext::ExpectConstruction() {
  ContextTable& table = Contexts();
  std::lock_guard<std::mutex> hold(table.lock);
  table.constructing = this;
}

void Vst2HostContext::Adopt(AEffect* effect) {
  ContextTable& table = Contexts();
  std::lock_guard<std::mutex> hold(table.lock);
  table.entries.emplace_back(effect, this);
  // Done under the same lock as the new entry, so no lookup falls between the two steps.
  if (table.constructing == this) table.constructing = nullptr;
}

void Vst2HostContext::StartTransport() {
  mSamplePosition = 0.0;
  // Stays set until the first AdvanceTransport, so time requests during the first block report the
  // change.
  mTransportChanged = true;
}

void Vst2HostContext::AdvanceTransport(int frames) {
  mSamplePosition += frames;
  mTransportChanged = false;
}

VstIntPtr VSTCALLBACK Vst2HostContext::Callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                            void* ptr, float opt) noexcept {
  // The version is asked before anything else, sometimes with no record at all.
  if (opcode == audioMasterVersion) return kVstVersion;
  Vst2HostContext* context = FindContext(effect);
  return context ? context->Answer(opcode, index, value, ptr, opt) : 0;
}

VstIntPtr Vst2HostContext::Answer(VstInt32 opcode, VstInt32 /*index*/, VstIntPtr /*value*/, void* ptr,
                              float /*opt*/) noexcept {
  switch (opcode) {
    case audioMasterGetTime:
      return reinterpret_cast<VstIntPtr>(CurrentTime());
    case audioMasterTempoAt:
      // The interface counts tempo in ten-thousandths of a beat per minute: 120 becomes 1200000.
      return static_cast<VstIntPtr>(mSettings.tempo * 10000.0);
    case audioMasterGetSampleRate:
      return static_cast<VstIntPtr>(mSettings.sampleRate);
    case audioMasterGetBlockSize:
      return mSettings.blockSize;
    case audioMasterGetCurrentProcessLevel:
      return mRendering ? kVstProcessLevelOffline : kVstProcessLevelUser;
    case audioMasterGetAutomationState:
      return kVstAutomationOff;
    case audioMasterGetVendorString:
      if (!ptr) return 0;
      CopyToPluginBuffer(ptr, kVendorName);
      return 1;
    case audioMasterGetProductString:
      if (!ptr) return 0;
      CopyToPluginBuffer(ptr, kProductName);
      return 1;
    case audioMasterGetVendorVersion:
      return kVendorVersion;
    case audioMasterGetLanguage:
      return 1;  // English
    case audioMasterGetDirectory:
      // Points into this object, so the text lasts only as long as the context.
      return reinterpret_cast<VstIntPtr>(mPluginFolder.c_str());
    case audioMasterCanDo:
      return ptr ? CanDo(static_cast<const char*>(ptr)) : 0;
    case audioMasterIOChanged:
    case audioMasterUpdateDisplay:
      // Nothing is cached: the record's fields and the names are read afresh at every use.
      return 1;
    case audioMasterAutomate:
    case audioMasterBeginEdit:
    case audioMasterEndEdit:
      // A command-line host has no view to update and records no automation.
      return 1;
    default:
      return 0;
  }
}

// Returns 1 for yes, -1 for no and 0 for a capability on neither list; the match is exact,
// including case.
VstIntPtr Vst2HostContext::CanDo(const char* capability) {
  static constexpr const char* kYes[] = {"sendVstTimeInfo", "startStopProcess", "reportConnectionChanges"};
  static constexpr const char* kNo[] = {"sendVstEvents",    "sendVstMidiEvent", "receiveVstEvents",
                                        "receiveVstMidiEvent", "sizeWindow",    "openFileSelector",
                                        "closeFileSelector",   "editFile",      "shellCategory",
                                        "offline"};
  for (const char* yes : kYes) {
    if (std::strcmp(capability, yes) == 0) return 1;
  }
  for (const char* no : kNo) {
    if (std::strcmp(capability, no) == 0) return -1;
  }
  return 0;
}

VstTimeInfo* Vst2HostContext::CurrentTime() {
  // At 48000 Hz, 120 beats per minute and 4/4, sample 120000 is 2.5 seconds and 5 quarter notes
  // in, and its bar starts at 4. In 6/8 a bar is 3 quarter notes long, so the bar start would be
  // 3.
  const double seconds = mSamplePosition / mSettings.sampleRate;
  const double quarterNotes = seconds * mSettings.tempo / 60.0;
  const double quartersPerBar = mSettings.timeSignatureNumerator * 4.0 / mSettings.timeSignatureDenominator;
  mTime = VstTimeInfo{};
  mTime.samplePos = mSamplePosition;
  mTime.sampleRate = mSettings.sampleRate;
  mTime.nanoSeconds = seconds * 1e9;
  mTime.ppqPos = quarterNotes;
  mTime.tempo = mSettings.tempo;
  mTime.barStartPos = std::floor(quarterNotes / quartersPerBar) * quartersPerBar;
  mTime.timeSigNumerator = mSettings.timeSignatureNumerator;
  mTime.timeSigDenominator = mSettings.timeSignatureDenominator;
  // Every field we fill is vouched for, whatever the request mask asked for.
  mTime.flags = kVstTransportPlaying | kVstNanosValid | kVstPpqPosValid | kVstTempoValid | kVstBarsValid |
                kVstTimeSigValid | (mTransportChanged ? kVstTransportChanged : 0);
  // The next request overwrites this same record, so a plug-in has to read what it needs before
  // asking again.
  return &mTime;
}
