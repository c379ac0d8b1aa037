/*
 * Plays the host for plug-ins under test. The callback locks the one shared host, records the
 * call's plain arguments and then answers from the public fields, which a test sets beforehand.
 * Delivered events are also copied into separate MIDI and SysEx lists, and the accessors return
 * copies made under the same lock.
 */
#include "RecordingHost.h"

#include <algorithm>
#include <cstring>

namespace vsttest {

RecordingHost& RecordingHost::Current() {
  static RecordingHost host;
  return host;
}

VstIntPtr VSTCALLBACK RecordingHost::Callback(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                              void* ptr, float opt) {
  RecordingHost& host = Current();
  std::lock_guard<std::mutex> hold(host.mMutex);
  host.mCalls.push_back({opcode, index, value, opt});
  // Still runs under the lock, which is not recursive: Answer must not call Calls(), CountOf() or
  // another locking method, or it would deadlock.
  return host.Answer(opcode, value, ptr);
}

VstIntPtr RecordingHost::Answer(VstInt32 opcode, VstIntPtr, void* ptr) {
  switch (opcode) {
    case audioMasterVersion: return kVstVersion;
    // Hands out the address of the field itself, so a later change to time shows through a pointer
    // the plug-in already has.
    case audioMasterGetTime: return answersTime ? reinterpret_cast<VstIntPtr>(&time) : 0;
    case audioMasterGetCurrentProcessLevel: return processLevel;
    case audioMasterGetVendorVersion: return vendorVersion;
    case audioMasterGetProductString:
      // Like the larger hosts: at most 63 characters and a zero.
      if (ptr) {
        // A 70-character product is cut to 63 with the zero at index 63, so the caller's buffer
        // needs room for 64 bytes.
        const std::size_t length = std::min<std::size_t>(product.size(), 63);
        std::memcpy(ptr, product.data(), length);
        static_cast<char*>(ptr)[length] = '\0';
      }
      return 1;
    case audioMasterProcessEvents: {
      const auto* events = static_cast<const VstEvents*>(ptr);
      for (VstInt32 i = 0; events && i < events->numEvents; ++i) {
        const VstEvent* event = events->events[i];
        // The type tells which larger record the event really is, so it must be checked before the
        // cast.
        if (event->type == kVstMidiType) {
          mMidi.push_back(*reinterpret_cast<const VstMidiEvent*>(event));
        } else if (event->type == kVstSysExType) {
          const auto* sysex = reinterpret_cast<const VstMidiSysexEvent*>(event);
          const auto* bytes = reinterpret_cast<const uint8_t*>(sysex->sysexDump);
          // The dump is copied because the sender's memory need not outlive this call. Its length
          // comes from dumpBytes; byteSize is only recorded.
          mSysEx.push_back({sysex->byteSize, sysex->deltaFrames,
                            std::vector<uint8_t>(bytes, bytes + sysex->dumpBytes)});
        }
      }
      return eventsAnswer;
    }
    default: return 0;
  }
}

void RecordingHost::Reset() {
  std::lock_guard<std::mutex> hold(mMutex);
  mCalls.clear();
  mMidi.clear();
  mSysEx.clear();
  product.clear();
  vendorVersion = 0;
  answersTime = false;
  time = VstTimeInfo{};
  processLevel = kVstProcessLevelRealtime;
  eventsAnswer = 1;
}

std::vector<HostCall> RecordingHost::Calls() const {
  std::lock_guard<std::mutex> hold(mMutex);
  return mCalls;
}

int RecordingHost::CountOf(VstInt32 opcode) const {
  std::lock_guard<std::mutex> hold(mMutex);
  return static_cast<int>(std::count_if(mCalls.begin(), mCalls.end(),
                                        [opcode](const HostCall& call) { return call.opcode == opcode; }));
}

std::vector<VstMidiEvent> RecordingHost::SentMidi() const {
  std::lock_guard<std::mutex> hold(mMutex);
  return mMidi;
}

std::vector<SentSysEx> RecordingHost::SentSysExMessages() const {
  std::lock_guard<std::mutex> hold(mMutex);
  return mSysEx;
}

}  // namespace vsttest
