/*
 * Plays the host's side for the plug-in tests, from loading the module to processing blocks of
 * audio. A Vst3Module yields the factory, an Instance makes the component and queries its other
 * interfaces, Start brings it to the processing state, and a ProcessCall carries one block with
 * its buffers and parameter changes. The stream, handler, run loop and frame keep what the plug-in
 * passes them in plain containers that a test can inspect, and some can be told to fail or refuse.
 * An Instance has to go before its module, which holds the code that it calls.
 */
#include "Vst3TestHost.h"

#include <algorithm>
#include <cstring>

namespace vst3test {

// ---- MemoryStream ----

Vst3::tresult MemoryStream::read(void* buffer, int32_t numBytes, int32_t* numBytesRead) noexcept {
  // Cleared first, so that a refused or failed read reports no bytes.
  if (numBytesRead) *numBytesRead = 0;
  if (numBytes < 0 || !buffer) return Vst3::kInvalidArgument;
  // failAfter is a position, not a number of calls. With 100, a read of 200 bytes from the start
  // delivers 100 and succeeds; the next one fails.
  if (mPosition >= failAfter) return Vst3::kResultFalse;
  // The smallest of four limits wins: the request, the bytes left, the cap per read and the
  // distance to failAfter. The inner min keeps the subtraction from wrapping around when a seek
  // has gone past the end. At the end of the data the read succeeds with a count of 0, so callers
  // must look at the count.
  std::size_t count = std::min<std::size_t>({static_cast<std::size_t>(numBytes), mBytes.size() - std::min(mPosition, mBytes.size()),
                                             static_cast<std::size_t>(shortReads), failAfter - mPosition});
  if (count > 0) std::memcpy(buffer, mBytes.data() + mPosition, count);
  mPosition += count;
  if (numBytesRead) *numBytesRead = static_cast<int32_t>(count);
  return Vst3::kResultOk;
}

Vst3::tresult MemoryStream::write(void* buffer, int32_t numBytes, int32_t* numBytesWritten) noexcept {
  if (numBytesWritten) *numBytesWritten = 0;
  if (numBytes < 0 || !buffer) return Vst3::kInvalidArgument;
  if (mPosition >= failAfter) return Vst3::kResultFalse;
  // shortReads does not apply to writes, but failAfter does: with 20, a first write of 30 bytes
  // stores 20 and reports success, and the next write fails.
  const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(numBytes), failAfter - mPosition);
  // The buffer only grows, so overwriting earlier bytes keeps what follows them; a gap left by
  // seeking past the end is filled with zeros.
  if (mBytes.size() < mPosition + count) mBytes.resize(mPosition + count);
  if (count > 0) std::memcpy(mBytes.data() + mPosition, buffer, count);
  mPosition += count;
  if (numBytesWritten) *numBytesWritten = static_cast<int32_t>(count);
  return Vst3::kResultOk;
}

Vst3::tresult MemoryStream::seek(int64_t pos, int32_t mode, int64_t* result) noexcept {
  // Any mode other than the two named here counts from the end.
  const int64_t base = mode == Vst3::kSeekSet ? 0 : mode == Vst3::kSeekCurrent ? static_cast<int64_t>(mPosition)
                                                                                : static_cast<int64_t>(mBytes.size());
  // A target before the start is refused and the position stays; a target past the end is
  // accepted.
  if (base + pos < 0) return Vst3::kInvalidArgument;
  mPosition = static_cast<std::size_t>(base + pos);
  if (result) *result = static_cast<int64_t>(mPosition);
  return Vst3::kResultOk;
}

Vst3::tresult MemoryStream::tell(int64_t* pos) noexcept {
  if (!pos) return Vst3::kInvalidArgument;
  *pos = static_cast<int64_t>(mPosition);
  return Vst3::kResultOk;
}

// ---- Parameter changes ----

