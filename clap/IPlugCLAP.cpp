#include "clap/IPlugCLAP.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "clap/IClapTables.h"
#include "core/ITrace.h"

namespace {

#if defined(NDEBUG)
constexpr bool kCheckThreads = false;
#else
constexpr bool kCheckThreads = true;
#endif

// ---- The record's functions: each recovers the object and forwards ----

bool CLAP_CALL PluginInit(const clap_plugin* plugin) {
  IPlugCLAP* plug = IPlugCLAP::FromPlugin(plugin);
  return plug && plug->Init();
}

// The host deactivates before destroying; the destructor does it for a host that does not.
void CLAP_CALL PluginDestroy(const clap_plugin* plugin) {
  IPlugCLAP* plug = IPlugCLAP::FromPlugin(plugin);
  if (plug) plug->CheckThread(IPlugCLAP::ThreadRole::Main, "destroy");
  delete plug;
}

bool CLAP_CALL PluginActivate(const clap_plugin* plugin, double sampleRate, uint32_t minFrames, uint32_t maxFrames) {
  IPlugCLAP* plug = IPlugCLAP::FromPlugin(plugin);
  return plug && plug->Activate(sampleRate, minFrames, maxFrames);
}

void CLAP_CALL PluginDeactivate(const clap_plugin* plugin) {
  if (IPlugCLAP* plug = IPlugCLAP::FromPlugin(plugin)) plug->Deactivate();
}

bool CLAP_CALL PluginStartProcessing(const clap_plugin* plugin) {
  IPlugCLAP* plug = IPlugCLAP::FromPlugin(plugin);
  return plug && plug->StartProcessing();
}

void CLAP_CALL PluginStopProcessing(const clap_plugin* plugin) {
  if (IPlugCLAP* plug = IPlugCLAP::FromPlugin(plugin)) plug->StopProcessing();
}

void CLAP_CALL PluginReset(const clap_plugin* plugin) {
  if (IPlugCLAP* plug = IPlugCLAP::FromPlugin(plugin)) plug->Reset();
}

clap_process_status CLAP_CALL PluginProcess(const clap_plugin* plugin, const clap_process* process) {
  IPlugCLAP* plug = IPlugCLAP::FromPlugin(plugin);
  return plug ? plug->Process(process) : CLAP_PROCESS_ERROR;
}

const void* CLAP_CALL PluginGetExtension(const clap_plugin* plugin, const char* id) {
  IPlugCLAP* plug = IPlugCLAP::FromPlugin(plugin);
  return plug ? plug->Extension(id) : nullptr;
}

void CLAP_CALL PluginOnMainThread(const clap_plugin* plugin) {
  if (IPlugCLAP* plug = IPlugCLAP::FromPlugin(plugin)) plug->OnMainThread();
}

bool Named(const char* id, const char* name) noexcept { return std::strcmp(id, name) == 0; }

}  // namespace

IPlugCLAP::IPlugCLAP(const clap_host* host, const clap_plugin_descriptor* descriptor,
                     const IPlugIdentity& identity)
    : IPlugBase(identity), mHost(host) {
  mPlugin.desc = descriptor;
  mPlugin.plugin_data = this;
  mPlugin.init = PluginInit;
  mPlugin.destroy = PluginDestroy;
  mPlugin.activate = PluginActivate;
  mPlugin.deactivate = PluginDeactivate;
  mPlugin.start_processing = PluginStartProcessing;
  mPlugin.stop_processing = PluginStopProcessing;
  mPlugin.reset = PluginReset;
  mPlugin.process = PluginProcess;
  mPlugin.get_extension = PluginGetExtension;
  mPlugin.on_main_thread = PluginOnMainThread;
  ConnectInputs(0, InputCount(), true);
  ConnectOutputs(0, OutputCount(), true);
  mChanges.reserve(kChangeCapacity);
  mPending.reserve(kPendingCapacity);
}

IPlugCLAP::~IPlugCLAP() {
  DestroyGui();
  Deactivate();
}

IPlugCLAP* IPlugCLAP::FromPlugin(const clap_plugin* plugin) noexcept {
  return plugin ? static_cast<IPlugCLAP*>(plugin->plugin_data) : nullptr;
}

// ---- Host extensions and thread checks ----

template <typename Table>
const Table* IPlugCLAP::HostExtension(const char* id) const noexcept {
  if (!mHost || !mHost->get_extension) return nullptr;
  return static_cast<const Table*>(mHost->get_extension(mHost, id));
}

