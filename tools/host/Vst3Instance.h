#pragma once
// One VST 3 plug-in instance, reached only through the interfaces the factory hands out, as any
// host reaches it: the component with its audio processor, and the edit controller. This host
// drives plug-ins whose component is also its controller (one object with one set of values), so
// a value set through the controller is the value the audio uses; a plug-in with a separate
// controller class is refused with a message. The parameters are the controller's, in its order,
// without the program-change parameter, which the programs stand for.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PluginInstance.h"
#include "Vst3HostFrame.h"
#include "vst3/Vst3Abi.h"

class Vst3Instance final : public PluginInstance {
 public:
  /// Makes the factory's first audio effect class, initialises it and reads its parameters and
  /// program list. The factory (and its module) must outlive the instance. `path` is for messages.
  static Result<std::unique_ptr<PluginInstance>> Create(Vst3::IPluginFactory& factory, const std::string& path,
                                                        const HostSettings& settings);
  /// Closes the editor and stops processing if they are still going, terminates the component and
  /// releases every interface.
  ~Vst3Instance() override;

  Vst3::IPluginFactory& Factory() const { return mFactory; }
  const Vst3::PClassInfo& ClassInfo() const { return mClass; }
  Vst3::IComponent& Component() const { return *mComponent; }
  Vst3::IAudioProcessor& Processor() const { return *mProcessor; }
  /// Whether the component answers queryInterface for that interface.
  bool Offers(const Vst3::Uid& iid) const;
  /// The parameter's description as the controller gave it.
  const Vst3::ParameterInfo& ParameterInfo(int index) const { return mParameters[static_cast<std::size_t>(index)]; }
  /// The display of a normalised value of the parameter, as the controller writes it.
  std::string DisplayOf(int index, double normalised);

  /// The class name the factory gives.
  std::string Name() override;
  /// The factory's and the class's identity, the buses and processing facts, the interfaces the
  /// component offers and every parameter's default (Vst3Facts.h).
  PluginFacts Facts() override;

  int ParameterCount() const override { return static_cast<int>(mParameters.size()); }
  std::string ParameterName(int index) override;
  std::string ParameterLabel(int index) override;
  std::string ParameterDisplay(int index) override { return DisplayOf(index, Parameter(index)); }
  double Parameter(int index) override;
  void SetParameter(int index, double normalised) override;
  /// Through getParamValueByString, then setParamNormalized.
  bool SetParameterFromText(int index, const std::string& text) override;

  int ProgramCount() const override { return mProgramCount; }
  /// The program-change parameter's value as a program index.
  int CurrentProgram() override;
  /// Sets the program-change parameter to the program, as hosts do.
  void SelectProgram(int index) override;
  /// From the unit information's first program list.
  std::string ProgramName(int index) override;

  /// VST 3 plug-ins keep their state in the host's project, not in preset files of this host: the
  /// format's row lists no preset files, so `save` stops before it asks for one. Empty.
  std::vector<std::uint8_t> SavePreset(PresetScope scope) override;
  /// Refuses every file, in one line: the preset files this host reads are VST 2's.
  Status LoadPreset(std::span<const std::uint8_t> file) override;

  const HostSettings& Settings() const override { return mSettings; }
  int InputCount() const override { return mInputs; }
  int OutputCount() const override { return mOutputs; }
  /// As canProcessSampleSize answers.
  Status CanProcess(bool doublePrecision) override;
  /// setupProcessing (offline, the settings' rate and block size, the precision), setActive and
  /// setProcessing, with the transport at the start and playing.
  void StartProcessing(bool doublePrecision) override;
  /// One process call on the main buses, with a process context that gives the settings' tempo
  /// and time signature and the transport's position; the transport then moves on.
  void Process(float** inputs, float** outputs, int frames) override;
  void ProcessDouble(double** inputs, double** outputs, int frames) override;
  void StopProcessing() override;

  /// Makes the controller's "editor" view and asks its size, when it supports this platform's windows.
  Result<EditorSize> AskEditorSize() override;
  /// Gives the view its frame (with the run loop) and attaches it to `parent`.
  Status OpenEditor(void* parent) override;
  /// Serves the timers and descriptors the view registered with the frame's run loop.
  void IdleEditor() override { mFrame.Serve(); }
  /// Removes the view from its window and releases it.
  void CloseEditor() override;

 private:
  Vst3Instance(Vst3::IPluginFactory& factory, const Vst3::PClassInfo& info, Vst3::IComponent* component,
               const HostSettings& settings);
  /// Queries the processor, controller and unit information; the failure names what is missing.
  Status Connect(const std::string& path);
  void ReadBuses();
  void ReadParameters();
  void ReadPrograms();
  void ProcessBlock(int32_t sampleSize, void** inputs, void** outputs, int frames);

  Vst3::IPluginFactory& mFactory;
  Vst3::PClassInfo mClass;
  Vst3::IComponent* mComponent;
  Vst3::IAudioProcessor* mProcessor = nullptr;
  Vst3::IEditController* mController = nullptr;
  Vst3::IUnitInfo* mUnits = nullptr;
  HostSettings mSettings;

  std::vector<Vst3::ParameterInfo> mParameters;
  bool mHasProgramParameter = false;
  Vst3::ParamID mProgramParameter = 0;
  int32_t mProgramListId = 0;
  int mProgramCount = 0;
  int mInputs = 0;
  int mOutputs = 0;

  bool mProcessing = false;
  int32_t mSampleSize = Vst3::kSample32;
  int64_t mTransportSamples = 0;

  Vst3HostFrame mFrame;
  Vst3::IPlugView* mView = nullptr;
  bool mViewAttached = false;
};
