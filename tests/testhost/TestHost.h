#pragma once
// The one host of every test, fuzz target and the soak program: it answers the host callback as a
// well-behaved VST 2.4 host does (version, time info with any set of validity flags, process level,
// product and vendor texts, vendor version, event delivery, and resizing the editor's window when a
// test asks it to) and records every call a plug-in makes, with its arguments and the MIDI and
// SysEx events it sent.
// Safe to call from several threads at once, as real hosts are called.

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "vst/VstAbi.h"

/// One call the plug-in made to its host.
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

/// What the host answers to audioMasterGetTime.
struct HostTransport {
  bool answers = true;  ///< false: no time record at all
  double samplePosition = 0.0;
  double sampleRate = 44100.0;
  double ppqPosition = 0.0;
  double tempo = 120.0;
  double barStart = 0.0;
  double cycleStart = 0.0;
  double cycleEnd = 0.0;
  VstInt32 numerator = 4;
  VstInt32 denominator = 4;
  VstInt32 flags = kVstTransportPlaying | kVstPpqPosValid | kVstTempoValid | kVstBarsValid |
                   kVstTimeSigValid;
};

class TestHost {
public:
  TestHost();
  TestHost(const TestHost&) = delete;
  TestHost& operator=(const TestHost&) = delete;

  /// The callback handed to a plug-in. It finds its host through the effect record's resvd1 field,
  /// which belongs to the host (Adopt); while an instance is being built, through the thread that
  /// builds it (Construction); otherwise it is Shared().
  static VstIntPtr VSTCALLBACK Callback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                        VstIntPtr value, void* ptr, float opt);
  /// The host of every plug-in that was given no host of its own.
  static TestHost& Shared();

  /// Makes this host the one that answers for `effect` from now on.
  void Adopt(AEffect* effect);
  /// While one exists, the plug-ins this thread builds reach `host` before they are adopted.
  class Construction {
  public:
    explicit Construction(TestHost& host);
    ~Construction();
    Construction(const Construction&) = delete;
    Construction& operator=(const Construction&) = delete;

  private:
    TestHost* mPrevious;
  };

  // ---- Answers: set them before the plug-in asks, or from any thread with the setters ----
  /// audioMasterGetTime: `time` when answersTime, else no record.
  bool answersTime = true;
  VstTimeInfo time{};
  /// When not empty, the n-th audioMasterGetTime since ForgetCalls answers the tempo
  /// changingTempos[n % size] in `time`; a NaN tempo is answered as 0 without kVstTempoValid.
  std::vector<double> changingTempos;
  std::string product;          ///< audioMasterGetProductString (at most 63 characters are given)
  std::string vendor;           ///< audioMasterGetVendorString
  VstIntPtr vendorVersion = 0;  ///< audioMasterGetVendorVersion
  VstIntPtr processLevel = kVstProcessLevelRealtime;
  VstIntPtr eventsAnswer = 1;   ///< audioMasterProcessEvents
  /// audioMasterSizeWindow: 0 by default, a host that keeps its window's size (1: resized).
  VstIntPtr sizeWindowAnswer = 0;
  /// Whether each call is kept in the list Calls() returns; the counts are kept either way.
  bool recordsCalls = true;

  /// The transport later time requests describe. Any thread.
  void SetTransport(const HostTransport& transport);
  /// The tempo later time requests answer, in beats per minute; NaN: without kVstTempoValid. Any thread.
  void SetTempo(double tempo);
  /// What audioMasterGetCurrentProcessLevel answers. Any thread.
  void SetProcessLevel(VstInt32 level);

  // ---- What the plug-in did ----
  /// Forgets the calls and events and restores every default answer.
  void Reset();
  /// Forgets the calls and events only (and restarts changingTempos).
  void ForgetCalls();
  std::vector<HostCall> Calls() const;
  int CountOf(VstInt32 opcode) const;
  std::vector<VstMidiEvent> SentMidi() const;
  std::vector<SentSysEx> SentSysExMessages() const;

private:
  VstIntPtr Answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
  const VstTimeInfo* TimeRecord();
  void RecordEvents(const VstEvents* events);
  void SetDefaults();

  mutable std::mutex mMutex;
  std::vector<HostCall> mCalls;
  std::array<int, 64> mCounts{};
  long mTimeRequests = 0;
  std::vector<VstMidiEvent> mMidi;
  std::vector<SentSysEx> mSysEx;
};
