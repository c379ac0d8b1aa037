#pragma once

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "clap/ClapAbi.h"
#include "core/IHostWindowSize.h"
#include "core/IParameterChange.h"
#include "core/IPlugBase.h"

/// The binding of the plugin base to the CLAP interface: the plug-in record the host holds, its
/// extensions (audio ports, parameters, state, editor, timer and descriptor service, latency,
/// tail, preset loading) and every call back into the host. The adapter translates (events at
/// frame offsets into the base's parameter changes, plain values, 32/64-bit buffers, streams,
/// window handles); the effect never sees an event or an extension.
///
/// Threads, as the interface assigns them: the host's main thread for the life cycle, parameter
/// queries, state and editor; its audio thread for processing. Each host-facing operation below
/// takes the plugin lock itself. In debug builds every call is checked against its thread, through
/// the host's thread check where it offers one.
class IPlugCLAP final : public IPlugBase {
public:
  /// The role a host call belongs to, for the debug thread checks.
  enum class ThreadRole { Main, Audio, AudioOrMain };

  /// host: the host record of create_plugin (kept, not called until Init); descriptor: the
  /// library's descriptor the record carries. Construction only; may throw std::bad_alloc.
  IPlugCLAP(const clap_host* host, const clap_plugin_descriptor* descriptor, const IPlugIdentity& identity);
  ~IPlugCLAP() override;

  /// The record handed to the host; lives as long as this object.
  const clap_plugin* Plugin() const noexcept { return &mPlugin; }
  /// The plug-in object behind a record, or null for a null record or one without an object.
  static IPlugCLAP* FromPlugin(const clap_plugin* plugin) noexcept;

  // ---- Life cycle (main thread unless said) ----
  bool Init() noexcept;
  /// Allocates everything processing needs: the lines for the rate, the scratch buffers for
  /// maxFrames. False for a rate or a frame range the plug-in cannot run with.
  bool Activate(double sampleRate, uint32_t minFrames, uint32_t maxFrames) noexcept;
  void Deactivate() noexcept;
  /// Audio thread (or the main one, as some hosts do). False while inactive.
  bool StartProcessing() noexcept;
  void StopProcessing() noexcept;
  /// Audio thread: clears the echoes, keeps the values; allocates nothing (same rate, same lines).
  void Reset() noexcept;
  /// Audio thread, active and processing.
  clap_process_status Process(const clap_process* process) noexcept;
  const void* Extension(const char* id) noexcept;
  void OnMainThread() noexcept;

  // ---- Parameters ----
  uint32_t ParamCount() noexcept;
  bool ParamInfo(uint32_t index, clap_param_info* info) noexcept;
  bool ParamValue(clap_id id, double* value) noexcept;
  bool ValueToText(clap_id id, double value, char* text, uint32_t capacity) noexcept;
  bool TextToValue(clap_id id, const char* text, double* value) noexcept;
  /// Active: audio thread; inactive: main thread. Never concurrent with Process.
  void Flush(const clap_input_events* in, const clap_output_events* out) noexcept;

  // ---- State and presets ----
  bool SaveState(const clap_ostream* stream) noexcept;
  bool LoadState(const clap_istream* stream) noexcept;
  bool LoadPresetFrom(uint32_t kind, const char* location, const char* key) noexcept;

  // ---- Tail ----
  /// Samples of echo after the input falls silent; INT32_MAX when they may never end.
  uint32_t TailSamples() noexcept;

  // ---- Editor ----
  bool IsWindowApiSupported(const char* api, bool floating) noexcept;
  bool CreateGui(const char* api, bool floating) noexcept;
  void DestroyGui() noexcept;
  /// The host's scale, taken as the editor's nearest; with the window open, a size that changed
  /// with it is asked of the host (see AdoptEditorSize). False before create.
  bool SetGuiScale(double scale) noexcept;
  bool GuiSize(uint32_t* width, uint32_t* height) noexcept;
  bool SetGuiSize(uint32_t width, uint32_t height) noexcept;
  bool SetGuiParent(const clap_window* window) noexcept;
  bool ShowGui() noexcept;
  bool HideGui() noexcept;
  void OnTimer(clap_id timer) noexcept;
  void OnDescriptor(int descriptor, uint32_t flags) noexcept;

