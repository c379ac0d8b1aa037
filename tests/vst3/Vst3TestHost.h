#pragma once
// The host side of the VST 3 tests: the built bundle's binary loaded as a host loads it, and the
// host objects a plug-in is handed (streams, parameter changes, the component handler, the view's
// frame with its run loop), each recording what the plug-in did with it.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PluginModule.h"
#include "vst3/Vst3Abi.h"

namespace vst3test {

/// The IDs of the program and bypass parameters, after the effect's 0..21.
constexpr Vst3::ParamID kProgramId = 1000;
constexpr Vst3::ParamID kBypassId = 1001;

/// Reference counting for host objects that live on the test's stack: counted, never deleted.
template <typename Interface>
class HostObject : public Interface {
public:
  uint32_t VST3_CALL addRef() noexcept override { return ++mReferences; }
  uint32_t VST3_CALL release() noexcept override { return --mReferences; }
  int References() const { return mReferences.load(); }

protected:
  Vst3::tresult Answer(const uint8_t* iid, void** obj, const Vst3::Uid& own) noexcept {
    if (!obj) return Vst3::kInvalidArgument;
    if (Vst3::SameUid(iid, Vst3::kFUnknownIid) || Vst3::SameUid(iid, own)) {
      *obj = this;
      addRef();
      return Vst3::kResultOk;
    }
    *obj = nullptr;
    return Vst3::kNoInterface;
  }

private:
  std::atomic<int> mReferences{0};
};

/// A stream over bytes in memory. failAfter: reads and writes past that many bytes fail, as a
/// host's file that ends or breaks; shortReads: every read gives at most this many bytes.
class MemoryStream final : public HostObject<Vst3::IBStream> {
public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<uint8_t> bytes) : mBytes(std::move(bytes)) {}

  std::vector<uint8_t>& Bytes() { return mBytes; }
  void Rewind() { mPosition = 0; }
  std::size_t failAfter = SIZE_MAX;
  int32_t shortReads = INT32_MAX;

  Vst3::tresult VST3_CALL queryInterface(const uint8_t* iid, void** obj) noexcept override {
    return Answer(iid, obj, Vst3::kIBStreamIid);
  }
  Vst3::tresult VST3_CALL read(void* buffer, int32_t numBytes, int32_t* numBytesRead) noexcept override;
  Vst3::tresult VST3_CALL write(void* buffer, int32_t numBytes, int32_t* numBytesWritten) noexcept override;
  Vst3::tresult VST3_CALL seek(int64_t pos, int32_t mode, int64_t* result) noexcept override;
  Vst3::tresult VST3_CALL tell(int64_t* pos) noexcept override;

private:
  std::vector<uint8_t> mBytes;
  std::size_t mPosition = 0;
};

/// One parameter's points for one process call.
class ValueQueue final : public HostObject<Vst3::IParamValueQueue> {
public:
  explicit ValueQueue(Vst3::ParamID id) : mId(id) {}
  void Add(int32_t offset, double value) { mPoints.push_back({offset, value}); }

  Vst3::tresult VST3_CALL queryInterface(const uint8_t* iid, void** obj) noexcept override {
    return Answer(iid, obj, Vst3::kIParamValueQueueIid);
  }
  Vst3::ParamID VST3_CALL getParameterId() noexcept override { return mId; }
  int32_t VST3_CALL getPointCount() noexcept override { return static_cast<int32_t>(mPoints.size()); }
  Vst3::tresult VST3_CALL getPoint(int32_t index, int32_t* sampleOffset, double* value) noexcept override;
  Vst3::tresult VST3_CALL addPoint(int32_t sampleOffset, double value, int32_t* index) noexcept override;

private:
  struct Point {
    int32_t offset;
    double value;
  };
  Vst3::ParamID mId;
  std::vector<Point> mPoints;
};

/// The parameter changes of one process call.
class ParameterChanges final : public HostObject<Vst3::IParameterChanges> {
public:
  /// Adds a point to the queue of id (made on first use).
  void Add(Vst3::ParamID id, int32_t offset, double value);
  void Clear() { mQueues.clear(); }

  Vst3::tresult VST3_CALL queryInterface(const uint8_t* iid, void** obj) noexcept override {
    return Answer(iid, obj, Vst3::kIParameterChangesIid);
  }
  int32_t VST3_CALL getParameterCount() noexcept override { return static_cast<int32_t>(mQueues.size()); }
  Vst3::IParamValueQueue* VST3_CALL getParameterData(int32_t index) noexcept override;
  Vst3::IParamValueQueue* VST3_CALL addParameterData(const Vst3::ParamID* id, int32_t* index) noexcept override;

private:
  std::vector<std::unique_ptr<ValueQueue>> mQueues;
};