Vst3::tresult ValueQueue::getPoint(int32_t index, int32_t* sampleOffset, double* value) noexcept {
  if (index < 0 || index >= getPointCount() || !sampleOffset || !value) return Vst3::kInvalidArgument;
  *sampleOffset = mPoints[static_cast<std::size_t>(index)].offset;
  *value = mPoints[static_cast<std::size_t>(index)].value;
  return Vst3::kResultOk;
}

Vst3::tresult ValueQueue::addPoint(int32_t sampleOffset, double value, int32_t* index) noexcept {
  Add(sampleOffset, value);
  if (index) *index = getPointCount() - 1;
  return Vst3::kResultOk;
}

void ParameterChanges::Add(Vst3::ParamID id, int32_t offset, double value) {
  int32_t index = 0;
  // The cast holds because addParameterData hands out nothing but ValueQueue objects.
  static_cast<ValueQueue*>(addParameterData(&id, &index))->Add(offset, value);
}

Vst3::IParamValueQueue* ParameterChanges::getParameterData(int32_t index) noexcept {
  if (index < 0 || index >= getParameterCount()) return nullptr;
  // The queue still belongs to this object; the caller gets a borrowed pointer.
  return mQueues[static_cast<std::size_t>(index)].get();
}

// Keeps one queue per parameter ID: a known ID gets its existing queue, a new one is appended. The
// queues are held by unique_ptr, so pointers handed out earlier stay valid when the vector grows.
Vst3::IParamValueQueue* ParameterChanges::addParameterData(const Vst3::ParamID* id, int32_t* index) noexcept {
  for (std::size_t i = 0; i < mQueues.size(); ++i) {
    if (mQueues[i]->getParameterId() != *id) continue;
    if (index) *index = static_cast<int32_t>(i);
    return mQueues[i].get();
  }
  mQueues.push_back(std::make_unique<ValueQueue>(*id));
  if (index) *index = getParameterCount() - 1;
  return mQueues.back().get();
}

// ---- Handler, run loop, frame ----

Vst3::tresult RecordingHandler::beginEdit(Vst3::ParamID id) noexcept {
  // Calls are kept as text in the order they arrive, so a test can compare a whole sequence at
  // once, such as begin, perform, end.
  calls.push_back("begin " + std::to_string(id));
  return Vst3::kResultOk;
}

Vst3::tresult RecordingHandler::performEdit(Vst3::ParamID id, double valueNormalized) noexcept {
  calls.push_back("perform " + std::to_string(id));
  // The values go into a list of their own, with one entry for each "perform" in calls.
  performedValues.push_back(valueNormalized);
  return Vst3::kResultOk;
}

Vst3::tresult RecordingHandler::endEdit(Vst3::ParamID id) noexcept {
  calls.push_back("end " + std::to_string(id));
  return Vst3::kResultOk;
}

Vst3::tresult RecordingHandler::restartComponent(int32_t flags) noexcept {
  calls.push_back("restart " + std::to_string(flags));
  return Vst3::kResultOk;
}

void RunLoop::Tick() {
  // Each tick calls every registered timer once, whatever its period. The loop runs over a copy
  // because onTimer may register or unregister timers and so change the vector.
  for (Vst3::ITimerHandler* timer : std::vector<Vst3::ITimerHandler*>(timers)) timer->onTimer();
}

Vst3::tresult RunLoop::registerEventHandler(Vst3::IEventHandler* handler, int fd) noexcept {
  if (!handler) return Vst3::kInvalidArgument;
  handlers.emplace_back(handler, fd);
  return Vst3::kResultOk;
}

Vst3::tresult RunLoop::unregisterEventHandler(Vst3::IEventHandler* handler) noexcept {
  // Only the first entry for the handler is removed; one registered for two descriptors has to be
  // unregistered twice.
  const auto found = std::find_if(handlers.begin(), handlers.end(), [&](const auto& h) { return h.first == handler; });
  if (found == handlers.end()) return Vst3::kInvalidArgument;
  handlers.erase(found);
  return Vst3::kResultOk;
}

Vst3::tresult RunLoop::registerTimer(Vst3::ITimerHandler* handler, uint64_t milliseconds) noexcept {
  if (!handler) return Vst3::kInvalidArgument;
  timers.push_back(handler);
  periods.push_back(milliseconds);
  return Vst3::kResultOk;
}