void IPlugCLAP::LookUpHostExtensions() noexcept {
  mHostParams = HostExtension<clap_host_params>(CLAP_EXT_PARAMS);
  mHostState = HostExtension<clap_host_state>(CLAP_EXT_STATE);
  mHostTail = HostExtension<clap_host_tail>(CLAP_EXT_TAIL);
  mHostLog = HostExtension<clap_host_log>(CLAP_EXT_LOG);
  mHostThreadCheck = HostExtension<clap_host_thread_check>(CLAP_EXT_THREAD_CHECK);
  mHostTimers = HostExtension<clap_host_timer_support>(CLAP_EXT_TIMER_SUPPORT);
  mHostDescriptors = HostExtension<clap_host_posix_fd_support>(CLAP_EXT_POSIX_FD_SUPPORT);
  mHostGui = HostExtension<clap_host_gui>(CLAP_EXT_GUI);
  mHostPresetLoad = HostExtension<clap_host_preset_load>(CLAP_EXT_PRESET_LOAD);
  if (!mHostPresetLoad) mHostPresetLoad = HostExtension<clap_host_preset_load>(CLAP_EXT_PRESET_LOAD_COMPAT);
}

void IPlugCLAP::CheckThread(ThreadRole role, const char* call) const noexcept {
  if (!kCheckThreads || !mInitialised) return;
  const bool checked = mHostThreadCheck && mHostThreadCheck->is_main_thread && mHostThreadCheck->is_audio_thread;
  const bool onMain = checked ? mHostThreadCheck->is_main_thread(mHost) : std::this_thread::get_id() == mMainThread;
  // Without the host's check only the main thread is known; the audio thread may be any thread,
  // the main one included, so audio calls are not checked then.
  const bool onAudio = checked ? mHostThreadCheck->is_audio_thread(mHost) : true;
  const bool allowed = role == ThreadRole::Main ? onMain : role == ThreadRole::Audio ? onAudio : onMain || onAudio;
  if (allowed) return;
  ITRACE("%s called on the wrong thread", call);
  if (mHostLog && mHostLog->log) mHostLog->log(mHost, CLAP_LOG_HOST_MISBEHAVING, call);
}

// ---- Life cycle ----

bool IPlugCLAP::Init() noexcept {
  IPluginLockGuard hold(Lock());
  // A host may call init again; the first one did the work.
  if (mInitialised) return true;
  mMainThread = std::this_thread::get_id();
  LookUpHostExtensions();
  // The effect and its editor take every value in, as at the opening of any format's instance
  // (the greying of the controls follows from it).
  NotifyAllParametersChanged();
  mInitialised = true;
  return true;
}

bool IPlugCLAP::Activate(double sampleRate, uint32_t minFrames, uint32_t maxFrames) noexcept {
  CheckThread(ThreadRole::Main, "activate");
  IPluginLockGuard hold(Lock());
  if (mActive || !std::isfinite(sampleRate) || sampleRate <= 0.0) return false;
  if (maxFrames == 0 || minFrames > maxFrames) return false;
  // Longer host calls are processed in slices of the largest block the base takes.
  const int frames = static_cast<int>(std::min<uint32_t>(maxFrames, kMaxBlockSize));
  if (!ChangeBlockSize(frames)) return false;
  try {
    mScratch.assign(static_cast<std::size_t>(frames) * 4, 0.0);
  } catch (...) {
    return false;
  }
  for (int channel = 0; channel < 2; ++channel) {
    mInputs[channel] = mScratch.data() + static_cast<std::size_t>(frames) * channel;
    mOutputs[channel] = mScratch.data() + static_cast<std::size_t>(frames) * (2 + channel);
  }
  SetSampleRate(sampleRate);
  RestartProcessing();
  mReportedTail = TailSamples();
  mActive = true;
  return true;
}

void IPlugCLAP::Deactivate() noexcept {
  CheckThread(ThreadRole::Main, "deactivate");
  IPluginLockGuard hold(Lock());
  if (!mActive) return;
  mActive = false;
  mScratch = {};
  std::fill(std::begin(mInputs), std::end(mInputs), nullptr);
  std::fill(std::begin(mOutputs), std::end(mOutputs), nullptr);
}

bool IPlugCLAP::StartProcessing() noexcept {
  // Some hosts start processing from the main thread right after activating: either is allowed.
  CheckThread(ThreadRole::AudioOrMain, "start_processing");
  IPluginLockGuard hold(Lock());
  return mActive;
}

// Processing keeps nothing between its calls that stopping would have to settle.
void IPlugCLAP::StopProcessing() noexcept { CheckThread(ThreadRole::AudioOrMain, "stop_processing"); }

void IPlugCLAP::Reset() noexcept {
  CheckThread(ThreadRole::Audio, "reset");
  IPluginLockGuard hold(Lock());
  // At the rate of the activation the lines keep their memory: the restart only empties them.
  if (mActive) RestartProcessing();
}

