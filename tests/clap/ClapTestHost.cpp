/*
 * Implements the host side of the CLAP interface as C callbacks that find their C++ object again
 * through a pointer stored in the record: host_data for the host, ctx for event lists and streams.
 * A plug-in asks GetExtension for a table of function pointers, and calls through that table land
 * in the public fields of ClapTestHost, where tests read them. The lists, streams and ProcessCall
 * own the memory behind the records they hand out, so they must outlive the calls that use them.
 * The recording fields are changed without a lock.
 */
#include "ClapTestHost.h"

#include <algorithm>

namespace claptest {

namespace {

void CLAP_CALL Rescan(const clap_host* host, uint32_t flags) { ClapTestHost::From(host).rescans.push_back(flags); }
void CLAP_CALL Clear(const clap_host*, clap_id, uint32_t) {}
void CLAP_CALL RequestFlush(const clap_host* host) {
  ClapTestHost& self = ClapTestHost::From(host);
  ++self.requestFlushes;
  // The call is nested: the plug-in is still inside its own request_flush when the test's function
  // runs. The count is raised first, so that function already sees this request.
  if (self.flushInsideRequest) self.flushInsideRequest(self.flushContext);
}
const clap_host_params kParams{Rescan, Clear, RequestFlush};

void CLAP_CALL MarkDirty(const clap_host*) {}
const clap_host_state kState{MarkDirty};

void CLAP_CALL TailChanged(const clap_host* host) { ++ClapTestHost::From(host).tailChanges; }
const clap_host_tail kTail{TailChanged};

void CLAP_CALL Log(const clap_host* host, int32_t, const char* message) {
  // A std::string can't be built from a null pointer, so a null message is logged as an empty one.
  ClapTestHost::From(host).logs.emplace_back(message ? message : "");
}
const clap_host_log kLog{Log};

bool CLAP_CALL IsMainThread(const clap_host* host) {
  return std::this_thread::get_id() == ClapTestHost::From(host).mainThread;
}
bool CLAP_CALL IsAudioThread(const clap_host* host) {
  const std::thread::id audio = ClapTestHost::From(host).audioThread;
  // A default-constructed id stands for no thread, so an unset audioThread makes this true on
  // every thread. Once it is set, just that thread passes.
  return audio == std::thread::id() || std::this_thread::get_id() == audio;
}
const clap_host_thread_check kThreadCheck{IsMainThread, IsAudioThread};

bool CLAP_CALL RegisterTimer(const clap_host* host, uint32_t, clap_id* id) {
  ClapTestHost& self = ClapTestHost::From(host);
  // Ids start at 0, as some hosts give them.
  *id = static_cast<clap_id>(self.timerRegistrations++);
  // The id comes from a counter that unregistering doesn't lower, so an id isn't handed out again:
  // register, unregister, register gives 0 and then 1.
  self.timers.push_back(*id);
  return true;
}
bool CLAP_CALL UnregisterTimer(const clap_host* host, clap_id id) {
  auto& timers = ClapTestHost::From(host).timers;
  const auto found = std::find(timers.begin(), timers.end(), id);
  // An id that was not registered, or was already removed, gets false, so a second unregister can
  // be told from the first.
  if (found == timers.end()) return false;
  timers.erase(found);
  return true;
}
const clap_host_timer_support kTimers{RegisterTimer, UnregisterTimer};

bool CLAP_CALL RegisterFd(const clap_host* host, int fd, uint32_t) {
  ClapTestHost::From(host).descriptors.push_back(fd);
  return true;
}
bool CLAP_CALL ModifyFd(const clap_host*, int, uint32_t) { return true; }
bool CLAP_CALL UnregisterFd(const clap_host* host, int fd) {
  auto& descriptors = ClapTestHost::From(host).descriptors;
  const auto found = std::find(descriptors.begin(), descriptors.end(), fd);
  if (found == descriptors.end()) return false;
  // Takes out one entry only. A descriptor registered twice stays listed once after a single
  // unregister, which shows up as a leftover.
  descriptors.erase(found);
  return true;
}
const clap_host_posix_fd_support kDescriptors{RegisterFd, ModifyFd, UnregisterFd};

void CLAP_CALL ResizeHintsChanged(const clap_host*) {}
bool CLAP_CALL RequestResize(const clap_host* host, uint32_t width, uint32_t height) {
  ClapTestHost& self = ClapTestHost::From(host);
  // The request is recorded whatever the answer, so tests can also count the sizes the host
  // refused.
  self.resizeRequests.push_back({width, height});
  return self.resizeAnswer;
}
bool CLAP_CALL RequestShow(const clap_host*) { return false; }
bool CLAP_CALL RequestHide(const clap_host*) { return false; }
void CLAP_CALL GuiClosed(const clap_host*, bool) {}
const clap_host_gui kGui{ResizeHintsChanged, RequestResize, RequestShow, RequestHide, GuiClosed};

// Keeps a null key apart from an empty one in the recorded lists.
std::string Text(const char* text) { return text ? text : "(null)"; }
void CLAP_CALL PresetError(const clap_host* host, uint32_t, const char*, const char* key, int32_t, const char*) {
  ClapTestHost::From(host).presetErrors.push_back(Text(key));
}
void CLAP_CALL PresetLoaded(const clap_host* host, uint32_t, const char*, const char* key) {
  ClapTestHost::From(host).presetsLoaded.push_back(Text(key));
}
const clap_host_preset_load kPresetLoad{PresetError, PresetLoaded};

}  // namespace

ClapTestHost::ClapTestHost() {
  mHost.clap_version = kClapVersion;
  // From casts this pointer back in every callback. It is the object's own address, which is why
  // the class can't be copied.
  mHost.host_data = this;
  mHost.name = "tavro-clap-test-host";
  mHost.vendor = "Veskaro";
  mHost.url = "";
  mHost.version = "1.0.0";
  mHost.get_extension = GetExtension;
  mHost.request_restart = RequestRestart;
  mHost.request_process = RequestProcess;
  mHost.request_callback = RequestCallback;
}

const void* CLAP_CALL ClapTestHost::GetExtension(const clap_host* host, const char* id) {
  const ClapTestHost& self = From(host);
  // Withholding comes before the name checks and is looked up on each call, so it takes effect for
  // a plug-in only if the id is listed before the plug-in asks.
  if (std::find(self.withheld.begin(), self.withheld.end(), id) != self.withheld.end()) return nullptr;
  const std::string name(id);
  if (name == CLAP_EXT_PARAMS) return &kParams;
  if (name == CLAP_EXT_STATE) return &kState;
  if (name == CLAP_EXT_TAIL) return &kTail;
  if (name == CLAP_EXT_LOG) return &kLog;
  if (name == CLAP_EXT_THREAD_CHECK) return self.offersThreadCheck ? &kThreadCheck : nullptr;
  if (name == CLAP_EXT_TIMER_SUPPORT) return &kTimers;
  if (name == CLAP_EXT_POSIX_FD_SUPPORT) return &kDescriptors;
  if (name == CLAP_EXT_PRESET_LOAD) return &kPresetLoad;
  if (name == CLAP_EXT_GUI) return &kGui;
  return nullptr;
}

void CLAP_CALL ClapTestHost::RequestRestart(const clap_host*) {}
void CLAP_CALL ClapTestHost::RequestProcess(const clap_host* host) { ++From(host).requestProcesses; }
void CLAP_CALL ClapTestHost::RequestCallback(const clap_host*) {}

// ---- Event lists ----

InputEvents::InputEvents() {
  mList.ctx = this;
  mList.size = Size;
  mList.get = Get;
}

void InputEvents::AddValue(uint32_t time, clap_id id, double value, uint16_t space) {
  clap_event_param_value event{};
  // Add copies header.size bytes, so the size must be that of the whole event and not of the
  // header alone.
  event.header = {sizeof event, time, space, CLAP_EVENT_PARAM_VALUE, 0};
  event.param_id = id;
  // In CLAP, -1 in the note, port, channel and key fields is a wildcard: the value applies to the
  // parameter as a whole and not to one voice.
  event.note_id = -1;
  event.port_index = event.channel = event.key = -1;
  event.value = value;
  Add(event);
}

uint32_t CLAP_CALL InputEvents::Size(const clap_input_events* list) {
  return static_cast<uint32_t>(static_cast<const InputEvents*>(list->ctx)->mEvents.size());
}

const clap_event_header* CLAP_CALL InputEvents::Get(const clap_input_events* list, uint32_t index) {
  const auto& events = static_cast<const InputEvents*>(list->ctx)->mEvents;
  // The pointer leads into the event's own storage and stays good until Clear. An index past the
  // end gives null.
  return index < events.size() ? reinterpret_cast<const clap_event_header*>(events[index].data()) : nullptr;
}

OutputEvents::OutputEvents() {
  mList.ctx = this;
  mList.try_push = TryPush;
}

bool CLAP_CALL OutputEvents::TryPush(const clap_output_events* list, const clap_event_header* header) {
  auto* self = static_cast<OutputEvents*>(list->ctx);
  // The limit is compared with the events held now, so clearing events makes room again. A
  // capacity of 0 refuses the first push.
  if (self->capacity >= 0 && static_cast<int>(self->events.size()) >= self->capacity) return false;
  // Events that are not about a parameter keep the invalid id and 0.0, and gestures keep 0.0 as
  // they carry no value.
  Event event{header->type, header->time, header->flags, CLAP_INVALID_ID, 0.0};
  if (header->type == CLAP_EVENT_PARAM_VALUE) {
    clap_event_param_value value;
    std::memcpy(&value, header, sizeof value);
    event.id = value.param_id;
    event.value = value.value;
  } else if (header->type == CLAP_EVENT_PARAM_GESTURE_BEGIN || header->type == CLAP_EVENT_PARAM_GESTURE_END) {
    clap_event_param_gesture gesture;
    std::memcpy(&gesture, header, sizeof gesture);
    event.id = gesture.param_id;
  }
  self->events.push_back(event);
  return true;
}

// ---- Streams ----

MemoryOut::MemoryOut(uint64_t chunk, int failAt) : mChunk(chunk), mFailAt(failAt) {
  mStream.ctx = this;
  mStream.write = Write;
}

int64_t CLAP_CALL MemoryOut::Write(const clap_ostream* stream, const void* buffer, uint64_t size) {
  auto* self = static_cast<MemoryOut*>(stream->ctx);
  // Calls count from 0: with failAt 2 two calls succeed, and the third and all later ones return
  // -1.
  if (self->mFailAt >= 0 && self->mCalls++ >= self->mFailAt) return -1;
  // A short write is not an error. With a chunk of 3, a request for 8 bytes takes 3, and the
  // plug-in has to offer the other 5 again.
  const uint64_t taken = std::min(size, self->mChunk);
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  self->bytes.insert(self->bytes.end(), bytes, bytes + taken);
  return static_cast<int64_t>(taken);
}

MemoryIn::MemoryIn(std::vector<uint8_t> data, uint64_t chunk, int failAt)
    : mData(std::move(data)), mChunk(chunk), mFailAt(failAt) {
  mStream.ctx = this;
  mStream.read = Read;
}

int64_t CLAP_CALL MemoryIn::Read(const clap_istream* stream, void* buffer, uint64_t size) {
  auto* self = static_cast<MemoryIn*>(stream->ctx);
  if (self->mFailAt >= 0 && self->mCalls++ >= self->mFailAt) return -1;
  const uint64_t left = self->mData.size() - self->mPosition;
  const uint64_t taken = std::min({size, self->mChunk, left});
  // Zero is how a CLAP stream reports its end. Returning here also keeps memcpy away from the null
  // pointer an empty vector may give.
  if (taken == 0) return 0;
  std::memcpy(buffer, self->mData.data() + self->mPosition, static_cast<std::size_t>(taken));
  self->mPosition += static_cast<std::size_t>(taken);
  return static_cast<int64_t>(taken);
}

// ---- Process calls ----

ProcessCall::ProcessCall(uint32_t frames, bool wide, bool inPlace) : mInPlace(inPlace) {
  for (int channel = 0; channel < 2; ++channel) {
    mIn32[channel].assign(frames, 0.0f);
    mOut32[channel].assign(frames, 0.0f);
    mIn64[channel].assign(frames, 0.0);
    mOut64[channel].assign(frames, 0.0);
    mIn32Pointers[channel] = mIn32[channel].data();
    // Out32 and Out64 return the input vector when the call is in place, so input and output
    // pointers are then equal. The pointers are taken once, so the vectors must not be resized
    // afterwards.
    mOut32Pointers[channel] = Out32(channel).data();
    mIn64Pointers[channel] = mIn64[channel].data();
    mOut64Pointers[channel] = Out64(channel).data();
  }
  mInput.channel_count = mOutput.channel_count = 2;
  // Only the chosen width is set. The other pointer stays null from the record's initialiser,
  // which tells the plug-in which format it was given.
  if (wide) {
    mInput.data64 = mIn64Pointers;
    mOutput.data64 = mOut64Pointers;
  } else {
    mInput.data32 = mIn32Pointers;
    mOutput.data32 = mOut32Pointers;
  }
  // CLAP's value for a host that has no steady clock to offer.
  mProcess.steady_time = -1;
  mProcess.frames_count = frames;
  mProcess.audio_inputs = &mInput;
  mProcess.audio_outputs = &mOutput;
  mProcess.audio_inputs_count = mProcess.audio_outputs_count = 1;
  // The record points at the member lists, so events added after construction but before the
  // process call still reach the plug-in.
  mProcess.in_events = in.List();
  mProcess.out_events = out.List();
}

}  // namespace claptest