  /// Debug builds: reports a call made on a thread its role excludes (to the host's log and the
  /// trace); release builds check nothing.
  void CheckThread(ThreadRole role, const char* call) const noexcept;

  // ---- Host operations (virtual operations of the plugin base) ----
  /// The editor's gesture and value, queued for the host (which learns them at its next flush or
  /// process, asked for at once), the value stored and applied here as the base does.
  void BeginParameterEdit(int index) override;
  void ReportParameterValue(int index, double normalised) override;
  void EndParameterEdit(int index) override;
  /// Many values changed at once from the editor (a program loaded from its menu): the host is
  /// asked to rescan every value. Main thread.
  void RequestDisplayUpdate() override;
  /// The host's gui request_resize: true when it took the size. False without the host's gui
  /// extension. Main thread, plugin lock not held.
  bool RequestEditorResize(int width, int height) override;
  /// With the window open, a size the editor took (after the host's scale) is asked of the host,
  /// unless its window has that size already or it has not asked the size yet. Main thread,
  /// plugin lock held.
  void AdoptEditorSize(int width, int height) override;

private:
  /// One editor event waiting for the host.
  struct PendingEdit {
    uint16_t type;
    clap_id id;
    double value;
  };
  /// The editor events the queue holds at most; an edit beyond it drops its value, never a
  /// gesture's begin or end.
  static constexpr std::size_t kPendingCapacity = 512;
  /// Parameter changes read from one processing call before the call is processed up to them.
  static constexpr std::size_t kChangeCapacity = 1024;

  template <typename Table>
  const Table* HostExtension(const char* id) const noexcept;
  /// The parameter of a CLAP id (its index), or null.
  IParameter* ParameterWithId(clap_id id) noexcept;
  void LookUpHostExtensions() noexcept;
  void QueueEdit(uint16_t type, int index, double value) noexcept;
  void RequestFlush() noexcept;
  /// Pushes the queued editor events to out in order; those the host refuses stay queued.
  void PushPendingEdits(const clap_output_events* out) noexcept;
  void ApplyEvent(const clap_event_header& header, const void* event) noexcept;

  // Processing, plugin lock held.
  /// Processes frames [from, to) of the call with the changes read so far.
  void ProcessSpan(uint32_t from, uint32_t to) noexcept;
  void ReadInputs(const clap_audio_buffer& buffer, uint32_t from, uint32_t frames) noexcept;
  void WriteOutputs(const clap_audio_buffer& buffer, uint32_t from, uint32_t frames) noexcept;
  void TakeTransport(const clap_event_transport& transport) noexcept;
  void TellHostIfTailChanged() noexcept;
  void NotifyValuesRescanned() noexcept;

  bool OpenGuiWindow() noexcept;
  void CloseGuiWindow() noexcept;
  void StartServingWindow() noexcept;
  void StopServingWindow() noexcept;

  clap_plugin mPlugin{};
  const clap_host* mHost;
  // The host's extensions, looked up in Init; each may be null.
  const clap_host_params* mHostParams = nullptr;
  const clap_host_state* mHostState = nullptr;
  const clap_host_tail* mHostTail = nullptr;
  const clap_host_log* mHostLog = nullptr;
  const clap_host_thread_check* mHostThreadCheck = nullptr;
  const clap_host_timer_support* mHostTimers = nullptr;
  const clap_host_posix_fd_support* mHostDescriptors = nullptr;
  const clap_host_gui* mHostGui = nullptr;
  const clap_host_preset_load* mHostPresetLoad = nullptr;
  bool mInitialised = false;
  bool mActive = false;
  /// The thread Init ran on, for the debug checks of hosts without a thread check.
  std::thread::id mMainThread;

  // Processing: the current call and the scratch of the active block size.
  const clap_process* mCall = nullptr;
  std::vector<double> mScratch;
  double* mInputs[2] = {};
  double* mOutputs[2] = {};
  std::vector<IParameterChange> mChanges;
  IHostTransport mTransport;
  /// The tail the host was last told of (at activation, then with each change).
  uint32_t mReportedTail = 0;

  std::vector<PendingEdit> mPending;

  // The editor: created, parented, open.
  bool mGuiCreated = false;
  void* mParentWindow = nullptr;
  bool mWindowOpen = false;
  clap_id mTimer = CLAP_INVALID_ID;
  int mRegisteredDescriptor = -1;
  IHostWindowSize mHostWindow;
};