Vst3::tresult RunLoop::unregisterTimer(Vst3::ITimerHandler* handler) noexcept {
  const auto found = std::find(timers.begin(), timers.end(), handler);
  if (found == timers.end()) return Vst3::kInvalidArgument;
  // timers and periods run in parallel. The index is taken from found, so the period goes first,
  // before erasing the timer invalidates that iterator.
  periods.erase(periods.begin() + (found - timers.begin()));
  timers.erase(found);
  return Vst3::kResultOk;
}

Vst3::tresult Frame::queryInterface(const uint8_t* iid, void** obj) noexcept {
  // The run loop is reached through the frame, and only when the test offers it; otherwise the
  // request gets the frame's ordinary answer.
  if (offersRunLoop && obj && Vst3::SameUid(iid, Vst3::kIRunLoopIid)) {
    return runLoop.queryInterface(iid, obj);
  }
  return Answer(iid, obj, Vst3::kIPlugFrameIid);
}

Vst3::tresult Frame::resizeView(Vst3::IPlugView* view, Vst3::ViewRect* newSize) noexcept {
  if (!view || !newSize) return Vst3::kInvalidArgument;
  // Recorded before the answer is chosen, so a refused request is counted as well.
  resizes.push_back(*newSize);
  if (resizeAnswer != Vst3::kResultTrue) return resizeAnswer;
  // onSize runs inside the request, so the view has taken its new size before its own call to
  // resizeView returns.
  return view->onSize(newSize);
}

// ---- Module and instance ----

Vst3Module::Vst3Module(const char* path) : mModule(path) {
#if defined(_WIN32)
  const char* entry = "InitDll";
  using Entry = bool (*)();
  // The entry function runs before the factory is asked for; a module that does not export one is
  // used without it.
  if (auto init = reinterpret_cast<Entry>(Export(entry))) init();
#else
  using Entry = bool (*)(void*);
  if (auto init = reinterpret_cast<Entry>(Export("ModuleEntry"))) init(nullptr);
#endif
  using GetFactory = Vst3::IPluginFactory* (VST3_CALL*)();
  auto get = reinterpret_cast<GetFactory>(Export("GetPluginFactory"));
  Vst3::IPluginFactory* factory = get ? get() : nullptr;
  void* third = nullptr;
  // The query adds a reference for mFactory, so the one from GetPluginFactory is released below in
  // either case. Without the third factory interface mFactory is not set here, which the tests
  // check for in SetUp.
  if (factory && factory->queryInterface(Vst3::kIPluginFactory3Iid.bytes, &third) == Vst3::kResultOk) {
    mFactory = static_cast<Vst3::IPluginFactory3*>(third);
  }
  if (factory) factory->release();
}

Vst3Module::~Vst3Module() {
  // The factory goes back before the exit function runs, as nothing of the module may be used
  // after that.
  if (mFactory) mFactory->release();
  using Exit = bool (*)();
#if defined(_WIN32)
  if (auto exit = reinterpret_cast<Exit>(Export("ExitDll"))) exit();
#else
  if (auto exit = reinterpret_cast<Exit>(Export("ModuleExit"))) exit();
#endif
}

void* Vst3Module::Export(const char* name) const { return reinterpret_cast<void*>(mModule.Entry(name)); }

namespace {

// Returns a reference that the caller must release, or null when there is no object or it lacks
// the interface.
template <typename Interface>
Interface* Query(Vst3::FUnknown* object, const Vst3::Uid& iid) {
  void* found = nullptr;
  if (!object || object->queryInterface(iid.bytes, &found) != Vst3::kResultOk) return nullptr;
  return static_cast<Interface*>(found);
}

}  // namespace

