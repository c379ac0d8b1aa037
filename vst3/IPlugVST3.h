#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/IPlugBase.h"
#include "vst3/Vst3Abi.h"

class IPlugVST3View;

/// The binding of the plugin base to the VST 3 interface, as one object that is the component, the
/// audio processor and the edit controller at once (what hosts call a single-component plug-in):
/// one plugin base, one set of values and one lock serve the audio and the editor, so the values
/// the host reads from the controller are always the ones the audio uses, and the state is one
/// blob that every setState and getState of either role carries whole.
///
/// Parameters: IDs 0..21 are the effect's parameters, by index, for ever; kProgramId selects one of
/// the 128 program slots; kBypassId is the host's bypass switch. Bypass passes the input through at
/// once (after a 5 ms crossfade), while the engine goes on running on the input, so that switching
/// back brings the echoes it would have had.
///
/// Threads: every host call takes the plugin lock for its whole duration, except the reference
/// counts (atomic). Calls into the host are made with the lock released where the host may call
/// back from another thread. The object is born with one reference and deletes itself when the
/// last one goes.
class IPlugVST3 final : public IPlugBase,
                        public Vst3::IComponent,
                        public Vst3::IAudioProcessor,
                        public Vst3::IProcessContextRequirements,
                        public Vst3::IEditController,
                        public Vst3::IEditController2,
                        public Vst3::IUnitInfo {
public:
  static constexpr Vst3::ParamID kProgramId = 1000;
  static constexpr Vst3::ParamID kBypassId = 1001;
  static constexpr int32_t kProgramListId = 1;
  /// How long bypass takes to fade between the effect and the dry input, both ways.
  static constexpr double kBypassFadeSeconds = 0.005;

  explicit IPlugVST3(const IPlugIdentity& identity);
  IPlugVST3(const IPlugVST3&) = delete;
  IPlugVST3& operator=(const IPlugVST3&) = delete;

  /// The plug-in of this library: the adapter with the effect attached and every free program slot
  /// filled. Null when memory ran out. One reference, the caller's.
  static IPlugVST3* Create() noexcept;

  // ---- FUnknown ----
  Vst3::tresult VST3_CALL queryInterface(const uint8_t* iid, void** obj) noexcept override;
  uint32_t VST3_CALL addRef() noexcept override;
  uint32_t VST3_CALL release() noexcept override;

  // ---- IPluginBase (both roles) ----
  Vst3::tresult VST3_CALL initialize(Vst3::FUnknown* context) noexcept override;
  Vst3::tresult VST3_CALL terminate() noexcept override;

  // ---- IComponent ----
  Vst3::tresult VST3_CALL getControllerClassId(uint8_t* classId) noexcept override;
  Vst3::tresult VST3_CALL setIoMode(int32_t mode) noexcept override;
  int32_t VST3_CALL getBusCount(int32_t type, int32_t dir) noexcept override;
  Vst3::tresult VST3_CALL getBusInfo(int32_t type, int32_t dir, int32_t index,
                                     Vst3::BusInfo* bus) noexcept override;
  Vst3::tresult VST3_CALL getRoutingInfo(Vst3::RoutingInfo* inInfo,
                                         Vst3::RoutingInfo* outInfo) noexcept override;
  Vst3::tresult VST3_CALL activateBus(int32_t type, int32_t dir, int32_t index,
                                      Vst3::TBool state) noexcept override;
  Vst3::tresult VST3_CALL setActive(Vst3::TBool state) noexcept override;
  /// Both roles: the whole state blob (the controller follows it, being the same object).
  Vst3::tresult VST3_CALL setState(Vst3::IBStream* state) noexcept override;
  Vst3::tresult VST3_CALL getState(Vst3::IBStream* state) noexcept override;

  // ---- IAudioProcessor ----
  Vst3::tresult VST3_CALL setBusArrangements(Vst3::SpeakerArrangement* inputs, int32_t numIns,
                                             Vst3::SpeakerArrangement* outputs,
                                             int32_t numOuts) noexcept override;
  Vst3::tresult VST3_CALL getBusArrangement(int32_t dir, int32_t index,
                                            Vst3::SpeakerArrangement* arr) noexcept override;
  Vst3::tresult VST3_CALL canProcessSampleSize(int32_t symbolicSampleSize) noexcept override;
  uint32_t VST3_CALL getLatencySamples() noexcept override;
  Vst3::tresult VST3_CALL setupProcessing(Vst3::ProcessSetup* setup) noexcept override;
  Vst3::tresult VST3_CALL setProcessing(Vst3::TBool state) noexcept override;
  Vst3::tresult VST3_CALL process(Vst3::ProcessData* data) noexcept override;
  uint32_t VST3_CALL getTailSamples() noexcept override;

  // ---- IProcessContextRequirements ----
  uint32_t VST3_CALL getProcessContextRequirements() noexcept override;

  // ---- IEditController ----
  Vst3::tresult VST3_CALL setComponentState(Vst3::IBStream* state) noexcept override;
  int32_t VST3_CALL getParameterCount() noexcept override;
  Vst3::tresult VST3_CALL getParameterInfo(int32_t paramIndex, Vst3::ParameterInfo* info) noexcept override;
  Vst3::tresult VST3_CALL getParamStringByValue(Vst3::ParamID id, Vst3::ParamValue valueNormalized,
                                                Vst3::char16* string) noexcept override;
  Vst3::tresult VST3_CALL getParamValueByString(Vst3::ParamID id, Vst3::char16* string,
                                                Vst3::ParamValue* valueNormalized) noexcept override;
  Vst3::ParamValue VST3_CALL normalizedParamToPlain(Vst3::ParamID id,
                                                    Vst3::ParamValue valueNormalized) noexcept override;
  Vst3::ParamValue VST3_CALL plainParamToNormalized(Vst3::ParamID id,
                                                    Vst3::ParamValue plainValue) noexcept override;
  Vst3::ParamValue VST3_CALL getParamNormalized(Vst3::ParamID id) noexcept override;
  Vst3::tresult VST3_CALL setParamNormalized(Vst3::ParamID id, Vst3::ParamValue value) noexcept override;
  Vst3::tresult VST3_CALL setComponentHandler(Vst3::IComponentHandler* handler) noexcept override;
  Vst3::IPlugView* VST3_CALL createView(const char* name) noexcept override;

  // ---- IEditController2 ----
  Vst3::tresult VST3_CALL setKnobMode(int32_t mode) noexcept override;
  Vst3::tresult VST3_CALL openHelp(Vst3::TBool onlyCheck) noexcept override;
  Vst3::tresult VST3_CALL openAboutBox(Vst3::TBool onlyCheck) noexcept override;

  // ---- IUnitInfo ----
  int32_t VST3_CALL getUnitCount() noexcept override;
  Vst3::tresult VST3_CALL getUnitInfo(int32_t unitIndex, Vst3::UnitInfo* info) noexcept override;
  int32_t VST3_CALL getProgramListCount() noexcept override;
  Vst3::tresult VST3_CALL getProgramListInfo(int32_t listIndex, Vst3::ProgramListInfo* info) noexcept override;
  Vst3::tresult VST3_CALL getProgramName(int32_t listId, int32_t programIndex,
                                         Vst3::char16* name) noexcept override;
  Vst3::tresult VST3_CALL getProgramInfo(int32_t listId, int32_t programIndex, const char* attributeId,
                                         Vst3::char16* attributeValue) noexcept override;
  Vst3::tresult VST3_CALL hasProgramPitchNames(int32_t listId, int32_t programIndex) noexcept override;
  Vst3::tresult VST3_CALL getProgramPitchName(int32_t listId, int32_t programIndex, int16_t midiPitch,
                                              Vst3::char16* name) noexcept override;
  int32_t VST3_CALL getSelectedUnit() noexcept override;
  Vst3::tresult VST3_CALL selectUnit(int32_t unitId) noexcept override;
  Vst3::tresult VST3_CALL getUnitByBus(int32_t type, int32_t dir, int32_t busIndex, int32_t channel,
                                       int32_t* unitId) noexcept override;
  Vst3::tresult VST3_CALL setUnitProgramData(int32_t listOrUnitId, int32_t programIndex,
                                             Vst3::IBStream* data) noexcept override;

  // ---- Host operations (virtual operations of the plugin base), user-interface thread ----
  void BeginParameterEdit(int index) override;
  void ReportParameterValue(int index, double normalised) override;
  void EndParameterEdit(int index) override;
  /// Many values changed at once from the editor (a program loaded from its menu): the host is
  /// asked to read every value again.
  void RequestDisplayUpdate() override;
  /// The frame of the attached view is asked to resize it (IPlugFrame::resizeView): true when it
  /// did. False without an attached view. Plugin lock not held.
  bool RequestEditorResize(int width, int height) override;
  /// A size the editor took (after the host's content scale) is asked of the attached view's frame.
  /// Plugin lock held.
  void AdoptEditorSize(int width, int height) override;

  // ---- For the view ----
  /// The editor when this build's window layer opens windows, else null.
  IEditorLink* WindowedEditor() noexcept;
  /// The host context of initialize, else that of the factory; not add-ref'd for the caller.
  Vst3::FUnknown* HostContext() noexcept { return mHostContext; }
  /// Tells the host to read every value again when a program was loaded by the audio thread since
  /// the last call. User-interface thread, plugin lock not held.
  void ReportProgramLoads() noexcept;
  /// Makes view the one that shows the editor; false while another does.
  bool ClaimEditor(IPlugVST3View* view) noexcept;
  /// The view closed the editor (or was released).
  void ViewGone(IPlugVST3View* view) noexcept;

  /// The host context of the factory, used when initialize brings none. User-interface thread.
  static void SetFactoryContext(Vst3::FUnknown* context) noexcept;

private:
  ~IPlugVST3() override;

  // Processing, plugin lock held.
  bool BusesUsable(const Vst3::ProcessData& data) const noexcept;
  void GatherChanges(Vst3::IParameterChanges* changes, int frames) noexcept;
  void ProcessSlices(const Vst3::ProcessData& data, int frames) noexcept;
  void ProcessSlice32(const Vst3::ProcessData& data, int offset, int frames,
                      const IParameterChange* changes, int changeCount) noexcept;
  void ProcessSlice64(const Vst3::ProcessData& data, int offset, int frames,
                      const IParameterChange* changes, int changeCount) noexcept;
  /// Blends the dry signal into the outputs (64-bit samples of the slice at offset of the host
  /// call) as the bypass fade and the call's bypass points say.
  void BlendBypass(double* const* dry, double** outputs, int offset, int frames) noexcept;
  bool BypassAudible() const noexcept { return mBypassMix > 0.0 || mBypassTarget > 0.0; }
  void ClearFrameChanges() noexcept;

  // Parameters and programs, plugin lock held.
  /// The program a normalised value of the program parameter selects.
  int ProgramFor(double normalised) const noexcept;
  bool LoadProgram(int index);
  void SetBypass(double normalised) noexcept;
  Vst3::tresult ReadState(Vst3::IBStream* stream);
  void NotifyHost(int32_t flags) noexcept;

  std::atomic<uint32_t> mReferences{1};
  Vst3::FUnknown* mHostContext = nullptr;
  Vst3::IComponentHandler* mHandler = nullptr;
  IPlugVST3View* mView = nullptr;
  bool mInitialized = false;
  bool mActive = false;
  bool mProcessing = false;
  bool mInputBusActive = true;
  bool mOutputBusActive = true;
  int32_t mSampleSize = Vst3::kSample32;
  /// Bypass: the host's switch (0 or 1) and the crossfade's position (0 effect .. 1 dry).
  double mBypassTarget = 0.0;
  double mBypassMix = 0.0;
  double mBypassStep = 1.0;
  std::atomic<bool> mProgramLoadedInAudio{false};

  // Sized at setupProcessing, never in process.
  struct PendingChange {
    int32_t sequence;
    IParameterChange change;
  };
  std::vector<PendingChange> mPending;
  std::vector<IParameterChange> mChanges;
  int mChangeCount = 0;
  struct BypassPoint {
    int32_t offset;
    double value;
  };
  std::vector<BypassPoint> mBypassPoints;
  int mBypassPointCount = 0;
  int mProgramPoint = -1;
  std::vector<double> mDryMemory;
  std::vector<double*> mDry;
  std::vector<float*> mHostInputs32;
  std::vector<float*> mHostOutputs32;
  std::vector<double*> mHostInputs64;
  std::vector<double*> mHostOutputs64;
  std::vector<double> mSilence;
  std::vector<double> mDiscard;
};
