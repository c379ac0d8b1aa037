#pragma once
// One VST 2 effect instance, reached only through its entry point and effect record as any host
// does. The typed requests below wrap the dispatcher; text answers come through zeroed 256-byte
// buffers, the size the major hosts give, whatever the nominal lengths.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PluginInstance.h"
#include "PluginLibrary.h"
#include "Result.h"
#include "Vst2HostContext.h"
#include "vst/VstAbi.h"

class Vst2Instance final : public PluginInstance {
 public:
  /// Calls the library's entry point (VSTPluginMain, else main) with this host's callback, checks
  /// the record and opens the effect. The library must outlive the instance.
  static Result<std::unique_ptr<PluginInstance>> Create(const PluginLibrary& library, const HostSettings& settings);
  /// Closes the effect (effClose); the plug-in destroys itself.
  ~Vst2Instance() override;

  const AEffect& Effect() const { return *mEffect; }
  bool HasFlag(VstInt32 flag) const { return (mEffect->flags & flag) != 0; }

  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.f);

  std::string Name() override { return TextRequest(effGetEffectName); }
  /// The identity, the effect record and the answers to the common effCanDo questions.
  PluginFacts Facts() override;
  std::string VendorName() { return TextRequest(effGetVendorString); }
  std::string ProductName() { return TextRequest(effGetProductString); }
  VstIntPtr VendorVersion() { return Dispatch(effGetVendorVersion); }
  VstIntPtr VstVersion() { return Dispatch(effGetVstVersion); }
  VstIntPtr Category() { return Dispatch(effGetPlugCategory); }
  VstIntPtr TailSize() { return Dispatch(effGetTailSize); }
  /// 1 yes, -1 no, 0 don't know (as the plug-in answers effCanDo).
  VstIntPtr CanDo(const char* capability);
  /// The input and output arrangements, or false when the plug-in does not tell them.
  bool SpeakerArrangements(VstSpeakerArrangement* input, VstSpeakerArrangement* output);

  int ParameterCount() const override { return mEffect->numParams; }
  std::string ParameterName(int index) override { return TextRequest(effGetParamName, index); }
  std::string ParameterLabel(int index) override { return TextRequest(effGetParamLabel, index); }
  std::string ParameterDisplay(int index) override { return TextRequest(effGetParamDisplay, index); }
  /// The value as the record's getParameter gives it, a float.
  double Parameter(int index) override { return mEffect->getParameter(mEffect, index); }
  /// Through the record's setParameter, which takes a float.
  void SetParameter(int index, double normalised) override;
  bool SetParameterFromText(int index, const std::string& text) override;

  int ProgramCount() const override { return mEffect->numPrograms; }
  int CurrentProgram() override { return static_cast<int>(Dispatch(effGetProgram)); }
  void SelectProgram(int index) override { Dispatch(effSetProgram, 0, index); }
  std::string ProgramName(int index) override;
  std::string CurrentProgramName() { return TextRequest(effGetProgramName); }
  void RenameCurrentProgram(const std::string& name);

  /// A .fxp file of the current program or a .fxb file of the bank (Vst2Presets.h).
  std::vector<std::uint8_t> SavePreset(PresetScope scope) override;
  /// A .fxp or .fxb file of this effect.
  Status LoadPreset(std::span<const std::uint8_t> file) override;
  /// The plug-in's state as an opaque chunk (program or bank); empty when it gives none.
  std::vector<std::uint8_t> Chunk(bool program);
  /// Hands a chunk to the plug-in, which copies it; false when it refuses.
  bool SetChunk(bool program, const std::vector<std::uint8_t>& data);

  const HostSettings& Settings() const override { return mHost->Settings(); }
  int InputCount() const override { return mEffect->numInputs; }
  int OutputCount() const override { return mEffect->numOutputs; }
  /// 64-bit audio needs processDoubleReplacing and effFlagsCanDoubleReplacing; 32-bit audio either
  /// process callback.
  Status CanProcess(bool doublePrecision) override;
  /// Sample rate, block size, precision (when the effect can do 64-bit), effMainsChanged and
  /// effStartProcess, in the order hosts send them.
  void StartProcessing(bool doublePrecision) override;
  /// Through processReplacing, or through the accumulating process into zeroed outputs for a
  /// plug-in that cannot replace.
  void Process(float** inputs, float** outputs, int frames) override;
  /// Through processDoubleReplacing.
  void ProcessDouble(double** inputs, double** outputs, int frames) override;
  void StopProcessing() override;

  /// From effEditGetRect, when the record has effFlagsHasEditor.
  Result<EditorSize> AskEditorSize() override;
  Status OpenEditor(void* parent) override;
  void IdleEditor() override { Dispatch(effEditIdle); }
  void CloseEditor() override { Dispatch(effEditClose); }

 private:
  Vst2Instance(AEffect* effect, std::unique_ptr<Vst2HostContext> host);
  std::string TextRequest(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0);
  /// Makes one process call, with the host callback saying "offline" meanwhile, and then moves the
  /// transport on by the block.
  template <class Call>
  void ProcessBlock(int frames, Call&& call);

  AEffect* mEffect;
  std::unique_ptr<Vst2HostContext> mHost;
};