Instance::Instance(Vst3::IPluginFactory3* factory) {
  Vst3::PClassInfo info{};
  void* made = nullptr;
  // The first class in the factory is taken as the component. Any failure returns early, and Start
  // then checks the pointers it needs. The component is created but not initialized, so tests can
  // run that step themselves.
  if (!factory || factory->getClassInfo(0, &info) != Vst3::kResultOk) return;
  if (factory->createInstance(info.cid.bytes, Vst3::kIComponentIid.bytes, &made) != Vst3::kResultOk) return;
  component = static_cast<Vst3::IComponent*>(made);
  processor = Query<Vst3::IAudioProcessor>(component, Vst3::kIAudioProcessorIid);
  controller = Query<Vst3::IEditController>(component, Vst3::kIEditControllerIid);
  units = Query<Vst3::IUnitInfo>(component, Vst3::kIUnitInfoIid);
}

Instance::~Instance() {
  // Undoes Start in reverse order: processing off, inactive, terminated. The calls are made even
  // when Start was never called or the test has already stopped the component.
  if (processor) processor->setProcessing(0);
  if (component) {
    component->setActive(0);
    component->terminate();
  }
  // Each pointer holds its own reference, and the component's, from createInstance, is given back
  // last.
  for (Vst3::FUnknown* object : std::initializer_list<Vst3::FUnknown*>{units, controller, processor, component}) {
    if (object) object->release();
  }
}

bool Instance::Start(double rate, int32_t block, int32_t sampleSize) {
  // The steps follow the format's order: initialize, setup, activate, start processing. The first
  // failure stops the chain and returns false.
  if (!component || !processor || component->initialize(nullptr) != Vst3::kResultOk) return false;
  Vst3::ProcessSetup setup{Vst3::kRealtime, sampleSize, block, rate};
  return processor->setupProcessing(&setup) == Vst3::kResultOk && component->setActive(1) == Vst3::kResultOk &&
         processor->setProcessing(1) == Vst3::kResultOk;
}

// Describes one stereo input and one stereo output with a valid tempo of 120. data points at
// members of this same object, so a plain copy would still refer to the original's buses, changes
// and context.
ProcessCall::ProcessCall(int32_t sampleSize, int32_t frames) {
  data.processMode = Vst3::kRealtime;
  data.symbolicSampleSize = sampleSize;
  data.numSamples = frames;
  data.numInputs = 1;
  data.numOutputs = 1;
  data.inputs = &mInput;
  data.outputs = &mOutput;
  data.inputParameterChanges = &changes;
  data.processContext = &context;
  context.state = Vst3::kTempoValid;
  context.tempo = 120.0;
  context.sampleRate = 44100.0;
  mInput.numChannels = 2;
  mOutput.numChannels = 2;
  mInput.channelBuffers = mIn;
  mOutput.channelBuffers = mOut;
}

// Only the pointers are stored, so the buffers must live until process has returned.
void ProcessCall::Buses(void* inLeft, void* inRight, void* outLeft, void* outRight) {
  mIn[0] = inLeft;
  mIn[1] = inRight;
  mOut[0] = outLeft;
  mOut[1] = outRight;
}

// input holds the whole left channel and then the whole right one, so it needs at least 2 * frames
// samples, and block must be positive. With 100 frames in blocks of 64 the calls take 64 and 36
// samples, and the second one reads its right channel from index 164. The output has the same
// layout.
std::vector<float> Render(Vst3::IAudioProcessor& processor, const std::vector<float>& input, int frames, int block) {
  // A copy, because the bus pointers are not const and a processor may write to its input.
  std::vector<float> in(input);
  std::vector<float> output(input.size(), 0.f);
  for (int done = 0; done < frames; done += block) {
    const int count = std::min(block, frames - done);
    ProcessCall call(Vst3::kSample32, count);
    call.Buses(in.data() + done, in.data() + frames + done, output.data() + done, output.data() + frames + done);
    processor.process(&call.data);
  }
  return output;
}

std::string Narrow(const Vst3::char16* text) {
  std::string narrow;
  // Each unit outside ASCII becomes one '?', so a surrogate pair gives two. The text must end in a
  // zero.
  for (; *text; ++text) narrow += *text < 0x80 ? static_cast<char>(*text) : '?';
  return narrow;
}

}  // namespace vst3test
