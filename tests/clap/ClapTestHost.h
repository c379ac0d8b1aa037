#pragma once
// The CLAP host of the tests: a host record that offers the extensions a full host offers (each
// may be withheld), answers its thread check from the thread it names as main, and records every
// call a plug-in makes into it. Event lists and streams for driving the plug-in as hosts do.

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "clap/ClapAbi.h"

namespace claptest {

class ClapTestHost {
public:
  ClapTestHost();
  ClapTestHost(const ClapTestHost&) = delete;
  ClapTestHost& operator=(const ClapTestHost&) = delete;

  const clap_host* Host() const { return &mHost; }
  static ClapTestHost& From(const clap_host* host) { return *static_cast<ClapTestHost*>(host->host_data); }

  /// Extension ids the host answers null for.
  std::vector<std::string> withheld;
  /// The thread the thread check calls main (the constructing one unless changed).
  std::thread::id mainThread = std::this_thread::get_id();
  /// The one thread the thread check calls audio; unset: any thread, the main one too, may act as
  /// the audio thread (the tests that process on their own thread).
  std::thread::id audioThread;
  /// False: the host answers no thread check.
  bool offersThreadCheck = true;
  /// What the gui's request_resize answers (true: the host resized its window).
  bool resizeAnswer = true;

  // ---- What the plug-in did (read after the calls) ----
  std::vector<uint32_t> rescans;
  int requestFlushes = 0;
  int requestProcesses = 0;
  int tailChanges = 0;
  std::vector<std::string> logs;
  std::vector<std::string> presetsLoaded;
  std::vector<std::string> presetErrors;
  std::vector<clap_id> timers;        ///< registered, not yet unregistered
  std::vector<int> descriptors;       ///< registered, not yet unregistered
  int timerRegistrations = 0;
  struct Size {
    uint32_t width, height;
    bool operator==(const Size&) const = default;
  };
  std::vector<Size> resizeRequests;  ///< every gui request_resize, in order
  /// Called from inside request_flush when set, as one host does.
  void (*flushInsideRequest)(void* context) = nullptr;
  void* flushContext = nullptr;

private:
  static const void* CLAP_CALL GetExtension(const clap_host* host, const char* id);
  static void CLAP_CALL RequestRestart(const clap_host* host);
  static void CLAP_CALL RequestProcess(const clap_host* host);
  static void CLAP_CALL RequestCallback(const clap_host* host);

  clap_host mHost{};
};

/// An input event list over events of any type, kept as their bytes in order.
class InputEvents {
public:
  InputEvents();
  template <typename Event>
  void Add(const Event& event) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&event);
    mEvents.emplace_back(bytes, bytes + event.header.size);
  }
  void AddValue(uint32_t time, clap_id id, double value, uint16_t space = CLAP_CORE_EVENT_SPACE_ID);
  const clap_input_events* List() const { return &mList; }
  void Clear() { mEvents.clear(); }

private:
  static uint32_t CLAP_CALL Size(const clap_input_events* list);
  static const clap_event_header* CLAP_CALL Get(const clap_input_events* list, uint32_t index);
  // Each event in storage of its own (the allocator aligns it as records are).
  std::vector<std::vector<uint8_t>> mEvents;
  clap_input_events mList{};
};

/// An output event list that records the header and, for parameter events, id and value.
class OutputEvents {
public:
  struct Event {
    uint16_t type;
    uint32_t time;
    uint32_t flags;
    clap_id id;
    double value;
  };
  OutputEvents();
  const clap_output_events* List() const { return &mList; }
  std::vector<Event> events;
  /// The pushes accepted before the list refuses every further one; negative: no limit.
  int capacity = -1;

private:
  static bool CLAP_CALL TryPush(const clap_output_events* list, const clap_event_header* event);
  clap_output_events mList{};
};

/// A stream that writes into bytes, at most chunk bytes per call, failing from call failAt on.
class MemoryOut {
public:
  explicit MemoryOut(uint64_t chunk = 1u << 30, int failAt = -1);
  const clap_ostream* Stream() const { return &mStream; }
  std::vector<uint8_t> bytes;

private:
  static int64_t CLAP_CALL Write(const clap_ostream* stream, const void* buffer, uint64_t size);
  clap_ostream mStream{};
  uint64_t mChunk;
  int mFailAt;
  int mCalls = 0;
};

/// A stream that reads from bytes, at most chunk bytes per call, failing from call failAt on.
class MemoryIn {
public:
  explicit MemoryIn(std::vector<uint8_t> data, uint64_t chunk = 1u << 30, int failAt = -1);
  const clap_istream* Stream() const { return &mStream; }

private:
  static int64_t CLAP_CALL Read(const clap_istream* stream, void* buffer, uint64_t size);
  clap_istream mStream{};
  std::vector<uint8_t> mData;
  std::size_t mPosition = 0;
  uint64_t mChunk;
  int mFailAt;
  int mCalls = 0;
};

/// Stereo 32- or 64-bit buffers for one process call, with the record that points at them.
class ProcessCall {
public:
  ProcessCall(uint32_t frames, bool wide, bool inPlace = false);
  ProcessCall(const ProcessCall&) = delete;
  ProcessCall& operator=(const ProcessCall&) = delete;
  clap_process& Record() { return mProcess; }
  std::vector<float>& In32(int channel) { return mIn32[channel]; }
  std::vector<float>& Out32(int channel) { return mInPlace ? mIn32[channel] : mOut32[channel]; }
  std::vector<double>& In64(int channel) { return mIn64[channel]; }
  std::vector<double>& Out64(int channel) { return mInPlace ? mIn64[channel] : mOut64[channel]; }
  InputEvents in;
  OutputEvents out;

private:
  bool mInPlace;
  std::vector<float> mIn32[2], mOut32[2];
  std::vector<double> mIn64[2], mOut64[2];
  float* mIn32Pointers[2];
  float* mOut32Pointers[2];
  double* mIn64Pointers[2];
  double* mOut64Pointers[2];
  clap_audio_buffer mInput{}, mOutput{};
  clap_process mProcess{};
};

}  // namespace claptest
