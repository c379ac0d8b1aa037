#pragma once
// One effect instance, reached only through its entry point and effect record as any host does.
// The typed requests below wrap the dispatcher; text answers come through zeroed 256-byte buffers,
// the size the major hosts give, whatever the nominal lengths.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "HostContext.h"
#include "PluginLibrary.h"
#include "Result.h"
#include "vst/VstAbi.h"

class PluginInstance final {
 public:
  /// Calls the library's entry point (VSTPluginMain, else main) with this host's callback, checks
  /// the record and opens the effect. The library must outlive the instance.
  static Result<std::unique_ptr<PluginInstance>> Create(const PluginLibrary& library,
                                                        const HostSettings& settings);
  PluginInstance(const PluginInstance&) = delete;
  PluginInstance& operator=(const PluginInstance&) = delete;
  /// Closes the effect (effClose); the plug-in destroys itself.
  ~PluginInstance();

  const AEffect& Effect() const { return *mEffect; }
  HostContext& Host() { return *mHost; }
  bool HasFlag(VstInt32 flag) const { return (mEffect->flags & flag) != 0; }

  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.f);

  std::string EffectName();
  std::string VendorName();
  std::string ProductName();
  VstIntPtr VendorVersion() { return Dispatch(effGetVendorVersion); }
  VstIntPtr VstVersion() { return Dispatch(effGetVstVersion); }
  VstIntPtr Category() { return Dispatch(effGetPlugCategory); }
  VstIntPtr TailSize() { return Dispatch(effGetTailSize); }
  /// 1 yes, -1 no, 0 don't know (as the plug-in answers effCanDo).
  VstIntPtr CanDo(const char* capability);
  /// The input and output arrangements, or false when the plug-in does not tell them.
  bool SpeakerArrangements(VstSpeakerArrangement* input, VstSpeakerArrangement* output);

  int ParameterCount() const { return mEffect->numParams; }
  std::string ParameterName(int index);
  std::string ParameterLabel(int index);
  std::string ParameterDisplay(int index);
  float Parameter(int index);
  void SetParameter(int index, float normalised);
  /// Asks the plug-in to set a parameter from a text (a display text or a number in the parameter's
  /// own units); false when it refuses.
  bool SetParameterFromText(int index, const std::string& text);
  /// The index of the parameter of that name (case ignored), or -1.
  int FindParameter(const std::string& name);

  int ProgramCount() const { return mEffect->numPrograms; }
  int CurrentProgram() { return static_cast<int>(Dispatch(effGetProgram)); }
  void SelectProgram(int index);
  std::string ProgramName(int index);
  std::string CurrentProgramName();
  void RenameCurrentProgram(const std::string& name);
  /// The index of the program of that name (case ignored), or -1.
  int FindProgram(const std::string& name);

  /// The plug-in's state as an opaque chunk (program or bank); empty when it gives none.
  std::vector<std::uint8_t> Chunk(bool program);
  /// Hands a chunk to the plug-in, which copies it; false when it refuses.
  bool SetChunk(bool program, const std::vector<std::uint8_t>& data);

  /// One block through processReplacing, or through the accumulating process into zeroed outputs
  /// for a plug-in that cannot replace.
  void Process(float** inputs, float** outputs, int frames);
  /// One block through processDoubleReplacing; only when the effect has effFlagsCanDoubleReplacing.
  void ProcessDouble(double** inputs, double** outputs, int frames);

 private:
  PluginInstance(AEffect* effect, std::unique_ptr<HostContext> host);
  std::string TextRequest(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0);

  AEffect* mEffect;
  std::unique_ptr<HostContext> mHost;
};