/// The component handler: records every call as text, e.g. "begin 3", "perform 3 0.5", "end 3",
/// "restart 4".
class RecordingHandler final : public HostObject<Vst3::IComponentHandler> {
public:
  std::vector<std::string> calls;
  std::vector<double> performedValues;

  Vst3::tresult VST3_CALL queryInterface(const uint8_t* iid, void** obj) noexcept override {
    return Answer(iid, obj, Vst3::kIComponentHandlerIid);
  }
  Vst3::tresult VST3_CALL beginEdit(Vst3::ParamID id) noexcept override;
  Vst3::tresult VST3_CALL performEdit(Vst3::ParamID id, double valueNormalized) noexcept override;
  Vst3::tresult VST3_CALL endEdit(Vst3::ParamID id) noexcept override;
  Vst3::tresult VST3_CALL restartComponent(int32_t flags) noexcept override;
};

/// The run loop of a Linux host: keeps the timers and event handlers registered with it; Tick
/// calls every timer once, as the host's loop does.
class RunLoop final : public HostObject<Vst3::IRunLoop> {
public:
  std::vector<Vst3::ITimerHandler*> timers;
  std::vector<uint64_t> periods;
  std::vector<std::pair<Vst3::IEventHandler*, int>> handlers;

  void Tick();
  Vst3::tresult VST3_CALL queryInterface(const uint8_t* iid, void** obj) noexcept override {
    return Answer(iid, obj, Vst3::kIRunLoopIid);
  }
  Vst3::tresult VST3_CALL registerEventHandler(Vst3::IEventHandler* handler, int fd) noexcept override;
  Vst3::tresult VST3_CALL unregisterEventHandler(Vst3::IEventHandler* handler) noexcept override;
  Vst3::tresult VST3_CALL registerTimer(Vst3::ITimerHandler* handler, uint64_t milliseconds) noexcept override;
  Vst3::tresult VST3_CALL unregisterTimer(Vst3::ITimerHandler* handler) noexcept override;
};

/// The frame a view is shown in; on Linux it offers the run loop, as hosts there do. It records
/// every resize the view asks for and, when it agrees (resizeAnswer), gives the view the size
/// through onSize before it answers, as hosts do.
class Frame final : public HostObject<Vst3::IPlugFrame> {
public:
  RunLoop runLoop;
  bool offersRunLoop = true;
  Vst3::tresult resizeAnswer = Vst3::kResultTrue;
  std::vector<Vst3::ViewRect> resizes;

  Vst3::tresult VST3_CALL queryInterface(const uint8_t* iid, void** obj) noexcept override;
  Vst3::tresult VST3_CALL resizeView(Vst3::IPlugView* view, Vst3::ViewRect* newSize) noexcept override;
};

/// The built module: loaded by path, entered, its factory taken; left and unloaded at the end.
class Vst3Module {
public:
  explicit Vst3Module(const char* path);
  ~Vst3Module();
  Vst3Module(const Vst3Module&) = delete;
  Vst3Module& operator=(const Vst3Module&) = delete;

  bool Loaded() const { return mModule.Loaded(); }
  /// The exported function of that name, or null.
  void* Export(const char* name) const;
  /// The factory (IPluginFactory3), or null.
  Vst3::IPluginFactory3* Factory() const { return mFactory; }

private:
  vsttest::PluginModule mModule;
  Vst3::IPluginFactory3* mFactory = nullptr;
};

/// An instance of the component with its interfaces, released at the end.
struct Instance {
  explicit Instance(Vst3::IPluginFactory3* factory);
  ~Instance();
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  /// initialize, setupProcessing (rate, block, size) and setActive(true); false at the first refusal.
  bool Start(double rate = 44100.0, int32_t block = 512, int32_t sampleSize = Vst3::kSample32);

  Vst3::IComponent* component = nullptr;
  Vst3::IAudioProcessor* processor = nullptr;
  Vst3::IEditController* controller = nullptr;
  Vst3::IUnitInfo* units = nullptr;
};

/// A stereo 32-bit (or 64-bit) process call over the given channels; any of them may be null.
class ProcessCall {
public:
  ProcessCall(int32_t sampleSize, int32_t frames);
  /// Points the buses at the channel arrays (two each; float* or double*).
  void Buses(void* inLeft, void* inRight, void* outLeft, void* outRight);
  Vst3::ProcessData data{};
  Vst3::ProcessContext context{};
  ParameterChanges changes;

private:
  Vst3::AudioBusBuffers mInput{};
  Vst3::AudioBusBuffers mOutput{};
  void* mIn[2] = {};
  void* mOut[2] = {};
};

/// Renders stereo input (left then right, frames each) through the instance in calls of block
/// frames, 32-bit, the host's tempo 120 BPM; the output in the same layout.
std::vector<float> Render(Vst3::IAudioProcessor& processor, const std::vector<float>& input, int frames,
                          int block);

/// A text from a UTF-16 field.
std::string Narrow(const Vst3::char16* text);

}  // namespace vst3test
