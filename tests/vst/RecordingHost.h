#pragma once

// A host of our own for the adapter's tests: it answers what a real host answers (time info with
// any set of validity flags, product text, vendor version, process level, event delivery) and
// records every call the plug-in makes, with the events it sent.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "vst/VstAbi.h"

namespace vsttest {

struct HostCall {
  VstInt32 opcode;
  VstInt32 index;
  VstIntPtr value;
  float opt;
};

struct SentSysEx {
  VstInt32 byteSize;
  VstInt32 deltaFrames;
  std::vector<uint8_t> bytes;
};

class RecordingHost {
public:
  /// The host callback handed to the plug-in. A plain function pointer carries no host object,
  /// so every plug-in in the process reaches the one host of Current().
  static VstIntPtr VSTCALLBACK Callback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                        VstIntPtr value, void* ptr, float opt);
  static RecordingHost& Current();

  /// Forgets the calls and restores the default answers.
  void Reset();
  std::vector<HostCall> Calls() const;
  int CountOf(VstInt32 opcode) const;
  std::vector<VstMidiEvent> SentMidi() const;
  std::vector<SentSysEx> SentSysExMessages() const;

  // Answers; set them before the plug-in asks.
  std::string product;            ///< audioMasterGetProductString
  VstIntPtr vendorVersion = 0;    ///< audioMasterGetVendorVersion
  bool answersTime = false;       ///< audioMasterGetTime gives `time` (else no record)
  VstTimeInfo time{};
  VstIntPtr processLevel = kVstProcessLevelRealtime;
  VstIntPtr eventsAnswer = 1;     ///< audioMasterProcessEvents

private:
  VstIntPtr Answer(VstInt32 opcode, VstIntPtr value, void* ptr);

  mutable std::mutex mMutex;
  std::vector<HostCall> mCalls;
  std::vector<VstMidiEvent> mMidi;
  std::vector<SentSysEx> mSysEx;
};

}  // namespace vsttest