const void* IPlugCLAP::Extension(const char* id) noexcept {
  if (!id) return nullptr;
  if (Named(id, CLAP_EXT_AUDIO_PORTS)) return &ClapAudioPortsTable();
  if (Named(id, CLAP_EXT_PARAMS)) return &ClapParamsTable();
  if (Named(id, CLAP_EXT_STATE)) return &ClapStateTable();
  if (Named(id, CLAP_EXT_LATENCY)) return &ClapLatencyTable();
  if (Named(id, CLAP_EXT_TAIL)) return &ClapTailTable();
  if (Named(id, CLAP_EXT_PRESET_LOAD) || Named(id, CLAP_EXT_PRESET_LOAD_COMPAT)) return &ClapPresetLoadTable();
  // The editor's timer and descriptor callbacks are exposed before the editor asks for either.
  if (Named(id, CLAP_EXT_TIMER_SUPPORT)) return &ClapTimerTable();
  if (Named(id, CLAP_EXT_POSIX_FD_SUPPORT)) return &ClapDescriptorTable();
  // A build whose window layer opens no window announces no editor.
  const IEditorLink* editor = Editor();
  if (Named(id, CLAP_EXT_GUI) && editor && editor->OpensWindows()) return &ClapGuiTable();
  return nullptr;
}

// Nothing is ever deferred to the main thread: every host request comes from where it belongs.
void IPlugCLAP::OnMainThread() noexcept { CheckThread(ThreadRole::Main, "on_main_thread"); }

// ---- The editor's edits, queued for the host ----

void IPlugCLAP::BeginParameterEdit(int index) {
  QueueEdit(CLAP_EVENT_PARAM_GESTURE_BEGIN, index, 0.0);
}

void IPlugCLAP::ReportParameterValue(int index, double) {
  // The base stored the edit before reporting it: the host learns the plain value in effect.
  const IParameter* parameter = Parameter(index);
  if (parameter) QueueEdit(CLAP_EVENT_PARAM_VALUE, index, parameter->Value());
}

void IPlugCLAP::EndParameterEdit(int index) { QueueEdit(CLAP_EVENT_PARAM_GESTURE_END, index, 0.0); }

IParameter* IPlugCLAP::ParameterWithId(clap_id id) noexcept {
  return id < static_cast<clap_id>(ParameterCount()) ? Parameter(static_cast<int>(id)) : nullptr;
}

void IPlugCLAP::QueueEdit(uint16_t type, int index, double value) noexcept {
  if (!Parameter(index)) return;
  {
    IPluginLockGuard hold(Lock());
    // Gestures are always kept, so that the host sees them balanced; a value beyond the capacity
    // is dropped (the host still reads it with get_value).
    const bool gesture = type != CLAP_EVENT_PARAM_VALUE;
    if (!gesture && mPending.size() >= kPendingCapacity) return;
    try {
      mPending.push_back(PendingEdit{type, static_cast<clap_id>(index), value});
    } catch (...) {
      return;
    }
  }
  RequestFlush();
}

void IPlugCLAP::RequestFlush() noexcept {
  // A host may flush from inside the request: the queue is complete before it is asked.
  if (mHostParams && mHostParams->request_flush) {
    mHostParams->request_flush(mHost);
  } else if (mHost && mHost->request_process) {
    mHost->request_process(mHost);
  }
}

void IPlugCLAP::PushPendingEdits(const clap_output_events* out) noexcept {
  if (!out || !out->try_push || mPending.empty()) return;
  std::size_t pushed = 0;
  for (; pushed < mPending.size(); ++pushed) {
    const PendingEdit& edit = mPending[pushed];
    bool taken;
    if (edit.type == CLAP_EVENT_PARAM_VALUE) {
      clap_event_param_value event{};
      event.header = {sizeof event, 0, CLAP_CORE_EVENT_SPACE_ID, edit.type, CLAP_EVENT_IS_LIVE};
      event.param_id = edit.id;
      event.note_id = -1;
      event.port_index = event.channel = event.key = -1;
      event.value = edit.value;
      taken = out->try_push(out, &event.header);
    } else {
      clap_event_param_gesture event{};
      event.header = {sizeof event, 0, CLAP_CORE_EVENT_SPACE_ID, edit.type, CLAP_EVENT_IS_LIVE};
      event.param_id = edit.id;
      taken = out->try_push(out, &event.header);
    }
    if (!taken) break;
  }
  mPending.erase(mPending.begin(), mPending.begin() + static_cast<std::ptrdiff_t>(pushed));
}

void IPlugCLAP::RequestDisplayUpdate() { NotifyValuesRescanned(); }

void IPlugCLAP::NotifyValuesRescanned() noexcept {
  if (mHostParams && mHostParams->rescan) mHostParams->rescan(mHost, CLAP_PARAM_RESCAN_VALUES);
}
